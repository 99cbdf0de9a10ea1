#ifndef PLATFORM_PROPERTYPAGE_H
#define PLATFORM_PROPERTYPAGE_H

// One page of a CPropertySheet. Declared as a dialog (see dialog.h), with
// the template's caption as its tab text:
//
//   static const DialogTemplate kPassPage{"Simulation Iteration Control", {
//       {1227, Ctl::CheckBox, "RESET THE SYSTEM - read STATE.BIN."},
//       {IDC_STATIC, Ctl::Static, "Number of Passes"},
//       {1058, Ctl::Edit, "", Sty::Number | Sty::SameRow},
//       {1372, Ctl::Spin, "", Sty::SameRow | Sty::AutoBuddy},
//   }};
//   CMyPropertyPage34::CMyPropertyPage34() : CPropertyPage(138, kPassPage) {}
//
// The page's window and controls are made when the page is first shown
// (OnInitDialog then runs); a page never shown has no controls, and the
// sheet's OK and Apply skip it. Defaults, as the original framework:
// OnSetActive re-loads the controls (UpdateData(false)) from the second
// activation on; OnKillActive saves them (UpdateData(true)) and refuses to
// leave when a value is refused; OnApply calls OnOK; OnOK and OnCancel do
// nothing; OnReset (sheet cancelled) calls OnCancel.

#include "platform/dialog.h"

#include <QSize>

#include <cstdint>
#include <string>

using LRESULT = std::intptr_t;

class CPropertySheet;

class CPropertyPage : public CDialog {
    Q_OBJECT
public:
    explicit CPropertyPage(int idd = 0, const std::string& caption = {});
    CPropertyPage(int idd, const DialogTemplate& t);
    ~CPropertyPage() override;

    virtual bool OnSetActive();
    virtual bool OnKillActive();
    void OnOK() override;
    void OnCancel() override;
    virtual bool OnApply();
    virtual bool OnQueryCancel() { return true; }
    virtual void OnReset();
    // Wizard buttons: 0 = go to the neighbouring page, -1 = stay, otherwise
    // the dialog id (IDD) of the page to go to.
    virtual LRESULT OnWizardBack() { return 0; }
    virtual LRESULT OnWizardNext() { return 0; }
    // false keeps the wizard open.
    virtual bool OnWizardFinish() { return true; }

    // Marks the page changed: the sheet enables its Apply button.
    void SetModified(bool changed = true);
    bool IsModified() const { return m_modified; }
    CPropertySheet* GetParentSheet() const { return m_sheet; }
    std::string GetCaption() const;
    void SetCaption(const std::string& caption);

    // The size the page needs once shown, known before it is created: the
    // sheet opens at the size of its largest page instead of growing when
    // that page is first shown. Base: the template's controls, measured
    // without creating the page. A page that adds large controls in
    // OnInitDialog adds their room.
    virtual QSize PageSizeHint() const;
    // Room (pixels) for the grids the page makes in OnInitDialog, below its
    // template's controls: PageSizeHint counts it while the page is not made.
    void SetGridRoom(QSize room) { m_gridRoom = room; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // A page scrolls in its sheet, which fits the screen.
    void OnFitToScreen() override {}

private:
    friend class CPropertySheet;
    bool CreatePage(QWidget* container); // false when OnInitDialog ended the page
    void DestroyPage();
    CPropertySheet* m_sheet = nullptr;
    bool m_firstSetActive = true;
    bool m_modified = false;
    std::string m_caption;
    QSize m_gridRoom;
};

#endif
