#ifndef PLATFORM_CHARTAXES_H
#define PLATFORM_CHARTAXES_H

// The title and axes of one panel of a 2-D chart (see ChartWidget): the x
// axis by the chart's kind, the y axes with titles that fit a short panel,
// and ranges taken from the values drawn on them.

#include "platform/chartdata.h"

#include <QList>

#include <limits>

class QAbstractAxis;
class QChart;
class QValueAxis;

// The extent of the values a panel draws against one y axis; min > max
// while nothing is drawn.
struct ChartDrawnValues {
    double xMin = std::numeric_limits<double>::max(), xMax = std::numeric_limits<double>::lowest();
    double yMin = std::numeric_limits<double>::max(), yMax = std::numeric_limits<double>::lowest();
    bool bars = false; // a bar series is drawn against the axis
};

// The chart's title over its subtitle, in the first panel only.
void SetChartTitle(QChart* chart, const ChartDescription& d);

// The x axis along the bottom; stacked panels show its title and tick labels
// on the `last` (bottom) panel only.
QAbstractAxis* AddXAxis(QChart* chart, const ChartDescription& d, bool last);

// The y axis `axis` (index into d.yAxes), on the right for the second axis
// of a LeftRight chart, else on the left.
QValueAxis* AddYAxis(QChart* chart, const ChartDescription& d, int axis);

ChartDrawnValues DrawnValues(const ChartDescription& d, int axis);

// The y range: the drawn values with a little room, or the axis' fixed ends.
void SetYRange(QValueAxis* y, const ChartValueAxis& axis, const ChartDrawnValues& drawn);

// The x range: fixed, or from xMin to xMax (description x values; a date
// axis shows their days); a category axis keeps its categories.
void SetXRange(QAbstractAxis* x, const ChartDescription& d, double xMin, double xMax);

// As many y tick labels as the plot's height holds whole, kept so as the
// chart is resized.
void FitTickCounts(QChart* chart, const QList<QValueAxis*>& vertical);

#endif
