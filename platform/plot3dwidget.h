#ifndef PLATFORM_PLOT3DWIDGET_H
#define PLATFORM_PLOT3DWIDGET_H

// Draws a Chart3D with QPainter: subsets along the depth axis, points across,
// values upward; type 1 as a shaded surface, type 2 as bars. A parallel
// projection of our own (no OpenGL), so it also draws offscreen. Dragging
// with the mouse turns the chart; a click on a value reports a Value hit.

#include "platform/chartdata.h"

#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QWidget>

#include <vector>

class QPainter;
class QPen;

class Plot3DWidget : public QWidget {
    Q_OBJECT
public:
    Plot3DWidget(const ChartDescription& chart, QWidget* parent = nullptr);

    const ChartDescription& description() const { return m_desc; }
    // Angles in degrees: turn about the vertical axis, tilt toward the viewer.
    void setRotation(double yaw, double pitch);
    double yaw() const { return m_yaw; }
    double pitch() const { return m_pitch; }
    // Where the value of (subset, point) is drawn, in widget coordinates.
    QPointF valuePosition(int subset, int point) const;

    QSize sizeHint() const override { return {760, 600}; }
    QSize minimumSizeHint() const override { return {360, 300}; }

signals:
    void hit(const ChartHit& hit);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Vec3 {
        double x, y, z;
    };
    // Model space: x across the points, y up, z along the subsets; each in -1..1.
    Vec3 model(double subset, double point, double value) const;
    double along(double index, int count) const;
    QPointF project(const Vec3& v) const;
    double depth(const Vec3& v) const;
    QRectF plotArea() const;
    bool drawn(int subset, int point) const;
    QColor surfaceColor() const;
    QFont smallFont() const;
    // The x and z of the floor edges nearest the viewer, where tick labels go.
    double nearEdgeX() const;
    double nearEdgeZ() const;

    // Painting, in this order: later parts cover earlier ones.
    struct Face {
        QPolygonF poly;
        double depth; // larger = nearer the viewer
        QColor color;
    };
    void drawTitles(QPainter& p) const;
    void drawFloor(QPainter& p) const;
    std::vector<Face> surfaceFaces() const;
    std::vector<Face> barFaces() const;
    void drawFaces(QPainter& p, std::vector<Face> faces, const QPen& edge) const;
    void drawSurfaceLines(QPainter& p) const;
    void drawValueAxis(QPainter& p) const;
    void drawTickLabels(QPainter& p) const;
    void drawAxisTitles(QPainter& p) const;

    ChartDescription m_desc;
    double m_yaw = 35.0;
    double m_pitch = 25.0;
    double m_zMin = 0.0, m_zMax = 1.0;
    QPoint m_pressPos;
    bool m_dragging = false;
    double m_pressYaw = 0, m_pressPitch = 0;
};

#endif
