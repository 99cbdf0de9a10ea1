#include "app/childframe.h"

#include "app/commandids.h"
#include "platform/openboxes.h"

#include <QCloseEvent>

CChildFrame::CChildFrame(CDocTemplate* templ, QWidget* view) : m_pTemplate(templ)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view);
    setWindowTitle(view->windowTitle());
    connect(view, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    // The document close of the project window's menu.
    OnCommand(ID_FILE_CLOSE, [this] { close(); });
}

CChildFrame::~CChildFrame()
{
    // The view goes while this is still a whole frame: what its destructor
    // asks of the open windows (GetFrames) finds this one closing, not half gone.
    m_bClosing = true;
    delete widget();
}

CCmdTarget* CChildFrame::GetViewTarget() const { return dynamic_cast<CCmdTarget*>(widget()); }

void CChildFrame::ForceClose()
{
    m_bForce = true;
    // Closed with another window (a chart with its scenario): a box of its
    // own still open is closed first, and the frame goes after it.
    CloseWindowWhenFree(this, [this] { close(); });
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    // A scenario view runs its Exit here and may refuse; other views close at once.
    CCmdTarget* view = GetViewTarget();
    if (!m_bForce && view && !view->CanCloseFrame()) {
        event->ignore();
        return;
    }
    if (m_bForce && view && !m_bClosing)
        view->OnForcedClose();
    m_bClosing = true;
    QMdiSubWindow::closeEvent(event);
}
