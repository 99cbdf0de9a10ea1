#include "platform/chartaxes.h"

#include "platform/chartwidget.h"
#include "platform/controls.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QValueAxis>

#include <algorithm>

namespace {
constexpr int kTickLabelPitch = 30; // height per y tick label, so that none is cut

// Category names must be unique on a category axis; repeated labels get
// invisible suffixes so that each point keeps its own label.
QStringList uniqueCategories(const std::vector<std::string>& labels)
{
    QStringList out;
    for (const std::string& l : labels) {
        QString s = ToQ(l);
        while (out.contains(s))
            s += QChar(0x200B);
        out << s;
    }
    return out;
}

// "Water content (cm3/cm3)" as "Water content" over "(cm3/cm3)".
QString twoLineAxisTitle(const QString& label)
{
    const int unit = label.lastIndexOf(QStringLiteral(" ("));
    if (unit <= 0)
        return label.toHtmlEscaped();
    return label.left(unit).toHtmlEscaped() + QStringLiteral("<br>") + label.mid(unit + 1).toHtmlEscaped();
}
} // namespace

void SetChartTitle(QChart* chart, const ChartDescription& d)
{
    QString t = ToQ(d.title).toHtmlEscaped();
    if (!d.subtitle.empty())
        t += QStringLiteral("<br><span style=\"font-size:8pt; font-weight:normal\">%1</span>")
                 .arg(ToQ(d.subtitle).toHtmlEscaped().replace(QStringLiteral("  "), QStringLiteral("&nbsp; ")));
    chart->setTitle(t);
    QFont f = chart->titleFont();
    f.setBold(true);
    f.setPointSize(11);
    chart->setTitleFont(f);
}

QAbstractAxis* AddXAxis(QChart* chart, const ChartDescription& d, bool last)
{
    QAbstractAxis* xAxis = nullptr;
    if (d.kind == ChartKind::Category) {
        auto* a = new QBarCategoryAxis;
        a->append(uniqueCategories(d.xAxis.categories));
        xAxis = a;
    } else if (d.xAxis.calendar) {
        auto* a = new QDateTimeAxis;
        a->setFormat(QStringLiteral("MMM d yyyy"));
        a->setTickCount(6);
        xAxis = a;
    } else {
        xAxis = new QValueAxis;
    }
    if (last)
        xAxis->setTitleText(ToQ(d.xAxis.label));
    // Stacked panels share the x axis: its labels show once, at the bottom.
    if (d.layout == AxisLayout::Stacked && !last)
        xAxis->setLabelsVisible(false);
    chart->addAxis(xAxis, Qt::AlignBottom);
    return xAxis;
}

QValueAxis* AddYAxis(QChart* chart, const ChartDescription& d, int axis)
{
    auto* y = new QValueAxis;
    const QString label = ToQ(d.yAxes[axis].label);
    if (d.layout == AxisLayout::Stacked) {
        // A stacked panel is short: its axis title goes over two lines,
        // the unit below the name, in a smaller font.
        QFont f = y->titleFont();
        f.setPointSizeF(f.pointSizeF() * 0.9);
        y->setTitleFont(f);
        y->setTitleText(twoLineAxisTitle(label));
    } else {
        // A long title keeps its unit on a line of its own, so that it
        // still shows whole in a tiled window.
        y->setTitleText(label.size() > 24 ? twoLineAxisTitle(label) : label.toHtmlEscaped());
    }
    const bool right = d.layout == AxisLayout::LeftRight && axis == 1;
    chart->addAxis(y, right ? Qt::AlignRight : Qt::AlignLeft);
    return y;
}

ChartDrawnValues DrawnValues(const ChartDescription& d, int axis)
{
    ChartDrawnValues v;
    for (const ChartSeries& s : d.series) {
        if (s.axis != axis)
            continue;
        v.bars = v.bars || s.style == SeriesStyle::Bars;
        for (size_t i = 0; i < s.y.size(); ++i)
            if (s.drawn[i]) {
                v.yMin = std::min(v.yMin, s.y[i]);
                v.yMax = std::max(v.yMax, s.y[i]);
                v.xMin = std::min(v.xMin, s.x[i]);
                v.xMax = std::max(v.xMax, s.x[i]);
            }
    }
    return v;
}

void SetYRange(QValueAxis* y, const ChartValueAxis& axis, const ChartDrawnValues& drawn)
{
    double lo = drawn.yMin, hi = drawn.yMax;
    if (lo > hi)
        lo = 0, hi = 1;
    if (drawn.bars)
        lo = std::min(lo, 0.0), hi = std::max(hi, 0.0);
    if (axis.fixedMin)
        lo = axis.min;
    if (axis.fixedMax)
        hi = axis.max;
    if (hi <= lo)
        hi = lo + 1;
    // A little room above and below, so that markers at the extremes show whole.
    const double pad = (hi - lo) * 0.04;
    // Values that are all zero or more keep the axis from going below zero.
    if (!axis.fixedMin && !(drawn.bars && lo == 0.0))
        lo = lo >= 0.0 && lo - pad < 0.0 ? 0.0 : lo - pad;
    if (!axis.fixedMax)
        hi += pad;
    y->setRange(lo, hi);
    if (!axis.fixedMin && !axis.fixedMax)
        y->applyNiceNumbers();
    else if (axis.fixedMin && !axis.fixedMax)
        y->setMax(hi + (hi - lo) * 0.05);
}

void SetXRange(QAbstractAxis* x, const ChartDescription& d, double xMin, double xMax)
{
    if (auto* vx = qobject_cast<QValueAxis*>(x)) {
        if (d.xAxis.fixedRange)
            vx->setRange(d.xAxis.min, d.xAxis.max);
        else if (xMin <= xMax)
            vx->setRange(xMin, xMax > xMin ? xMax : xMin + 1);
    } else if (auto* dx = qobject_cast<QDateTimeAxis*>(x); dx && xMin <= xMax) {
        dx->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ChartWidget::toChartX(d, xMin))),
                     QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ChartWidget::toChartX(d, std::max(xMax, xMin + 1)))));
    }
}

void FitTickCounts(QChart* chart, const QList<QValueAxis*>& vertical)
{
    QObject::connect(chart, &QChart::plotAreaChanged, chart, [vertical](const QRectF& area) {
        const int ticks = std::clamp(static_cast<int>(area.height()) / kTickLabelPitch + 1, 2, 5);
        for (QValueAxis* y : vertical)
            if (y->tickCount() != ticks)
                y->setTickCount(ticks);
    });
}
