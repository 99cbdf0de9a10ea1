#include "platform/chartwidget.h"

#include "shared/dates.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
QColor qcolor(const ChartRgb& c)
{
    return QColor(c.r, c.g, c.b);
}

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// Category names must be unique on a category axis; repeated labels get
// invisible suffixes so that each point keeps its own label.
QStringList uniqueCategories(const std::vector<std::string>& labels)
{
    QStringList out;
    for (const std::string& l : labels) {
        QString s = qs(l);
        while (out.contains(s))
            s += QChar(0x200B);
        out << s;
    }
    return out;
}

// The point of `series` nearest to a clicked x (clicks land near, not on, a point).
int nearestPoint(const QXYSeries* series, const QPointF& at)
{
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

// "Water content (cm3/cm3)" as "Water content" over "(cm3/cm3)".
QString twoLineAxisTitle(const QString& label)
{
    const int unit = label.lastIndexOf(QStringLiteral(" ("));
    if (unit <= 0)
        return label.toHtmlEscaped();
    return label.left(unit).toHtmlEscaped() + QStringLiteral("<br>") + label.mid(unit + 1).toHtmlEscaped();
}

void hideLegend(QChart* chart, QAbstractSeries* s)
{
    for (QLegendMarker* m : chart->legend()->markers(s))
        m->setVisible(false);
}
} // namespace

namespace {
// Heights in pixels a panel needs for its plot area, tick labels and axis
// title, plus the title above the first panel and the x axis below the last.
constexpr int kPanelPlot = 130; // a readable plot area of a stacked panel
constexpr int kPanelPlotMin = 60;
constexpr int kTickLabelPitch = 30; // height per y tick label, so that none is cut
constexpr int kPanelFrame = 62; // margins and the x axis' tick labels
constexpr int kTitleRoom = 52;
constexpr int kXAxisRoom = 30;
constexpr int kXTickRoom = 20; // the x axis' tick labels
constexpr int kLegendRow = 26;
constexpr int kChartWidth = 820;

int legendRows(const QChart* chart, int width)
{
    int shown = 0, textWidth = 0;
    const QFontMetrics fm(chart->legend()->font());
    for (QLegendMarker* m : chart->legend()->markers())
        if (m->isVisible()) {
            ++shown;
            textWidth += fm.horizontalAdvance(m->label()) + 40;
        }
    if (shown == 0)
        return 0;
    return std::max(1, (textWidth + width - 1) / std::max(1, width - 40));
}
} // namespace

double ChartWidget::toChartX(const ChartDescription& chart, double x)
{
    if (!chart.xAxis.calendar)
        return x;
    // A day number beyond the calendar's years would overflow the conversion
    // to a date: such an x sits at the calendar's end.
    if (!std::isfinite(x))
        return 0.0;
    x = std::clamp(x, static_cast<double>(kMinJulianDay), static_cast<double>(kMaxJulianDay));
    const double day = std::floor(x);
    const QDateTime noon(QDate::fromJulianDay(static_cast<qint64>(day)), QTime(12, 0));
    return static_cast<double>(noon.toMSecsSinceEpoch()) + (x - day) * 86400000.0;
}

ChartWidget::ChartWidget(const ChartDescription& chart, QWidget* parent) : QWidget(parent), m_desc(chart)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    std::vector<std::vector<int>> panels;
    if (m_desc.layout == AxisLayout::Stacked) {
        for (int a = 0; a < static_cast<int>(m_desc.yAxes.size()); ++a)
            panels.push_back({a});
    } else {
        std::vector<int> all;
        for (int a = 0; a < static_cast<int>(m_desc.yAxes.size()); ++a)
            all.push_back(a);
        panels.push_back(all);
    }
    for (size_t p = 0; p < panels.size(); ++p) {
        QChart* c = buildPanel(panels[p], p == 0, p + 1 == panels.size());
        auto* view = new QChartView(c, this);
        view->setRenderHint(QPainter::Antialiasing);
        layout->addWidget(view);
        m_charts << c;
        m_views << view;
        m_panelAxis << panels[p][0];
        view->viewport()->installEventFilter(this);
    }
    // Each panel's share of the height: its title, legend and x axis on top
    // of its plot area, so the plot areas keep their proportions (the top
    // panel, under the chart title, is not squeezed).
    for (int p = 0; p < m_views.size(); ++p)
        layout->setStretch(p, panelExtras(p) + panelPlotHeight(p));
}


