#ifndef PLATFORM_PROPERTYSHEET_H
#define PLATFORM_PROPERTYSHEET_H

// A tabbed property sheet, or a wizard (SetWizardMode), of CPropertyPage
// pages. The sheet does not own its pages (they are usually members of the
// derived sheet); pages are shown in the order added.
//
// Tabs: a tab click first asks the active page's OnKillActive, which may
// refuse; the new page is created on first show, then gets OnSetActive.
// OK: the active page's OnKillActive (may refuse), then OnApply of every
// page created so far, in page order (ApplyPages); a page whose OnApply returns false
// becomes the active page and the sheet stays open. Then the commit of
// SetCommitOnOK (the opener's save), which may keep the sheet open too.
// Apply (enabled by a page's SetModified) applies the pages the same way
// without closing; it does not run the commit. Cancel: the active page's
// OnQueryCancel, then OnReset (-> OnCancel) of every created page.
//
// Wizard: Back and Next ask the active page's OnKillActive, then its
// OnWizardBack/OnWizardNext (-1 stays); Finish asks OnKillActive (so the
// last page's controls reach its members), then OnWizardFinish, and ends
// the sheet with ID_WIZFINISH (12325). Pages choose the buttons in their
// OnSetActive with SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT ...).
//
// The buttons are controls of the sheet: IDOK, IDCANCEL, ID_APPLY_NOW,
// IDHELP; ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH in wizards.

#include "platform/dialog.h"

#include <QPointer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CPropertyPage;
class FitScroller;
class QStackedWidget;
class VetoTabBar;

enum : unsigned { PSH_WIZARD = 0x20, PSH_NOAPPLYNOW = 0x80, PSH_HASHELP = 0x200 };
enum : int { PSWIZB_BACK = 1, PSWIZB_NEXT = 2, PSWIZB_FINISH = 4, PSWIZB_DISABLEDFINISH = 8 };
enum : int {
    PSBTN_BACK = 0,
    PSBTN_NEXT = 1,
    PSBTN_FINISH = 2,
    PSBTN_OK = 3,
    PSBTN_APPLYNOW = 4,
    PSBTN_CANCEL = 5,
    PSBTN_HELP = 6,
};
enum : int { ID_APPLY_NOW = 0x3021, ID_WIZBACK = 0x3023, ID_WIZNEXT = 0x3024 };

struct PROPSHEETHEADER {
    unsigned dwFlags = PSH_HASHELP; // read when the sheet is created
};

class CPropertySheet : public CDialog {
    Q_OBJECT
public:
    explicit CPropertySheet(const std::string& caption = {}, QWidget* parent = nullptr, int selectPage = 0);
    ~CPropertySheet() override;

    PROPSHEETHEADER m_psh;

    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const { return GetPage(m_active); }
    int GetActiveIndex() const { return m_active; }
    // Before the sheet runs: the page to start on. Running: as a tab click
    // (the active page may refuse); false when refused or out of range.
    bool SetActivePage(int index);
    bool SetActivePage(CPropertyPage* page);

    void SetTitle(const std::string& title);
    std::string GetTabText(int index) const;

    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    bool IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    void SetWizardButtons(int flags);
    int GetWizardButtons() const { return m_wizButtons; }
    void SetFinishText(const std::string& text);

    // Runs on OK after every page applied, before the sheet closes; false
    // keeps the sheet open (the commit has told the user why), so that the
    // user can put things right and press OK again, or Cancel.
    void SetCommitOnOK(std::function<bool()> commit) { m_commitOnOK = std::move(commit); }

    // As a click on the button; false when the button is absent or disabled.
    bool PressButton(int button);
    bool IsApplyEnabled() const;

    // The buttons' actions; virtual so that a sheet can change OK.
    void OnOK() override;
    void OnCancel() override;
    virtual void OnApplyNow();
    virtual void OnHelp() {}
    virtual void OnWizBack();
    virtual void OnWizNext();
    virtual void OnWizFinish();

protected:
    // OnApply of every created page, in page order; false with `refused`
    // set to the page that refused, which becomes the active page. A sheet
    // whose pages save together checks them all before writing any.
    virtual bool ApplyPages(int& refused);

    bool OnInitDialog() override;
    void OnCreateWindow() override;
    void OnDestroyWindow() override;
    // The pages scroll in the sheet (OnInitDialog sizes them to the screen).
    void OnFitToScreen() override {}
    bool OnCommand(int id) override;

private:
    friend class CPropertyPage;
    void pageModified();
    void pageCaptionChanged(int index);
    void forgetPage(CPropertyPage* page); // a page being destroyed
    void updateApply();
    void updateWizardButtons();
    bool leaveActive();            // OnKillActive of the active page
    void activate(int index);      // no questions asked
    // The pages ask for more room (a page made, a control shown): the sheet
    // grows as far as the screen allows.
    void growToPages();
    bool applyAll();               // ApplyPages, then the pages are unmodified
    void tabRequested(int index);
    void attach(CPropertyPage* page);

    std::vector<QPointer<CPropertyPage>> m_pages;
    int m_active = -1;
    int m_startPage = 0;
    int m_wizButtons = PSWIZB_NEXT;
    VetoTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    FitScroller* m_scroller = nullptr; // holds m_stack
    std::string m_finishText;
    std::function<bool()> m_commitOnOK;
};

#endif
