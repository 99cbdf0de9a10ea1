#include "platform/chartwidget.h"

#include "platform/chartaxes.h"
#include "platform/chartseries.h"
#include "shared/dates.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QLegendMarker>
#include <QMouseEvent>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Heights in pixels a panel needs for its plot area, tick labels and axis
// title, plus the title above the first panel and the x axis below the last.
constexpr int kPanelPlot = 130; // a readable plot area of a stacked panel
constexpr int kPanelPlotMin = 60;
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
    if (first)
        SetChartTitle(chart, d);

    QAbstractAxis* xAxis = AddXAxis(chart, d, last);
    // Each y axis' range and the x range from what the panel draws.
    std::vector<QValueAxis*> yAxes(d.yAxes.size(), nullptr);
    QList<QValueAxis*> vertical;
    double xMin = std::numeric_limits<double>::max(), xMax = std::numeric_limits<double>::lowest();
    for (int a : axes) {
        yAxes[a] = AddYAxis(chart, d, a);
        vertical << yAxes[a];
        const ChartDrawnValues drawn = DrawnValues(d, a);
        xMin = std::min(xMin, drawn.xMin);
        xMax = std::max(xMax, drawn.xMax);
        SetYRange(yAxes[a], d.yAxes[a], drawn);
    }
    SetXRange(xAxis, d, xMin, xMax);

    const ChartClicks clicks{this, [this](const ChartHit& h) { emit hit(h); }};
    AddChartSeries(chart, d, axes, xAxis, yAxes, clicks);
    if (first || d.layout == AxisLayout::Stacked)
        AddGuideLines(chart, d, xAxis, yAxes[axes.front()]);
    SetUpLegend(chart, d, clicks);
    FitTickCounts(chart, vertical);
    return chart;
}
