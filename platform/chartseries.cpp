/*
 * Turns the subsets of a chart description into Qt Charts series on one panel and sends clicks
 * back as subset and point numbers. AddChartSeries picks the subsets whose axis is on the panel
 * and hands each to a helper by its style. The subset's position k in d.series goes along into the
 * click handlers, so that a hit names the subset even where several Qt series draw it. SetUpLegend
 * works on the legend markers present when it is called, so it has to run after AddChartSeries.
 */
#include "platform/chartseries.h"

#include "platform/chartcolor.h"
#include "platform/chartwidget.h"
#include "platform/controls.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {
// The point of `series` nearest to a clicked x (clicks land near, not on, a point).
int nearestPoint(const QXYSeries* series, const QPointF& at)
{
    // Only x is compared: with points at x 1, 2 and 4, a click at 2.9 gives index 1. On a tie the
    // earlier point wins, and a series without points gives -1.
    const QList<QPointF> pts = series->points();
    int best = -1;
    double bestD = std::numeric_limits<double>::max();
    for (int i = 0; i < pts.size(); ++i) {
        const double d = std::abs(pts[i].x() - at.x());
        if (d < bestD)
            bestD = d, best = i;
    }
    return best;
}

void hideLegend(QChart* chart, QAbstractSeries* s)
{
    for (QLegendMarker* m : chart->legend()->markers(s))
        m->setVisible(false);
}

void addToChart(QChart* chart, QAbstractSeries* s, QAbstractAxis* xAxis, QValueAxis* yAxis)
{
    // The order matters: Qt attaches an axis only to a series that is already in a chart, and the
    // axis must belong to that same chart.
    chart->addSeries(s);
    s->attachAxis(xAxis);
    s->attachAxis(yAxis);
}

// Series points skip missing values: `index` holds the subset's point index
// of each series point, so that a click reports the subset's own point.
void reportValueClicks(QXYSeries* series, int k, std::shared_ptr<std::vector<int>> index, const ChartClicks& clicks)
{
    // The handler shares ownership of index, so the map outlives the function that filled it. With
    // clicks.context as the receiver, Qt drops the connection when that object is destroyed.
    QObject::connect(series, &QXYSeries::clicked, clicks.context,
                     [report = clicks.report, k, series, index](const QPointF& p) {
                         const int best = nearestPoint(series, p);
                         if (best >= 0)
                             report({ChartHit::Value, k, (*index)[best]});
                     });
}

// The subsets of one y axis share one bar series, a bar set each.
void addBarSet(QChart* chart, const ChartSeries& s, int k, QAbstractAxis* xAxis, QValueAxis* yAxis,
               QBarSeries*& bars, const ChartClicks& clicks)
{
    // bars refers to the caller's slot for this axis: the first bar subset creates the series
    // there, and later ones find it and only append their set.
    if (!bars) {
        bars = new QBarSeries;
        addToChart(chart, bars, xAxis, yAxis);
    }
    auto* set = new QBarSet(ToQ(s.label));
    // A missing value goes in as 0 and is not skipped, since a bar set matches values to
    // categories by position. The clicked index is therefore already the subset's own point index
    // and needs no map.
    for (size_t i = 0; i < s.y.size(); ++i)
        *set << (s.drawn[i] ? s.y[i] : 0.0);
    set->setColor(ChartColor(s.color));
    set->setBorderColor(ChartColor(s.color).darker(130));
    bars->append(set);
    QObject::connect(set, &QBarSet::clicked, clicks.context,
                     [report = clicks.report, k](int index) { report({ChartHit::Value, k, index}); });
}

void addMarkers(QChart* chart, const ChartDescription& d, const ChartSeries& s, int k, QAbstractAxis* xAxis,
                QValueAxis* yAxis, const ChartClicks& clicks)
{
    auto* sc = new QScatterSeries;
    sc->setName(ToQ(s.label));
    sc->setColor(ChartColor(s.color));
    sc->setBorderColor(ChartColor(s.color).darker(150));
    sc->setMarkerSize(8);
    // With drawn values at points 0 and 2 and a gap at 1, index becomes {0, 2}, so a click on the
    // second marker reports point 2.
    auto index = std::make_shared<std::vector<int>>();
    for (size_t i = 0; i < s.y.size(); ++i)
        if (s.drawn[i]) {
            sc->append(ChartWidget::toChartX(d, s.x[i]), s.y[i]);
            index->push_back(static_cast<int>(i));
        }
    addToChart(chart, sc, xAxis, yAxis);
    if (s.label.empty())
        hideLegend(chart, sc);
    reportValueClicks(sc, k, index, clicks);
}

