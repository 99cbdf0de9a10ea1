#ifndef PLATFORM_CHARTDATA_H
#define PLATFORM_CHARTDATA_H

// A chart as plain data: what ChartWidget (2-D, Qt Charts) and Plot3DWidget
// (3-D, our own projection) draw. No Qt here, so the preparation of every
// chart kind is tested without a window.

#include <string>
#include <vector>

struct ChartRgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const ChartRgb&) const = default;
};

enum class ChartKind {
    XY,        // numeric (or calendar) x axis
    Category,  // x positions 0..n-1 named by xAxis.categories
    Surface3D, // subsets x points grid of z values (see Chart3D)
};

enum class SeriesStyle { Line, Markers, LineMarkers, Bars };

// How the y axes share the plot area.
enum class AxisLayout {
    Single,      // one axis on the left
    LeftRight,   // axis 0 left, axis 1 right, one plot area
    Stacked,     // one plot area per axis, stacked top to bottom by `fraction`
    Overlapping, // all axes on the left side of one plot area
};

struct ChartSeries {
    std::string label;
    ChartRgb color;
    SeriesStyle style = SeriesStyle::Line;
    int axis = 0; // index into ChartDescription::yAxes
    // One entry per point. Calendar x values are Julian day numbers
    // (a whole number = noon of that day). Category charts: x = category index.
    std::vector<double> x, y;
    std::vector<bool> drawn; // false: a missing value, not drawn (lines break there)
};

struct ChartValueAxis {
    std::string label;
    bool fixedMin = false, fixedMax = false;
    double min = 0, max = 0;
    double fraction = 1.0; // share of the height (Stacked)
};

struct ChartXAxis {
    std::string label;
    bool calendar = false;
    bool fixedRange = false;
    double min = 0, max = 0;
    std::vector<std::string> categories;
};

// A straight line drawn over the data (the 1:1 chart's guide lines).
struct ChartGuideLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool dashed = false;
    ChartRgb color;
};

// 3-D data: a grid of subsets (depth axis) by points (across), z upward.
struct Chart3D {
    int type = 1; // 1: numeric subsets and points, drawn as a surface; 2: labelled, drawn as bars
    int subsets = 0, points = 0;
    std::vector<double> subsetValues, pointValues;     // type 1
    std::vector<std::string> subsetLabels, pointLabels; // type 2
    std::vector<double> z;    // subsets * points, subset-major
    std::vector<bool> zDrawn; // false: no value (file too short)
    std::vector<ChartRgb> subsetColors;
    std::string subsetAxisLabel, pointAxisLabel, valueAxisLabel;
    double zAt(int s, int p) const { return z[static_cast<size_t>(s) * points + p]; }
};

struct ChartDescription {
    ChartKind kind = ChartKind::XY;
    int plotType = 1;
    std::string title, subtitle;
    ChartXAxis xAxis;
    AxisLayout layout = AxisLayout::Single;
    std::vector<ChartValueAxis> yAxes;
    std::vector<ChartSeries> series;
    std::vector<ChartGuideLine> guides;
    Chart3D surface;
};

// What a click hit: a subset (series), a point (category) or a data value.
struct ChartHit {
    enum Kind { None = 0, Subset = 1, Point = 2, Value = 4 };
    Kind kind = None;
    int subset = -1; // 0-based
    int point = -1;  // 0-based
};

#endif
