#include "app/chartwindows.h"

#include "app/childframe.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/mdiclient.h"
#include "app/nivor98app.h"
#include "runs/displayview.h"
#include "platform/queuedcall.h"
#include "runs/plotfiledisplay.h"

#include <QMdiSubWindow>
#include <QPointer>

void OpenChartWindow(QWidget*, PlotRequest request)
{
    // Each window's view is made from the request it was opened with.
    CChildFrame* frame = theApp.GetPlotTemplate()->OpenDocumentFile(
        [&request] { return new CDisplayView(std::move(request), nullptr); });
    if (!frame)
        return;
    auto* view = qobject_cast<CDisplayView*>(frame->GetActiveView());
    if (!view)
        return;
    QPointer<CDisplayView> v(view);
    for (int id : {ID_PLOT_EXIT, ID_CLOSE_ALL_PLOTS, int(CDisplayView::ID_FILE_PRINT)})
        frame->OnCommand(id, [v, id] {
            if (v)
                v->OnCommand(id);
        });
}

void CloseWithItsScenario(QWidget* window, QWidget* openedFrom)
{
    if (!window)
        return;
    CChildFrame* scenario = nullptr;
    for (QWidget* w = openedFrom; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CChildFrame*>(w)) {
            scenario = frame;
            break;
        }
    if (!scenario)
        scenario = theApp.GetScenarioTemplate()->GetFirstFrame();
    if (!scenario || scenario->GetDocTemplate() != theApp.GetScenarioTemplate())
        return;
    const QPointer<QWidget> shown(window);
    QObject::connect(scenario, &QObject::destroyed, window, [shown] {
        // From the event loop: the scenario's frame is still being taken down.
        QueueCall(shown, [shown] {
            if (!shown)
                return;
            if (auto* frame = qobject_cast<QMdiSubWindow*>(shown->parentWidget()))
                frame->close();
            else
                shown->close();
        });
    });
}

void CloseAllChartWindows()
{
    theApp.GetPlotTemplate()->CloseAllDocuments();
    // Tiling shared the room out among the charts too: the windows left get
    // at least the size their contents ask for back, as far as the
    // workspace holds them whole.
    CMainFrame* frame = theApp.m_pMainWnd;
    if (!frame || !frame->MdiClient())
        return;
    for (QMdiSubWindow* w : frame->MdiClient()->subWindowList())
        if (!w->isMaximized() && !w->isMinimized()) {
            w->resize(w->size().expandedTo(w->sizeHint()));
            frame->MdiClient()->FitInside(w);
        }
}
