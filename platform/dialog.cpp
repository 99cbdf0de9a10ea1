/*
 * Takes a dialog through its life, modal or modeless. CreateDialogWindow builds the window and
 * controls and calls OnInitDialog; DoModal then runs the event loop or the hook and tears the
 * controls down, while Create shows the window and leaves teardown to DestroyWindow. The base OK
 * and Cancel handlers finish in EndDialog, which stores the result DoModal returns. m_created,
 * m_ended and m_inModal tell these steps how far the dialog has come.
 */
#include "platform/dialog.h"

#include "platform/busywait.h"
#include "platform/openboxes.h"
#include "platform/screenfit.h"

#include <QPointer>
#include <QShowEvent>
#include <QTimer>

#include <utility>

namespace {
// Turns null when the widget is deleted, so later dialogs find no owner instead of a dangling one.
QPointer<QWidget> g_owner;
ModalHook g_modalHook;
} // namespace

void SetDefaultDialogOwner(QWidget* owner) { g_owner = owner; }
QWidget* DefaultDialogOwner() { return g_owner; }
ModalHook SetModalHook(ModalHook hook) { return std::exchange(g_modalHook, std::move(hook)); }

CDialog::CDialog(int idd, QWidget* parent) : QDialog(parent), CControlsHost(this), m_idd(idd) {}

CDialog::CDialog(int idd, const DialogTemplate& t, QWidget* parent)
    : QDialog(parent), CControlsHost(this), m_idd(idd), m_template(t)
{
}

CDialog::~CDialog() { ShutdownControls(); }

bool CDialog::CreateDialogWindow(QWidget* parent)
{
    if (m_created)
        return !m_ended;
    // The flag is needed: setParent without it would embed the dialog in its parent as a plain
    // child widget.
    if (parent)
        setParent(parent, Qt::Dialog);
    else if (!parentWidget() && DefaultDialogOwner() && DefaultDialogOwner() != this)
        setParent(DefaultDialogOwner(), Qt::Dialog);
    if (!m_template.caption.empty())
        setWindowTitle(ToQ(m_template.caption));
    // Reset on each creation, so a second run does not inherit the first one's end or result.
    m_ended = false;
    m_result = IDCANCEL;
    OnCreateWindow();
    CreateControls(m_template);
    // Set before OnInitDialog, so that an EndDialog called in there already finds the dialog
    // created.
    m_created = true;
    OnInitDialog();
    if (!m_ended)
        OnFitToScreen();
    if (isWindow())
        KeepOnScreen(this);
    return !m_ended;
}

int CDialog::DoModal()
{
    bool closedByWindow = false;
    if (CreateDialogWindow(nullptr)) {
        // The window it is over may have to go meanwhile: it is cancelled first.
        OpenBox open(this, parentWidget(), [this] {
            // Leaves the loop without EndDialog, so m_ended is not set by this route.
            if (m_inModal)
                QDialog::done(IDCANCEL);
        });
        if (g_modalHook) {
            g_modalHook(*this);
        } else {
            m_inModal = true;
            const ArrowWhileAsking arrow;
            exec();
            m_inModal = false;
        }
        closedByWindow = open.ClosedByWindow();
    }
    // EndDialog(IDOK) inside OnInitDialog returns IDOK without a loop; a loop left without
    // EndDialog, or closed by the owner's window, gives IDCANCEL.
    const int result = m_ended && !closedByWindow ? m_result : IDCANCEL;
    hide();
    OnDestroyWindow();
    unfitFromScreen();
    DestroyControls();
    m_created = false;
    return result;
}

bool CDialog::Create(QWidget* parent)
{
    if (!CreateDialogWindow(parent))
        return false;
    show();
    return true;
}

bool CDialog::InitForTest() { return CreateDialogWindow(nullptr); }

void CDialog::DestroyWindow()
{
    hide();
    OnDestroyWindow();
    unfitFromScreen();
    DestroyControls();
    m_created = false;
    PostNcDestroy();
}

void CDialog::PostNcDestroy()
{
    if (m_selfDelete)
        deleteLater();
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    if (!UpdateData(true))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    if (m_inModal) {
        QDialog::done(result);
        return;
    }
    hide();
    // DestroyWindow clears m_created, so a second EndDialog does not tear down twice. Without
    // self-deletion the controls stay until DestroyWindow or the destructor.
    if (m_selfDelete && m_created)
        DestroyWindow();
}

void CDialog::PostCall(std::function<void()> fn)
{
    // With this as the context object, Qt drops the queued call if the dialog is deleted first.
    QMetaObject::invokeMethod(this, [fn = std::move(fn)] { fn(); }, Qt::QueuedConnection);
}

// QDialog sends Escape and the title bar's close button to reject, so they reach an overridden
// OnCancel too.
void CDialog::accept() { OnOK(); }
void CDialog::reject() { OnCancel(); }

bool CDialog::OnCommand(int id)
{
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

void CDialog::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, such as a restore after minimising;
    // returning on them keeps the place the user gave the dialog.
    QDialog::showEvent(event);
    if (!isWindow() || event->spontaneous())
        return;
    // A message box shown while the dialog was being made (before its loop)
    // hands the focus back to the window below; window managers that refuse
    // to move the focus unasked then leave the dialog without keys (Escape,
    // Enter, Tab). A modal dialog asks for the focus once it is up.
    if (m_inModal)
        QTimer::singleShot(0, this, [self = QPointer<CDialog>(this)] {
            if (self && self->isVisible() && !self->isActiveWindow()) {
                self->raise();
                self->activateWindow();
            }
        });
    QWidget* owner = parentWidget() ? parentWidget()->window() : DefaultDialogOwner();
    if (!owner || owner == this || !owner->isVisible())
        return;
    PlaceOnScreen(this, owner->frameGeometry().center());
}
