/*
 * Carries each value from the grid to the screen by one path: the indices and the value become a
 * point in model space, which is turned by the two angles into a pixel position and a depth. The
 * constructor settles the value range once, and every later step reads it. There is no depth
 * buffer, so faces are collected first, sorted by depth and painted from far to near. Dragging
 * changes the angles and asks for a repaint, while a click compares its position with the same
 * projection the painting uses, so both agree on where a value is.
 */
#include "platform/plot3dwidget.h"

#include "platform/chartcolor.h"
#include "platform/controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kFloorY = -0.8;   // the floor's height in model space
constexpr double kTickEdge = 1.15; // tick labels stand just beyond the floor's edge
const QColor kAxisColor(0, 128, 128);

QString number(double v)
{
    // Four significant digits: 0.25 stays 0.25, while 12345.6 becomes 1.235e+04.
    return QString::number(v, 'g', 4);
}
} // namespace

Plot3DWidget::Plot3DWidget(const ChartDescription& chart, QWidget* parent) : QWidget(parent), m_desc(chart)
{
    setMinimumSize(200, 200);
    // Without tracking, move events arrive only while a button is held, which is all a drag needs.
    setMouseTracking(false);
    const Chart3D& s = m_desc.surface;
    // The range starts inverted so that the first drawn value sets both ends. Values that are not
    // drawn cannot stretch it.
    double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
    for (size_t i = 0; i < s.z.size(); ++i)
        if (s.zDrawn[i])
            lo = std::min(lo, s.z[i]), hi = std::max(hi, s.z[i]);
    // Still inverted means no value is drawn; 0 to 1 then gives the axis something to show.
    if (lo > hi)
        lo = 0, hi = 1;
    // Bars stand on zero, so the range must contain it: values 3 to 8 give 0 to 8, and -4 to -1
    // give -4 to 0.
    if (s.type == 2)
        lo = std::min(lo, 0.0), hi = std::max(hi, 0.0);
    // model() divides by the range, so it must not be empty. A grid where every value is 5 gets 5
    // to 6 and lies on the floor.
    if (hi <= lo)
        hi = lo + 1;
    m_zMin = lo;
    m_zMax = hi;
}

void Plot3DWidget::setRotation(double yaw, double pitch)
{
    // The sign survives, so -370 becomes -10; the angle only goes through sine and cosine, which
    // do not mind.
    m_yaw = std::fmod(yaw, 360.0);
    // At 90 degrees project() would multiply heights by a cosine of zero and flatten the chart, so
    // the tilt stops just short of it.
    m_pitch = std::clamp(pitch, -5.0, 89.0);
    update();
}

double Plot3DWidget::along(double i, int n) const
{
    // Surfaces span the floor edge to edge; bars sit in the middle of their cells.
    if (m_desc.surface.type == 2)
        return n <= 0 ? 0.0 : -1.0 + (2.0 * i + 1.0) / n;
    // Five surface rows land at -1, -0.5, 0, 0.5 and 1, four bars at -0.75, -0.25, 0.25 and 0.75.
    // A single row sits in the middle, which also avoids dividing by zero.
    return n <= 1 ? 0.0 : -1.0 + 2.0 * i / (n - 1);
}

Plot3DWidget::Vec3 Plot3DWidget::model(double subset, double point, double value) const
{
    const Chart3D& s = m_desc.surface;
    const double x = along(point, s.points);
    const double z = along(subset, s.subsets);
    const double y = -1.0 + 2.0 * (value - m_zMin) / (m_zMax - m_zMin);
    // The factor must stay equal to -kFloorY, so that the lowest value touches the floor. With a
    // range of 0 to 10, the value 5 lands at 0 and 10 at 0.8.
    return {x, y * 0.8, z};
}

