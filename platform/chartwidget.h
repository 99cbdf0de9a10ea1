#ifndef PLATFORM_CHARTWIDGET_H
#define PLATFORM_CHARTWIDGET_H

// Draws a 2-D ChartDescription with Qt Charts: one chart, or one chart per
// y axis stacked top to bottom (AxisLayout::Stacked). Missing values break
// lines; calendar x values (Julian day numbers) show as dates. Clicks on a
// data point or bar report a Value hit, clicks on a legend entry a Subset hit.

#include "platform/chartdata.h"

#include <QList>
#include <QWidget>

#include <vector>

class QChart;
class QChartView;

class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(const ChartDescription& chart, QWidget* parent = nullptr);

    // One chart per panel, top to bottom.
    const QList<QChart*>& charts() const { return m_charts; }
    const ChartDescription& description() const { return m_desc; }

    // Qt's x coordinate of a description x value (milliseconds for dates).
    static double toChartX(const ChartDescription& chart, double x);

    // The category (0-based) under a point of a panel's view, -1 when the
    // point is not below the plot area of a category chart.
    int categoryAt(int panel, const QPoint& viewportPos) const;

    // A size at which every title, tick label and legend entry shows whole:
    // stacked panels each get the height of a readable chart of their own.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void hit(const ChartHit& hit);

protected:
    // A click on a category label reports a Point hit.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int panelExtras(int panel) const;
    int panelPlotHeight(int panel) const;
    QChart* buildPanel(const std::vector<int>& axes, bool first, bool last);
    ChartDescription m_desc;
    QList<QChart*> m_charts;
    QList<QChartView*> m_views;
    QList<int> m_panelAxis; // the first y axis of each panel
};

#endif