int ChartWidget::panelExtras(int panel) const
{
    int h = legendRows(m_charts[panel], kChartWidth) * kLegendRow + kPanelFrame;
    if (panel == 0 && !m_desc.title.empty())
        h += kTitleRoom + (m_desc.subtitle.empty() ? 0 : 18);
    if (panel + 1 == m_charts.size())
        h += kXAxisRoom;
    else if (m_charts.size() > 1)
        h -= kXTickRoom;
    return h;
}

int ChartWidget::panelPlotHeight(int panel) const
{
    // Stacked panels share out the plot height by their axes' fractions
    // (a third each for three axes).
    const double fraction = m_charts.size() > 1 ? m_desc.yAxes[m_panelAxis[panel]].fraction * m_charts.size() : 1.0;
    return std::max(kPanelPlotMin, static_cast<int>(std::lround(kPanelPlot * std::clamp(fraction, 0.2, 3.0))));
}

QSize ChartWidget::minimumSizeHint() const
{
    // Small enough that tiled and cascaded windows fit their area; a short
    // panel shows fewer tick labels rather than cut ones.
    return {360, 80 * static_cast<int>(m_charts.size()) + 120};
}

QSize ChartWidget::sizeHint() const
{
    int h = 0;
    for (int p = 0; p < m_charts.size(); ++p)
        h += panelExtras(p) + panelPlotHeight(p);
    // One chart gets room to spare; stacked panels their readable height.
    return {kChartWidth, std::max(h, 540)};
}

int ChartWidget::categoryAt(int panel, const QPoint& pos) const
{
    if (m_desc.kind != ChartKind::Category || panel < 0 || panel >= m_charts.size())
        return -1;
    QChart* chart = m_charts[panel];
    const QPointF scene = m_views[panel]->mapToScene(pos);
    const QPointF at = chart->mapFromScene(scene);
    const QRectF area = chart->plotArea();
    if (at.y() <= area.bottom() || at.y() > area.bottom() + 40 || at.x() < area.left() || at.x() > area.right())
        return -1;
    const int n = static_cast<int>(m_desc.xAxis.categories.size());
    if (n == 0)
        return -1;
    const int index = static_cast<int>((at.x() - area.left()) / area.width() * n);
    return std::clamp(index, 0, n - 1);
}

bool ChartWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int p = 0; p < m_views.size(); ++p)
            if (watched == m_views[p]->viewport()) {
                const auto* me = static_cast<QMouseEvent*>(event);
                const int index = categoryAt(p, me->position().toPoint());
                if (index >= 0)
                    emit hit({ChartHit::Point, -1, index});
            }
    }
    return QWidget::eventFilter(watched, event);
}