double Plot3DWidget::depth(const Vec3& v) const
{
    // This must be the same rotation as in project(); otherwise faces would be sorted for another
    // view than the one drawn.
    const double a = m_yaw * kPi / 180.0, b = m_pitch * kPi / 180.0;
    const double z1 = -v.x * std::sin(a) + v.z * std::cos(a);
    const double y1 = v.y;
    return y1 * std::sin(b) - z1 * std::cos(b); // larger = nearer the viewer
}

QRectF Plot3DWidget::plotArea() const
{
    const QRectF r = rect();
    // The margins hold the titles above and the tick labels and axis titles around the chart.
    return r.adjusted(70, 60, -70, -50);
}

QPointF Plot3DWidget::project(const Vec3& v) const
{
    const double a = m_yaw * kPi / 180.0, b = m_pitch * kPi / 180.0;
    const double x1 = v.x * std::cos(a) + v.z * std::sin(a);
    const double z1 = -v.x * std::sin(a) + v.z * std::cos(a);
    const double y2 = v.y * std::cos(b) + z1 * std::sin(b);
    const QRectF area = plotArea();
    // One scale for both directions keeps the shape while turning. The floor's diagonal is about
    // 2.83 units, so dividing by 3.2 keeps it within the width at any yaw. A 760 by 600 widget
    // leaves an area of 620 by 490 and a scale of about 153 pixels per unit.
    const double scale = std::min(area.width(), area.height()) / 3.2;
    // Screen y grows downward, hence the minus.
    return {area.center().x() + x1 * scale, area.center().y() - y2 * scale};
}

QPointF Plot3DWidget::valuePosition(int subset, int point) const
{
    // For a bar this is the middle of the end away from zero. Whether the value is drawn is left
    // to the caller to check.
    return project(model(subset, point, m_desc.surface.zAt(subset, point)));
}

void Plot3DWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    drawTitles(p);
    drawFloor(p);
    if (m_desc.surface.type == 1) {
        drawFaces(p, surfaceFaces(), QPen(Qt::white, 0.8));
        drawSurfaceLines(p);
    } else {
        drawFaces(p, barFaces(), QPen(QColor(40, 40, 40), 0.5));
    }
    // Axes and labels over the data, so that none is hidden.
    drawValueAxis(p);
    drawTickLabels(p);
    drawAxisTitles(p);
}

bool Plot3DWidget::drawn(int subset, int point) const
{
    const Chart3D& s = m_desc.surface;
    // Flags lie subset after subset: with 10 points each, subset 2, point 3 is entry 23. Both
    // indices must be inside the grid.
    return s.zDrawn[static_cast<size_t>(subset) * s.points + point];
}

QColor Plot3DWidget::surfaceColor() const
{
    const Chart3D& s = m_desc.surface;
    return s.subsetColors.empty() ? QColor(Qt::red) : ChartColor(s.subsetColors[0]);
}

double Plot3DWidget::nearEdgeX() const
{
    // Compares the middles of the two opposite edges, so the labels change sides as the chart
    // turns. At the initial yaw of 35 the positive x edge is nearer.
    return depth({1, kFloorY, 0}) > depth({-1, kFloorY, 0}) ? kTickEdge : -kTickEdge;
}

double Plot3DWidget::nearEdgeZ() const
{
    return depth({0, kFloorY, 1}) > depth({0, kFloorY, -1}) ? kTickEdge : -kTickEdge;
}

void Plot3DWidget::drawTitles(QPainter& p) const
{
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSize(11);
    p.setFont(titleFont);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 6, width(), 22), Qt::AlignCenter, ToQ(m_desc.title));
    p.setFont(smallFont());
    p.drawText(QRectF(0, 28, width(), 18), Qt::AlignCenter, ToQ(m_desc.subtitle));
}

QFont Plot3DWidget::smallFont() const
{
    QFont small = font();
    small.setPointSize(8);
    return small;
}

