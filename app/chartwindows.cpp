#include "app/chartwindows.h"

#include "app/childframe.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/nivor98app.h"
#include "runs/displayview.h"
#include "runs/plotfiledisplay.h"

#include <QPointer>

void InstallChartWindows()
{
    // The view is made from the plot request at the moment the window opens.
    theApp.GetPlotTemplate()->SetViewFactory([](CDocTemplate&) { return new CDisplayView(nullptr); });
    SetChartWindowOpener([](QWidget*, const std::string& title) {
        CChildFrame* frame = theApp.GetPlotTemplate()->OpenDocumentFile();
        if (!frame)
            return;
        auto* view = qobject_cast<CDisplayView*>(frame->GetActiveView());
        if (!view)
            return;
        view->setWindowTitle(QString::fromStdString(title));
        QPointer<CDisplayView> v(view);
        for (int id : {ID_PLOT_EXIT, ID_CLOSE_ALL_PLOTS, int(CDisplayView::ID_FILE_PRINT)})
            frame->OnCommand(id, [v, id] {
                if (v)
                    v->OnCommand(id);
            });
    });
}

void CloseAllChartWindows() { theApp.GetPlotTemplate()->CloseAllDocuments(); }