QChart* ChartWidget::buildPanel(const std::vector<int>& axes, bool first, bool last)
{
    const ChartDescription& d = m_desc;
    auto* chart = new QChart;
    chart->setBackgroundBrush(Qt::white);
    if (d.layout == AxisLayout::Stacked) {
        // Panels stand one on another: their space goes to the plots.
        chart->setMargins(QMargins(6, 2, 6, 2));
        chart->setBackgroundRoundness(0);
    }
    if (first) {
        QString t = qs(d.title).toHtmlEscaped();
        if (!d.subtitle.empty())
            t += QStringLiteral("<br><span style=\"font-size:8pt; font-weight:normal\">%1</span>")
                     .arg(qs(d.subtitle).toHtmlEscaped().replace(QStringLiteral("  "), QStringLiteral("&nbsp; ")));
        chart->setTitle(t);
        QFont f = chart->titleFont();
        f.setBold(true);
        f.setPointSize(11);
        chart->setTitleFont(f);
    }

    // X axis.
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
        xAxis->setTitleText(qs(d.xAxis.label));
    // Stacked panels share the x axis: its labels show once, at the bottom.
    if (d.layout == AxisLayout::Stacked && !last)
        xAxis->setLabelsVisible(false);
    chart->addAxis(xAxis, Qt::AlignBottom);

    // Y axes and their ranges from what is drawn.
    std::vector<QValueAxis*> yAxes(d.yAxes.size(), nullptr);
    double xMin = std::numeric_limits<double>::max(), xMax = std::numeric_limits<double>::lowest();
    for (int a : axes) {
        auto* y = new QValueAxis;
        if (d.layout == AxisLayout::Stacked) {
            // A stacked panel is short: its axis title goes over two lines,
            // the unit below the name, in a smaller font.
            QFont f = y->titleFont();
            f.setPointSizeF(f.pointSizeF() * 0.9);
            y->setTitleFont(f);
            y->setTitleText(twoLineAxisTitle(qs(d.yAxes[a].label)));
        } else {
            // A long title keeps its unit on a line of its own, so that it
            // still shows whole in a tiled window.
            const QString label = qs(d.yAxes[a].label);
            y->setTitleText(label.size() > 24 ? twoLineAxisTitle(label) : label.toHtmlEscaped());
        }
        const bool right = d.layout == AxisLayout::LeftRight && a == 1;
        chart->addAxis(y, right ? Qt::AlignRight : Qt::AlignLeft);
        yAxes[a] = y;
        double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
        bool bars = false;
        for (const ChartSeries& s : d.series) {
            if (s.axis != a)
                continue;
            bars = bars || s.style == SeriesStyle::Bars;
            for (size_t i = 0; i < s.y.size(); ++i)
                if (s.drawn[i]) {
                    lo = std::min(lo, s.y[i]);
                    hi = std::max(hi, s.y[i]);
                    xMin = std::min(xMin, s.x[i]);
                    xMax = std::max(xMax, s.x[i]);
                }
        }
        if (lo > hi)
            lo = 0, hi = 1;
        if (bars)
            lo = std::min(lo, 0.0), hi = std::max(hi, 0.0);
        if (d.yAxes[a].fixedMin)
            lo = d.yAxes[a].min;
        if (d.yAxes[a].fixedMax)
            hi = d.yAxes[a].max;
        if (hi <= lo)
            hi = lo + 1;
        // A little room above and below, so that markers at the extremes show whole.
        const double pad = (hi - lo) * 0.04;
        // Values that are all zero or more keep the axis from going below zero.
        if (!d.yAxes[a].fixedMin && !(bars && lo == 0.0))
            lo = lo >= 0.0 && lo - pad < 0.0 ? 0.0 : lo - pad;
        if (!d.yAxes[a].fixedMax)
            hi += pad;
        y->setRange(lo, hi);
        if (!d.yAxes[a].fixedMin && !d.yAxes[a].fixedMax)
            y->applyNiceNumbers();
        else if (d.yAxes[a].fixedMin && !d.yAxes[a].fixedMax)
            y->setMax(hi + (hi - lo) * 0.05);
    }
    if (auto* vx = qobject_cast<QValueAxis*>(xAxis)) {
        if (d.xAxis.fixedRange)
            vx->setRange(d.xAxis.min, d.xAxis.max);
        else if (xMin <= xMax)
            vx->setRange(xMin, xMax > xMin ? xMax : xMin + 1);
    } else if (auto* dx = qobject_cast<QDateTimeAxis*>(xAxis); dx && xMin <= xMax) {
        dx->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(toChartX(d, xMin))),
                     QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(toChartX(d, std::max(xMax, xMin + 1)))));
    }

    // Series.
    std::vector<QBarSeries*> barSeries(d.yAxes.size(), nullptr);
    for (int k = 0; k < static_cast<int>(d.series.size()); ++k) {
        const ChartSeries& s = d.series[k];
        if (std::find(axes.begin(), axes.end(), s.axis) == axes.end())
            continue;
        QValueAxis* y = yAxes[s.axis];
        if (s.style == SeriesStyle::Bars) {
            QBarSeries*& bs = barSeries[s.axis];
            if (!bs) {
                bs = new QBarSeries;
                chart->addSeries(bs);
                bs->attachAxis(xAxis);
                bs->attachAxis(y);
            }
            auto* set = new QBarSet(qs(s.label));
            for (size_t i = 0; i < s.y.size(); ++i)
                *set << (s.drawn[i] ? s.y[i] : 0.0);
            set->setColor(qcolor(s.color));
            set->setBorderColor(qcolor(s.color).darker(130));
            bs->append(set);
            connect(set, &QBarSet::clicked, this, [this, k](int index) { emit hit({ChartHit::Value, k, index}); });
            continue;
        }
        if (s.style == SeriesStyle::Markers) {
            auto* sc = new QScatterSeries;
            sc->setName(qs(s.label));
            sc->setColor(qcolor(s.color));
            sc->setBorderColor(qcolor(s.color).darker(150));
            sc->setMarkerSize(8);
            auto index = std::make_shared<std::vector<int>>();
            for (size_t i = 0; i < s.y.size(); ++i)
                if (s.drawn[i]) {
                    sc->append(toChartX(d, s.x[i]), s.y[i]);
                    index->push_back(static_cast<int>(i));
                }
            chart->addSeries(sc);
            sc->attachAxis(xAxis);
            sc->attachAxis(y);
            if (s.label.empty())
                hideLegend(chart, sc);
            connect(sc, &QXYSeries::clicked, this, [this, k, sc, index](const QPointF& p) {
                const int best = nearestPoint(sc, p);
                if (best >= 0)
                    emit hit({ChartHit::Value, k, (*index)[best]});
            });
            continue;
        }
        // Lines: one piece per run of drawn values, so a missing value leaves a gap.
        bool legendShown = false;
        size_t i = 0;
        while (i < s.y.size()) {
            while (i < s.y.size() && !s.drawn[i])
                ++i;
            if (i >= s.y.size())
                break;
            auto* ls = new QLineSeries;
            ls->setName(qs(s.label));
            QPen pen(qcolor(s.color));
            pen.setWidthF(2.0);
            ls->setPen(pen);
            ls->setPointsVisible(s.style == SeriesStyle::LineMarkers || d.kind == ChartKind::Category);
            auto index = std::make_shared<std::vector<int>>();
            while (i < s.y.size() && s.drawn[i]) {
                ls->append(toChartX(d, s.x[i]), s.y[i]);
                index->push_back(static_cast<int>(i));
                ++i;
            }
            chart->addSeries(ls);
            ls->attachAxis(xAxis);
            ls->attachAxis(y);
            if (legendShown || s.label.empty())
                hideLegend(chart, ls);
            legendShown = true;
            connect(ls, &QXYSeries::clicked, this, [this, k, ls, index](const QPointF& p) {
                const int best = nearestPoint(ls, p);
                if (best >= 0)
                    emit hit({ChartHit::Value, k, (*index)[best]});
            });
        }
    }
    if (first || d.layout == AxisLayout::Stacked) {
        for (const ChartGuideLine& g : d.guides) {
            auto* ls = new QLineSeries;
            QPen pen(qcolor(g.color));
            pen.setWidthF(1.5);
            if (g.dashed)
                pen.setStyle(Qt::DashLine);
            ls->setPen(pen);
            ls->append(toChartX(d, g.x1), g.y1);
            ls->append(toChartX(d, g.x2), g.y2);
            chart->addSeries(ls);
            ls->attachAxis(xAxis);
            ls->attachAxis(yAxes[axes.front()]);
            hideLegend(chart, ls);
        }
    }
    // A click on a legend entry names its subset.
    for (QLegendMarker* m : chart->legend()->markers()) {
        const QString name = m->label();
        connect(m, &QLegendMarker::clicked, this, [this, name] {
            for (int k = 0; k < static_cast<int>(m_desc.series.size()); ++k)
                if (qs(m_desc.series[k].label) == name) {
                    emit hit({ChartHit::Subset, k, -1});
                    return;
                }
        });
    }
    // Unlabelled subsets (list 2 of types 7 to 12) stay out of the legend.
    for (QLegendMarker* m : chart->legend()->markers())
        if (m->label().isEmpty())
            m->setVisible(false);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // As many y tick labels as the plot's height holds whole.
    QList<QValueAxis*> vertical;
    for (int a : axes)
        vertical << yAxes[a];
    connect(chart, &QChart::plotAreaChanged, chart, [vertical](const QRectF& area) {
        const int ticks = std::clamp(static_cast<int>(area.height()) / kTickLabelPitch + 1, 2, 5);
        for (QValueAxis* y : vertical)
            if (y->tickCount() != ticks)
                y->setTickCount(ticks);
    });
    return chart;
}