// Floor (grey), with grid lines along the points and subsets.
void Plot3DWidget::drawFloor(QPainter& p) const
{
    const Chart3D& s = m_desc.surface;
    // The corners go round the edge in order, or the polygon would cross itself.
    const QPolygonF floor{project({-1, kFloorY, -1}), project({1, kFloorY, -1}), project({1, kFloorY, 1}),
                          project({-1, kFloorY, 1})};
    p.setPen(QPen(kAxisColor, 1));
    p.setBrush(QColor(228, 228, 228));
    p.drawPolygon(floor);
    p.setPen(QPen(QColor(200, 200, 200), 0.8));
    for (int i = 0; i < s.points; ++i) {
        // Taking positions from along() puts each line directly beneath its row of values, for
        // surfaces and bars alike.
        const double x = along(i, s.points);
        p.drawLine(project({x, kFloorY, -1}), project({x, kFloorY, 1}));
    }
    for (int k = 0; k < s.subsets; ++k) {
        const double z = along(k, s.subsets);
        p.drawLine(project({-1, kFloorY, z}), project({1, kFloorY, z}));
    }
}

// One face per cell whose four corners have values; higher cells are a
// deeper shade of the surface's colour.
std::vector<Plot3DWidget::Face> Plot3DWidget::surfaceFaces() const
{
    const Chart3D& s = m_desc.surface;
    const QColor base = surfaceColor();
    std::vector<Face> faces;
    for (int k = 0; k + 1 < s.subsets; ++k)
        for (int i = 0; i + 1 < s.points; ++i) {
            // One missing value leaves out up to four cells, the ones that share it as a corner.
            if (!drawn(k, i) || !drawn(k + 1, i) || !drawn(k, i + 1) || !drawn(k + 1, i + 1))
                continue;
            const Vec3 v[4] = {model(k, i, s.zAt(k, i)), model(k, i + 1, s.zAt(k, i + 1)),
                               model(k + 1, i + 1, s.zAt(k + 1, i + 1)), model(k + 1, i, s.zAt(k + 1, i))};
            QPolygonF poly;
            double dsum = 0, height = 0;
            for (const Vec3& x : v) {
                poly << project(x);
                dsum += depth(x);
                height += x.y;
            }
            // Turns the mean height from -0.8..0.8 back into 0..1. A mean of 0.4 gives 0.75, and
            // so a saturation of 0.8125.
            const double t = std::clamp((height / 4 / 0.8 + 1) / 2, 0.0, 1.0);
            faces.push_back({poly, dsum / 4, QColor::fromHsvF(base.hsvHueF(), 0.25 + 0.75 * t, 1.0)});
        }
    return faces;
}

// Five faces per bar (top and sides), each bar standing on zero.
std::vector<Plot3DWidget::Face> Plot3DWidget::barFaces() const
{
    const Chart3D& s = m_desc.surface;
    std::vector<Face> faces;
    // A cell is 2/n wide and a bar takes 70 percent of it: with four points, 0.35 of 0.5. The max
    // guards the division when the grid is empty.
    const double halfX = 0.7 / std::max(1, s.points);
    const double halfZ = 0.7 / std::max(1, s.subsets);
    // Only the height is used here, so the indices do not matter.
    const double zeroY = model(0, 0, std::clamp(0.0, m_zMin, m_zMax)).y;
    for (int k = 0; k < s.subsets; ++k)
        for (int i = 0; i < s.points; ++i) {
            if (!drawn(k, i))
                continue;
            const Vec3 c = model(k, i, s.zAt(k, i));
            const QColor col = k < static_cast<int>(s.subsetColors.size()) ? ChartColor(s.subsetColors[k]) : QColor(Qt::blue);
            // A negative value hangs below zero: with a range of -5 to 5, the value -5 spans -0.8
            // to 0.
            const double y0 = std::min(zeroY, c.y), y1 = std::max(zeroY, c.y);
            const double x0 = c.x - halfX, x1 = c.x + halfX, z0 = c.z - halfZ, z1 = c.z + halfZ;
            auto quad = [&](Vec3 a, Vec3 b, Vec3 cc, Vec3 dd, QColor shade) {
                QPolygonF poly{project(a), project(b), project(cc), project(dd)};
                faces.push_back({poly, (depth(a) + depth(b) + depth(cc) + depth(dd)) / 4, shade});
            };
            // The three shades tell the sides apart. For a negative bar this top face lies at the
            // height of zero.
            quad({x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, col.lighter(120));
            quad({x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, col);
            quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, col);
            quad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, col.darker(130));
            quad({x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}, col.darker(130));
        }
    return faces;
}

