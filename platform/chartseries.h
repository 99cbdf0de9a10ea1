#ifndef PLATFORM_CHARTSERIES_H
#define PLATFORM_CHARTSERIES_H

// The series, guide lines and legend of one panel of a 2-D chart (see
// ChartWidget), and the clicks on them.

#include "platform/chartdata.h"

#include <functional>
#include <vector>

class QAbstractAxis;
class QChart;
class QObject;
class QValueAxis;

// Where clicks on a panel's points, bars and legend entries go: `report` is
// called while `context` lives.
struct ChartClicks {
    QObject* context = nullptr;
    std::function<void(const ChartHit&)> report;
};

// The subsets of `d` drawn against the panel's y axes `axes` (indexes into
// d.yAxes; yAxes[a] is the panel's axis a): bars grouped per axis, markers,
// and lines broken where a value is missing. A click on a point or bar
// reports a Value hit with the subset's own point index.
void AddChartSeries(QChart* chart, const ChartDescription& d, const std::vector<int>& axes, QAbstractAxis* xAxis,
                    const std::vector<QValueAxis*>& yAxes, const ChartClicks& clicks);

// The description's guide lines, drawn against `yAxis` and kept out of the legend.
void AddGuideLines(QChart* chart, const ChartDescription& d, QAbstractAxis* xAxis, QValueAxis* yAxis);

// The legend along the bottom, unlabelled entries hidden; a click on an
// entry reports a Subset hit for the first subset of that label.
void SetUpLegend(QChart* chart, const ChartDescription& d, const ChartClicks& clicks);

#endif
