#ifndef RUNS_DISPLAYVIEW_H
#define RUNS_DISPLAYVIEW_H

// The chart window's view: made from its plot request, which it keeps, it
// fills its frame with one chart (ChartWidget for 2-D, Plot3DWidget for
// 3-D) and answers clicks with drill-down boxes.
//
//   auto* view = new CDisplayView(std::move(request), mdiArea);
//   mdiArea->addSubWindow(view)->show();
//
// Commands: 32777 closes this chart window (its MDI child frame when it has
// one), 32844 closes every chart window, 57607 prints.

#include "platform/chartdata.h"
#include "runs/plotrequest.h"

#include <QWidget>

#include <string>

class ChartWidget;
class Plot3DWidget;
class QPagedPaintDevice;
class QPrinter;

class CDisplayView : public QWidget {
    Q_OBJECT
public:
    enum : int { ID_PLOT_EXIT = 32777, ID_PLOT_CLOSE_ALL = 32844, ID_FILE_PRINT = 57607 };

    CDisplayView(PlotRequest request, QWidget* parent);
    ~CDisplayView() override;

    bool HasChart() const { return m_chart != nullptr; }
    // 100 + the charts open before it (2-D), 1001 (3-D), 0 without a chart.
    int ControlId() const { return m_nControlId; }
    const ChartDescription& Description() const { return m_description; }
    const PlotRequest& Request() const { return m_request; }
    ChartWidget* Chart2D() const;
    Plot3DWidget* Chart3D() const;

    // Shows what a click hit ("Subset Drill Down", "Point Drill Down", "Table Drill Down").
    void OnChartHit(const ChartHit& hit);
    // Runs a command of the plot window's menu; false when not ours.
    bool OnCommand(int id);
    void OnExit();
    static void OnCloseAllPlots();
    void OnFilePrint();

    // Draws the chart on a page (printer or PDF writer), scaled to fit.
    void PrintTo(QPagedPaintDevice* device);
    bool SaveAsPdf(const std::string& path);
    // The chart drawn at the given size, as on screen.
    QImage RenderImage(const QSize& size);

    static int OpenChartCount();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void createChart();
    PlotRequest m_request;
    ChartDescription m_description;
    QWidget* m_chart = nullptr;
    int m_nControlId = 0;
    bool m_bCounted = false;
};

// Until the main frame supplies plot child frames: opens each chart as a
// window of its own.
void UseStandaloneChartWindows();

#endif