// Far faces first, so that near ones cover them.
void Plot3DWidget::drawFaces(QPainter& p, std::vector<Face> faces, const QPen& edge) const
{
    // The faces came by value, so sorting reorders only this copy.
    std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.depth < b.depth; });
    p.setPen(edge);
    for (const Face& f : faces) {
        p.setBrush(f.color);
        p.drawPolygon(f.poly);
    }
}

// Lines for grids too thin for faces (one subset or one point).
void Plot3DWidget::drawSurfaceLines(QPainter& p) const
{
    const Chart3D& s = m_desc.surface;
    if (s.subsets >= 2 && s.points >= 2)
        return;
    p.setPen(QPen(surfaceColor(), 2));
    // With a single subset this loop draws everything and the next one nothing; with a single
    // point it is the other way round. A missing value leaves a gap, since both ends must be
    // drawn.
    for (int k = 0; k < s.subsets; ++k)
        for (int i = 0; i + 1 < s.points; ++i)
            if (drawn(k, i) && drawn(k, i + 1))
                p.drawLine(valuePosition(k, i), valuePosition(k, i + 1));
    for (int i = 0; i < s.points; ++i)
        for (int k = 0; k + 1 < s.subsets; ++k)
            if (drawn(k, i) && drawn(k + 1, i))
                p.drawLine(valuePosition(k, i), valuePosition(k + 1, i));
}

// The value axis up the far back corner, with five ticks.
void Plot3DWidget::drawValueAxis(QPainter& p) const
{
    const Vec3 farCorner = depth({-1, 0, -1}) < depth({1, 0, -1}) ? Vec3{-1, 0, -1} : Vec3{1, 0, -1};
    p.setPen(QPen(kAxisColor, 1.2));
    p.drawLine(project({farCorner.x, kFloorY, farCorner.z}), project({farCorner.x, -kFloorY, farCorner.z}));
    p.setPen(Qt::black);
    p.setFont(smallFont());
    for (int t = 0; t <= 4; ++t) {
        const double v = m_zMin + (m_zMax - m_zMin) * t / 4.0;
        // Ticks climb from the floor in steps of 0.4, matching the heights model() gives the same
        // values. A range of 0 to 10 is labelled 0, 2.5, 5, 7.5 and 10.
        const QPointF at = project({farCorner.x, kFloorY - 2 * kFloorY * t / 4.0, farCorner.z});
        p.drawLine(at, at + QPointF(-5, 0));
        p.drawText(QRectF(at.x() - 66, at.y() - 8, 58, 16), Qt::AlignRight | Qt::AlignVCenter, number(v));
    }
}

// Points along the near x edge, subsets along the near z edge; at most
// about eight labels on each.
void Plot3DWidget::drawTickLabels(QPainter& p) const
{
    const Chart3D& s = m_desc.surface;
    const double edgeX = nearEdgeX(), edgeZ = nearEdgeZ();
    p.setPen(Qt::black);
    p.setFont(smallFont());
    // Bars are labelled with their texts, surfaces with numbers. A list shorter than the grid
    // leaves the remaining labels empty.
    auto label = [&s](const std::vector<std::string>& texts, const std::vector<double>& values, int at) {
        if (s.type == 2)
            return at < static_cast<int>(texts.size()) ? ToQ(texts[at]) : QString();
        return at < static_cast<int>(values.size()) ? number(values[at]) : QString();
    };
    // With 40 points the step is 5. Below eight the division gives 0, and the max keeps the loops
    // advancing.
    const int pointStep = std::max(1, s.points / 8), subsetStep = std::max(1, s.subsets / 8);
    for (int i = 0; i < s.points; i += pointStep) {
        const QPointF at = project({along(i, s.points), kFloorY, edgeZ});
        p.drawText(QRectF(at.x() - 40, at.y() - 8, 80, 16), Qt::AlignCenter, label(s.pointLabels, s.pointValues, i));
    }
    for (int k = 0; k < s.subsets; k += subsetStep) {
        const QPointF at = project({edgeX, kFloorY, along(k, s.subsets)});
        p.drawText(QRectF(at.x() - 40, at.y() - 8, 80, 16), Qt::AlignCenter, label(s.subsetLabels, s.subsetValues, k));
    }
}