// One piece per run of drawn values, so a missing value leaves a gap; the
// subset shows once in the legend.
void addLines(QChart* chart, const ChartDescription& d, const ChartSeries& s, int k, QAbstractAxis* xAxis,
              QValueAxis* yAxis, const ChartClicks& clicks)
{
    bool legendShown = false;
    size_t i = 0;
    while (i < s.y.size()) {
        // Each round passes over a gap and then collects one run: drawn flags 1, 1, 0, 1 give two
        // series, with index {0, 1} and {3}. Missing values at the end leave through the break, so
        // no empty series is made.
        while (i < s.y.size() && !s.drawn[i])
            ++i;
        if (i >= s.y.size())
            break;
        auto* ls = new QLineSeries;
        ls->setName(ToQ(s.label));
        QPen pen(ChartColor(s.color));
        pen.setWidthF(2.0);
        ls->setPen(pen);
        ls->setPointsVisible(s.style == SeriesStyle::LineMarkers || d.kind == ChartKind::Category);
        auto index = std::make_shared<std::vector<int>>();
        while (i < s.y.size() && s.drawn[i]) {
            ls->append(ChartWidget::toChartX(d, s.x[i]), s.y[i]);
            index->push_back(static_cast<int>(i));
            ++i;
        }
        addToChart(chart, ls, xAxis, yAxis);
        // Each piece carries the same name and would get its own legend entry, so those after the
        // first are hidden.
        if (legendShown || s.label.empty())
            hideLegend(chart, ls);
        legendShown = true;
        reportValueClicks(ls, k, index, clicks);
    }
}
} // namespace

void AddChartSeries(QChart* chart, const ChartDescription& d, const std::vector<int>& axes, QAbstractAxis* xAxis,
                    const std::vector<QValueAxis*>& yAxes, const ChartClicks& clicks)
{
    // There is a slot for every y axis of the description, not just the panel's, so that s.axis
    // can be used as the index directly. yAxes is indexed the same way and must reach as far as
    // the largest entry of axes that a series uses.
    std::vector<QBarSeries*> barSeries(d.yAxes.size(), nullptr);
    for (int k = 0; k < static_cast<int>(d.series.size()); ++k) {
        const ChartSeries& s = d.series[k];
        if (std::find(axes.begin(), axes.end(), s.axis) == axes.end())
            continue;
        QValueAxis* y = yAxes[s.axis];
        if (s.style == SeriesStyle::Bars)
            addBarSet(chart, s, k, xAxis, y, barSeries[s.axis], clicks);
        else if (s.style == SeriesStyle::Markers)
            addMarkers(chart, d, s, k, xAxis, y, clicks);
        else
            addLines(chart, d, s, k, xAxis, y, clicks);
    }
}

void AddGuideLines(QChart* chart, const ChartDescription& d, QAbstractAxis* xAxis, QValueAxis* yAxis)
{
    for (const ChartGuideLine& g : d.guides) {
        auto* ls = new QLineSeries;
        QPen pen(ChartColor(g.color));
        pen.setWidthF(1.5);
        if (g.dashed)
            pen.setStyle(Qt::DashLine);
        ls->setPen(pen);
        ls->append(ChartWidget::toChartX(d, g.x1), g.y1);
        ls->append(ChartWidget::toChartX(d, g.x2), g.y2);
        addToChart(chart, ls, xAxis, yAxis);
        hideLegend(chart, ls);
    }
}

void SetUpLegend(QChart* chart, const ChartDescription& d, const ChartClicks& clicks)
{
    for (QLegendMarker* m : chart->legend()->markers()) {
        const QString name = m->label();
        // A marker is traced back to its subset by text alone: with labels A, B, A, both A entries
        // report subset 0.
        const auto subset = std::find_if(d.series.begin(), d.series.end(),
                                         [&name](const ChartSeries& s) { return ToQ(s.label) == name; });
        if (subset == d.series.end())
            continue;
        const int k = static_cast<int>(subset - d.series.begin());
        QObject::connect(m, &QLegendMarker::clicked, clicks.context,
                         [report = clicks.report, k] { report({ChartHit::Subset, k, -1}); });
    }
    // Unlabelled subsets (list 2 of types 7 to 12) stay out of the legend.
    for (QLegendMarker* m : chart->legend()->markers())
        if (m->label().isEmpty())
            m->setVisible(false);
    chart->legend()->setAlignment(Qt::AlignBottom);
}
