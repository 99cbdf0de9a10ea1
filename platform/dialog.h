#ifndef PLATFORM_DIALOG_H
#define PLATFORM_DIALOG_H

// CDialog: a dialog whose controls are declared by resource id, reached by
// GetDlgItem(id) and exchanged with members by DoDataExchange (ddx.h).
//
// A dialog (or property page, or form view) is declared like this:
//
//   // addgenericcrop.cpp
//   static const DialogTemplate kAddCrop{"Add New Crop", {
//       {IDC_STATIC, Ctl::Static, "Please enter a name for the new crop.\n"
//                                 "Name should be less than 15 characters."},
//       {2300, Ctl::Edit, ""},
//       {IDOK, Ctl::Button, "OK"},
//       {IDCANCEL, Ctl::Button, "Cancel"},
//   }};
//
//   CAddGenericCrop::CAddGenericCrop(QWidget* parent) : CDialog(371, kAddCrop, parent) {}
//
//   bool CAddGenericCrop::OnInitDialog()
//   {
//       CDialog::OnInitDialog();               // UpdateData(false)
//       OnEditChange(2300, [this] { ... });    // notifications by id
//       return true;
//   }
//   void CAddGenericCrop::DoDataExchange(CDataExchange* pDX)
//   {
//       DDX_Text(pDX, 2300, m_strName);
//       DDV_MaxChars(pDX, m_strName, 15);
//   }
//   void CAddGenericCrop::OnOK()
//   {
//       if (!UpdateData(true)) return;         // refused: prompt shown, dialog stays
//       if (m_strName.empty()) { AfxMessageBox("Please enter a new crop name"); return; }
//       EndDialog(IDOK);
//   }
//
// Pages are the same with CPropertyPage (propertypage.h) and a caption that
// becomes the tab text; form views with CFormView (formview.h).
//
// Running: DoModal() returns IDOK, IDCANCEL, IDYES, IDNO or ID_WIZFINISH
// (prompter.h), whatever EndDialog was given. Create() shows the dialog
// modeless; with SetSelfDelete(true) it deletes itself once ended. Tests
// call InitForTest() (controls and OnInitDialog, no window, no loop), set
// controls by id, press buttons with CButton::Click or call the handlers,
// and read GetResult()/IsEnded(). A dialog opened with DoModal by the code
// under test is handed to the hook of SetModalHook instead of a loop.

#include "platform/controlshost.h"
#include "platform/prompter.h"

#include <QDialog>
#include <QSize>

#include <functional>
#include <string>

class FitScroller;

class CDialog : public QDialog, public CControlsHost {
    Q_OBJECT
public:
    explicit CDialog(int idd = 0, QWidget* parent = nullptr);
    CDialog(int idd, const DialogTemplate& t, QWidget* parent = nullptr);
    ~CDialog() override;

    int GetDlgId() const { return m_idd; }
    const DialogTemplate& GetTemplate() const { return m_template; }
    void SetTemplate(const DialogTemplate& t) { m_template = t; }

    // Modal run; the controls are destroyed when it returns (members keep
    // what the last exchange put there), so DoModal may run again.
    virtual int DoModal();
    // Modeless: creates the controls, runs OnInitDialog and shows the window.
    bool Create(QWidget* parent = nullptr);
    // As Create, without showing: for tests and for hosts that embed.
    bool InitForTest();
    bool IsCreated() const { return m_created; }
    // Ends a modeless dialog: hides it, destroys its controls and calls PostNcDestroy.
    void DestroyWindow();
    // Self-deleting modeless dialogs: the object is deleted (later, from the
    // event loop) once the dialog ends or is destroyed.
    void SetSelfDelete(bool on = true) { m_selfDelete = on; }

    virtual bool OnInitDialog(); // base: UpdateData(false); true
    virtual void OnOK();         // base: UpdateData(true), then EndDialog(IDOK)
    virtual void OnCancel();     // base: EndDialog(IDCANCEL)
    void EndDialog(int result);
    int GetResult() const { return m_result; }
    bool IsEnded() const { return m_ended; }

    // After a view switch (controls shown and hidden): the dialog takes the
    // size its shown controls ask for, as far as the screen's room allows,
    // neither keeping the room of a view it no longer shows nor growing off
    // the screen; its frame stays on the free part of the screen.
    void FitToShownControls();

    // The dialog's caption.
    void SetWindowText(const std::string& title) { setWindowTitle(ToQ(title)); }
    std::string GetWindowText() const { return FromQ(windowTitle()); }

    // Runs fn from the event loop, after the current handler returns (the
    // original's posted messages; progress dialogs start their work so).
    void PostCall(std::function<void()> fn);

    // The original dialogs never derived from QDialog's own ends.
    void accept() override;
    void reject() override;

protected:
    // A dialog opens centred on its owner's window (Qt centres it on the
    // owner widget, which may be a view inside the MDI area).
    void showEvent(QShowEvent* event) override;
public:

protected:
    // Builds the window before its controls (sheets build their frame here).
    virtual void OnCreateWindow() {}
    // After OnInitDialog: a dialog whose least size passes the screen's room
    // (ScreenRoom, screenfit.h) gets its content in a scroll area, its OK,
    // Cancel and Help in a row below it, so that they stay on the screen.
    // Sheets scroll their pages themselves.
    virtual void OnFitToScreen();
    // Tears down what OnCreateWindow built, before the controls go.
    virtual void OnDestroyWindow() {}
    virtual void PostNcDestroy();
    bool OnCommand(int id) override;
    // Creates controls and runs OnInitDialog; false when OnInitDialog ended it.
    bool CreateDialogWindow(QWidget* parent);
    bool m_created = false;

private:
    int m_idd;
    DialogTemplate m_template;
    int m_result = IDCANCEL;
    bool m_ended = false;
    bool m_inModal = false;
    bool m_selfDelete = false;
    // What OnFitToScreen built, taken apart before the controls go, so that
    // the next run builds the dialog as the first did.
    void unfitFromScreen();
    FitScroller* m_fitScroller = nullptr;
    bool m_fitMadeLayout = false;
    QSize m_fitOldMinimum;
};

using CDialogEx = CDialog;

// "No parent" dialogs are owned by this window (the main frame sets it).
void SetDefaultDialogOwner(QWidget* owner);
QWidget* DefaultDialogOwner();

// Tests: DoModal calls the hook (with the dialog created and initialised)
// instead of running a loop, and returns the dialog's result (IDCANCEL when
// the hook did not end it). Returns the previous hook; an empty hook restores
// the loop.
using ModalHook = std::function<void(CDialog& dlg)>;
ModalHook SetModalHook(ModalHook hook);

#endif