void Plot3DWidget::drawAxisTitles(QPainter& p) const
{
    const Chart3D& s = m_desc.surface;
    QFont axisFont = font();
    axisFont.setBold(true);
    axisFont.setPointSize(9);
    p.setFont(axisFont);
    // The factor moves the title further out than the tick labels on the same edge, to about 1.44
    // against 1.15.
    const QPointF pointTitle = project({0, kFloorY, nearEdgeZ() * 1.25});
    p.drawText(QRectF(pointTitle.x() - 120, pointTitle.y() - 2, 240, 18), Qt::AlignCenter, ToQ(s.pointAxisLabel));
    const QPointF subsetTitle = project({nearEdgeX() * 1.3, kFloorY, 0});
    p.drawText(QRectF(subsetTitle.x() - 120, subsetTitle.y() - 2, 240, 18), Qt::AlignCenter, ToQ(s.subsetAxisLabel));
    // The value axis title runs up the left side, clear of the surface.
    p.save();
    p.translate(14, height() / 2.0);
    p.rotate(-90);
    // In the turned coordinates the widget's height is the width available to the text.
    p.drawText(QRectF(-height() / 2.0, -8, height(), 18), Qt::AlignCenter, ToQ(s.valueAxisLabel));
    p.restore();
}

void Plot3DWidget::mousePressEvent(QMouseEvent* e)
{
    m_pressPos = e->position().toPoint();
    // A drag is measured from the angles at the press, not from the last move, so small steps do
    // not add up rounding errors.
    m_pressYaw = m_yaw;
    m_pressPitch = m_pitch;
    m_dragging = false;
}

void Plot3DWidget::mouseMoveEvent(QMouseEvent* e)
{
    if (!(e->buttons() & Qt::LeftButton))
        return;
    const QPoint d = e->position().toPoint() - m_pressPos;
    // Less than 4 pixels of movement still counts as a click. Once past that, the drag goes on
    // even if the mouse returns to its start.
    if (!m_dragging && d.manhattanLength() < 4)
        return;
    m_dragging = true;
    // Moving 100 pixels right and 50 down turns 35 and 25 degrees into 85 and 40.
    setRotation(m_pressYaw + d.x() * 0.5, m_pressPitch + d.y() * 0.3);
}

void Plot3DWidget::mouseReleaseEvent(QMouseEvent* e)
{
    // The end of a drag must not also report a hit.
    if (m_dragging) {
        m_dragging = false;
        return;
    }
    const Chart3D& s = m_desc.surface;
    const QPointF at = e->position();
    int bestK = -1, bestI = -1;
    // Squared distances save the root. A value 6 pixels across and 8 down scores 100 and is within
    // reach of 144; one 10 by 10 away scores 200 and is not. On a tie the first one found stays.
    double best = 12.0 * 12.0;
    for (int k = 0; k < s.subsets; ++k)
        for (int i = 0; i < s.points; ++i) {
            if (!drawn(k, i))
                continue;
            const QPointF d = valuePosition(k, i) - at;
            const double d2 = d.x() * d.x() + d.y() * d.y();
            if (d2 < best)
                best = d2, bestK = k, bestI = i;
        }
    // A click with no value in reach emits nothing.
    if (bestK >= 0)
        emit hit({ChartHit::Value, bestK, bestI});
}
