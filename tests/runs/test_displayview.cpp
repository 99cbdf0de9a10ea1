/*
 * Tests chart windows end to end: a request is built from column files in a temporary folder, a
 * CDisplayView is constructed from it, and the test then looks at the chart objects, the rendered
 * pixels or the message boxes. Request writes the columns, and the helpers below it fill in the
 * calendar, one-to-one and surface cases that several tests share. Boxes are answered by a
 * ScriptedPrompter, so an expected message is queued before the click or construction that raises
 * it. The count of open charts is shared by all views in the process, so tests compare it with a
 * value read at their start. Rendered images are also saved, to a folder of the caller's choice or
 * a temporary one.
 */
#include "runs/displayview.h"

#include "platform/chartwidget.h"
#include "platform/plot3dwidget.h"
#include "runs/plotcolumnfile.h"
#include "runs/plotfiledisplay.h"
#include "shared/dates.h"

#include "scripted_prompter.h"
#include "tempdir.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QMouseEvent>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScatterSeries>
#include <QValueAxis>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {
// Closing a window only posts its deletion, and no event loop runs in these tests to deliver it.
// Sending the DeferredDelete events with a null receiver destroys every object waiting for one, so
// a QPointer can be checked straight afterwards.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Column files in a fresh folder and a request naming them.
struct Request {
    TempDir dir;
    PlotRequest r;
    Request() = default;
    Request(int type, int points, bool is3D = false) { setup(type, points, is3D); }
    // Fills in only what all requests share. Titles, axis labels and the series counts are left to
    // the caller, and the columns are added afterwards with floats() or texts().
    void setup(int type, int points, bool is3D = false)
    {
        r.info.plotType = type;
        // dataColumn receives the number of values in each column, not a column index: the
        // calendar request passes 8 because each of its columns has eight values.
        r.info.dataColumn = points;
        r.info.is3D = is3D ? 1 : 0;
        r.dataDir = dir.path();
        r.subtitleName = "Field A";
        r.created = 0;
    }
    // The file name comes from the number of files added so far, so the first column is
    // PlotData0.pbn and the next PlotData1.pbn, whichever of floats() and texts() adds it. The
    // order of calls is therefore the order of the columns, x first in the 2-D requests. Returning
    // the request lets calls be chained.
    Request& floats(const std::string& label, const std::vector<float>& v)
    {
        const std::string name = "PlotData" + std::to_string(r.files.size()) + ".pbn";
        WritePlotColumnFloats(dir.file(name), v);
        r.files.push_back(name);
        r.columns.push_back(label);
        return *this;
    }
    Request& texts(const std::string& label, const std::vector<std::string>& v)
    {
        const std::string name = "PlotData" + std::to_string(r.files.size()) + ".pbn";
        WritePlotColumnTexts(dir.file(name), v);
        r.files.push_back(name);
        r.columns.push_back(label);
        return *this;
    }
};

// Two series over day numbers counted from 1 January of startValue. 1992 is a leap year, so day
// 213 is 31 July, which is where the axis test expects the range to end. The third soil water
// value is the missing-value marker; Nitrate has no gap.
void calendarRequest(Request& q)
{
    q.setup(1, 8);
    q.floats("Day", {1, 32, 56, 91, 121, 152, 182, 213})
        .floats("Soil water", {0.30f, 0.28f, -999999.0f, 0.33f, 0.31f, 0.26f, 0.22f, 0.25f})
        .floats("Nitrate", {0.10f, 0.12f, 0.15f, 0.14f, 0.18f, 0.20f, 0.16f, 0.12f});
    // Must match the columns after x, here Soil water and Nitrate.
    q.r.info.seriesCount[0] = 2;
    q.r.info.startValue = 1992;
    q.r.info.calendarAxis = 1;
    SetPlotText(q.r.info.title, "Water and nitrate, top layer");
    SetPlotText(q.r.info.xLabel, "Date");
    SetPlotText(q.r.info.yLabel, "cm3/cm3");
}

// Observed values reach 8 and simulated ones 10. The two maxima differ so that a test can tell
// whether both axes were given the same range.
void oneToOneRequest(Request& q)
{
    q.setup(12, 6);
    q.floats("Data: ", {2, 3.5f, 5, 6, 8, 7}).floats("Grain yield", {2.4f, 3.1f, 5.5f, 6.8f, 7.5f, 10});
    q.r.info.seriesCount[0] = 1;
    SetPlotText(q.r.info.title, "Grain yield");
    SetPlotText(q.r.info.xLabel, "OBSERVED Grain yield");
    SetPlotText(q.r.info.yLabel, "SIMULATED Grain yield");
}

// Six years of eight depths, 48 rows, with depth running fastest. Depth goes 10, 20 and so on to
// 80, then is back at 10 on the ninth row; that return to the first value is what marks a new
// subset.
void surfaceRequest(Request& q)
{
    std::vector<float> x, y, z;
    for (int year = 0; year < 6; ++year)
        for (int depth = 0; depth < 8; ++depth) {
            x.push_back(1992 + year);
            y.push_back(10.0f * (depth + 1));
            z.push_back(0.2f + 0.02f * year + 0.1f * std::sin(depth * 0.7f + year * 0.5f));
        }
    q.setup(1, static_cast<int>(z.size()), true);
    q.floats("Year", x).floats("Depth (cm)", y).floats("Soil water (cm3/cm3)", z);
    // floats() has added a label for each of the three columns. Only the label of the plotted
    // value is kept, while files still names all three.
    q.r.columns = {"Soil water (cm3/cm3)"};
    SetPlotText(q.r.info.title, "NIVOR2 PLOT");
    SetPlotText(q.r.info.xLabel, "Year");
    SetPlotText(q.r.info.yLabel, "Depth (cm)");
    SetPlotText(q.r.info.caption, "Soil water (cm3/cm3)");
}

// Where the screenshots go: $NIVOR_CHART_RENDERS when set, else a temporary folder.
std::string renderPath(const TempDir& tmp, const std::string& name)
{
    const char* dir = std::getenv("NIVOR_CHART_RENDERS");
    // A variable that is set but empty counts as unset; otherwise the images would be written to
    // the root folder.
    if (dir && *dir) {
        std::filesystem::create_directories(dir);
        return std::string(dir) + "/" + name;
    }
    return tmp.file(name);
}

// Looks at every second pixel in both directions, about a quarter of the image, so limits in the
// tests are in samples, not pixels. The distance is the sum of the three channel differences:
// against pure red, (240, 10, 10) gives 15 + 10 + 10 = 35 and counts at the default tolerance of
// 40. The tolerance lets softened edges count too.
int countColour(const QImage& image, QColor c, int tolerance = 40)
{
    int n = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) < tolerance)
                ++n;
        }
    return n;
}
} // namespace

TEST(CDisplayView, ControlIdsCountOpenCharts)
{
    // Ids are 100 plus the number of 2-D charts already open, so the expected values are relative
    // to this count.
    const int base = CDisplayView::OpenChartCount();
    Request a;
    calendarRequest(a);
    auto* first = new CDisplayView(a.r, nullptr);
    auto* second = new CDisplayView(a.r, nullptr);
    EXPECT_EQ(first->ControlId(), 100 + base);
    EXPECT_EQ(second->ControlId(), 101 + base);
    QPointer<CDisplayView> closed = first;
    EXPECT_TRUE(first->OnCommand(CDisplayView::ID_PLOT_EXIT));
    flushDeletes();
    EXPECT_TRUE(closed.isNull());
    auto* third = new CDisplayView(a.r, nullptr);
    // With the first chart gone the count is back to base + 1, so the third gets the id the second
    // still holds. Ids follow the count and are not unique among open charts.
    EXPECT_EQ(third->ControlId(), 101 + base);
    // A 3-D chart takes 1001 and leaves the count alone, also when it closes.
    Request s;
    surfaceRequest(s);
    auto* surface = new CDisplayView(s.r, nullptr);
    EXPECT_EQ(surface->ControlId(), 1001);
    EXPECT_EQ(CDisplayView::OpenChartCount(), base + 2);
    delete surface;
    EXPECT_EQ(CDisplayView::OpenChartCount(), base + 2);
    delete second;
    delete third;
    EXPECT_EQ(CDisplayView::OpenChartCount(), base);
}

TEST(CDisplayView, CalendarLineChartSeriesAndAxes)
{
    Request q;
    calendarRequest(q);
    CDisplayView view(q.r, nullptr);
    ASSERT_NE(view.Chart2D(), nullptr);
    ASSERT_EQ(view.Chart2D()->charts().size(), 1);
    QChart* chart = view.Chart2D()->charts()[0];
    EXPECT_TRUE(chart->title().contains("Water and nitrate, top layer"));
    EXPECT_TRUE(chart->title().contains("Field A&nbsp; ("));
    const auto dateAxes = chart->axes(Qt::Horizontal);
    ASSERT_EQ(dateAxes.size(), 1);
    auto* dates = qobject_cast<QDateTimeAxis*>(dateAxes[0]);
    ASSERT_NE(dates, nullptr);
    EXPECT_EQ(dates->min().date(), QDate(1992, 1, 1));
    EXPECT_EQ(dates->max().date(), QDate(1992, 7, 31));
    // The missing value splits "Soil water" into two lines, one legend entry.
    int lines = 0, shownMarkers = 0;
    for (QAbstractSeries* s : chart->series())
        if (qobject_cast<QLineSeries*>(s) && s->name() == "Soil water")
            ++lines;
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(chart->axes(Qt::Vertical)[0]->titleText(), "cm3/cm3");

    TempDir tmp;
    const QImage image = view.RenderImage(QSize(900, 560));
    // The legend has a marker for each series, so the split line brings two. Visibility is
    // counted, not the number of markers, because the extra one is hidden.
    for (QLegendMarker* m : chart->legend()->markers())
        shownMarkers += m->isVisible() ? 1 : 0;
    EXPECT_EQ(shownMarkers, 2);
    ASSERT_TRUE(image.save(QString::fromStdString(renderPath(tmp, "calendar-line.png"))));
    EXPECT_GT(countColour(image, Qt::red), 50);  // subset 0
    EXPECT_GT(countColour(image, Qt::blue), 50); // subset 1
}

TEST(CDisplayView, CalendarConversionStaysOnTheCalendar)
{
    // x values beyond the calendar (a day number cast to qint64 would overflow) land at its ends.
    ChartDescription d;
    d.xAxis.calendar = true;
    const double first = ChartWidget::toChartX(d, kMinJulianDay), last = ChartWidget::toChartX(d, kMaxJulianDay);
    EXPECT_EQ(ChartWidget::toChartX(d, 1.0e300), last);
    EXPECT_EQ(ChartWidget::toChartX(d, -1.0e300), first);
    // NaN compares false with both limits, so limiting the range does not catch it; it has to be
    // handled apart and gives 0.
    EXPECT_EQ(ChartWidget::toChartX(d, std::nan("")), 0.0);
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(last)).date().year(), 9999);
}

TEST(CDisplayView, OneToOneChartAxesAndGuideLines)
{
    Request q;
    oneToOneRequest(q);
    CDisplayView view(q.r, nullptr);
    ASSERT_NE(view.Chart2D(), nullptr);
    QChart* chart = view.Chart2D()->charts()[0];
    auto* x = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal)[0]);
    auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical)[0]);
    ASSERT_TRUE(x && y);
    // The largest value on either axis is 10, and both axes end at 12, so the one-to-one line runs
    // at the same scale both ways.
    EXPECT_DOUBLE_EQ(x->max(), 12.0);
    EXPECT_DOUBLE_EQ(y->max(), 12.0);
    EXPECT_DOUBLE_EQ(x->min(), 0.0);
    int scatter = 0, guides = 0;
    for (QAbstractSeries* s : chart->series()) {
        scatter += qobject_cast<QScatterSeries*>(s) ? 1 : 0;
        guides += qobject_cast<QLineSeries*>(s) && !qobject_cast<QScatterSeries*>(s) ? 1 : 0;
    }
    EXPECT_EQ(scatter, 1);
    EXPECT_EQ(guides, 3);
    TempDir tmp;
    const QImage image = view.RenderImage(QSize(640, 600));
    ASSERT_TRUE(image.save(QString::fromStdString(renderPath(tmp, "one-to-one.png"))));
    EXPECT_GT(countColour(image, Qt::red), 20);
}

TEST(CDisplayView, StackedAndCategoryCharts)
{
    Request q(5, 3);
    q.floats("x", {1, 2, 3}).floats("a", {1, 2, 3}).floats("b", {3, 2, 1}).floats("c", {2, 2, 2});
    // One series in each of three groups. Type 5 draws a panel per group, hence three charts.
    q.r.info.seriesCount[0] = q.r.info.seriesCount[1] = q.r.info.seriesCount[2] = 1;
    CDisplayView stacked(q.r, nullptr);
    ASSERT_NE(stacked.Chart2D(), nullptr);
    EXPECT_EQ(stacked.Chart2D()->charts().size(), 3);

    Request c(7, 3);
    c.floats("Placeholder - Column Names", {0, 1, 2}).floats("UNUSED_BUT_CRASHES_IF_NULL", {4, 5, 6});
    c.r.info.seriesCount[0] = 1;
    c.r.hasPointLabels = true;
    // Two categories share the label 1993, so the click below is only right if the point is found
    // by position and not by its text.
    c.r.pointLabels = {"1992", "1993", "1993"};
    CDisplayView bars(c.r, nullptr);
    ASSERT_NE(bars.Chart2D(), nullptr);
    QChart* chart = bars.Chart2D()->charts()[0];
    auto* series = qobject_cast<QBarSeries*>(chart->series().value(0));
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->barSets().size(), 1);
    // A click on a bar reports its value, a click on a category label its point.
    const QImage shown = bars.RenderImage(QSize(640, 480));
    (void)shown;
    // Read after the render, because Qt Charts works out the plot area when it lays the chart out.
    const QRectF area = chart->plotArea();
    auto* view = bars.Chart2D()->findChild<QChartView*>();
    ASSERT_NE(view, nullptr);
    // Three categories each take a third of the width, so the middle of the last one, point 2,
    // lies at 5/6. Twelve units below the plot area is in the strip of labels. The point goes from
    // chart to scene to viewport coordinates, which are the ones a mouse event carries.
    const QPoint label = view->mapFromScene(chart->mapToScene(QPointF(area.left() + area.width() * 5 / 6, area.bottom() + 12)));
    EXPECT_EQ(bars.Chart2D()->categoryAt(0, label), 2);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "You clicked point 2.  Point label is 1993.");
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(label), view->viewport()->mapToGlobal(QPointF(label)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &release);
    script.expectMessage(IDOK, "You clicked subset 0, point 2.  The data value is equal to 6.00");
    emit series->barSets()[0]->clicked(2);
    ASSERT_EQ(script.messages().size(), 2u);
    EXPECT_EQ(script.messages()[0].caption, "Point Drill Down");
    EXPECT_EQ(script.messages()[1].caption, "Table Drill Down");
    // The mask leaves only the icon bits, so the button bits of the style do not affect the
    // comparison.
    EXPECT_EQ(script.messages()[1].style & MB_ICONMASK, static_cast<unsigned>(MB_ICONINFORMATION));
}

TEST(CDisplayView, DrillDownBoxes)
{
    Request q;
    calendarRequest(q);
    CDisplayView view(q.r, nullptr);
    ScriptedPrompter script;
    script.expectMessage(IDOK).expectMessage(IDOK).expectMessage(IDOK);
    // A hit holds its kind, the subset and the point, with -1 for the part that does not apply.
    view.OnChartHit({ChartHit::Subset, 1, -1});
    view.OnChartHit({ChartHit::Point, -1, 3});
    view.OnChartHit({ChartHit::Value, 0, 3});
    ASSERT_EQ(script.messages().size(), 3u);
    EXPECT_EQ(script.messages()[0].text, "You clicked subset 1.  Subset label is Nitrate.");
    EXPECT_EQ(script.messages()[0].caption, "Subset Drill Down");
    // The request has no point labels, so the text ends with an empty one.
    EXPECT_EQ(script.messages()[1].text, "You clicked point 3.  Point label is .");
    EXPECT_EQ(script.messages()[1].caption, "Point Drill Down");
    // Point 3 lies after the missing value, yet gives 0.33, the fourth value of the column: points
    // are numbered by column row, not by place within a split line.
    EXPECT_EQ(script.messages()[2].text, "You clicked subset 0, point 3.  The data value is equal to 0.33");

    // The chart's own signals: a point of a line, a legend entry.
    QChart* chart = view.Chart2D()->charts()[0];
    QLineSeries* nitrate = nullptr;
    for (QAbstractSeries* a : chart->series())
        if (a->name() == "Nitrate")
            nitrate = qobject_cast<QLineSeries*>(a);
    ASSERT_NE(nitrate, nullptr);
    script.expectMessage(IDOK, "You clicked subset 1, point 4.  The data value is equal to 0.18");
    // Calendar x values are in milliseconds, so this click is one hour to the right of point 4. It
    // must still be reported as that point, because a real click seldom hits the exact position.
    emit nitrate->clicked(nitrate->at(4) + QPointF(3600000.0, 0.0));
    script.expectMessage(IDOK, "You clicked subset 1.  Subset label is Nitrate.");
    emit chart->legend()->markers(nitrate).at(0)->clicked();
    EXPECT_EQ(script.messages().size(), 5u);
}

TEST(CDisplayView, SurfaceChartRendersAndReportsClicks)
{
    Request q;
    surfaceRequest(q);
    CDisplayView view(q.r, nullptr);
    Plot3DWidget* w = view.Chart3D();
    ASSERT_NE(w, nullptr);
    // Each year is a subset and each depth a point within it.
    EXPECT_EQ(view.Description().surface.subsets, 6);
    EXPECT_EQ(view.Description().surface.points, 8);
    TempDir tmp;
    QImage image = view.RenderImage(QSize(800, 600));
    ASSERT_TRUE(image.save(QString::fromStdString(renderPath(tmp, "surface-3d.png"))));
    // The wide tolerance takes in the darker and lighter shades of the surface: (200, 30, 30)
    // differs by 115 and still counts.
    EXPECT_GT(countColour(image, QColor(255, 60, 60), 200), 200); // the red surface
    // Turning the chart changes the picture.
    const double yaw0 = w->yaw(), pitch0 = w->pitch();
    w->setRotation(120, 40);
    const QImage turned = view.RenderImage(QSize(800, 600));
    EXPECT_NE(image, turned);
    // Back to the first angles, so that the click below is made on the view as the window opens
    // it.
    w->setRotation(yaw0, pitch0);

    // A click on a value reports it; a drag turns the chart and reports nothing.
    auto send = [w](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    ScriptedPrompter script;
    script.expectMessage(IDOK, "You clicked subset 2, point 5.");
    // The position is asked for at the current rotation, so it must be taken after the last turn
    // and before the click.
    const QPointF at = w->valuePosition(2, 5);
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].caption, "Table Drill Down");
    const double yaw = w->yaw();
    send(QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(160, 110), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPointF(160, 110), Qt::NoButton);
    // The drag moved 60 pixels to the right, which gives 30 degrees, half a degree per pixel.
    EXPECT_DOUBLE_EQ(w->yaw(), yaw + 30.0);
    EXPECT_EQ(script.messages().size(), 1u);
}

TEST(CDisplayView, ThreeDWithoutACycleIsRefused)
{
    Request q(1, 3, true);
    // Depth runs 1, 2, 3 and never comes back to 1, so no second subset begins and there is no
    // surface to build.
    q.floats("x", {1, 1, 1}).floats("Depth", {1, 2, 3}).floats("z", {1, 2, 3});
    SetPlotText(q.r.info.yLabel, "Depth");
    const int base = CDisplayView::OpenChartCount();
    ScriptedPrompter script;
    script.expectMessage(IDOK, "never return to their first value");
    CDisplayView view(q.r, nullptr);
    EXPECT_FALSE(view.HasChart());
    // A refused chart takes no id and is not counted, so the ids of later charts are unaffected.
    EXPECT_EQ(view.ControlId(), 0);
    EXPECT_EQ(CDisplayView::OpenChartCount(), base);
}

TEST(CDisplayView, CloseThisAndCloseAllInMdiFrames)
{
    Request q;
    calendarRequest(q);
    QMdiArea area;
    // The pointers turn null when a frame is destroyed, which is how the test sees which ones
    // closed.
    QList<QPointer<QMdiSubWindow>> frames;
    for (int i = 0; i < 3; ++i) {
        auto* view = new CDisplayView(q.r, nullptr);
        frames << area.addSubWindow(view);
    }
    qobject_cast<CDisplayView*>(frames[0]->widget())->OnCommand(CDisplayView::ID_PLOT_EXIT);
    flushDeletes();
    EXPECT_TRUE(frames[0].isNull());
    EXPECT_FALSE(frames[1].isNull());
    // Sent to the second view, but it must take the third frame with it, unlike ID_PLOT_EXIT
    // above, which closed just its own.
    qobject_cast<CDisplayView*>(frames[1]->widget())->OnCommand(CDisplayView::ID_PLOT_CLOSE_ALL);
    flushDeletes();
    EXPECT_TRUE(frames[1].isNull());
    EXPECT_TRUE(frames[2].isNull());
}

TEST(CDisplayView, PrintsToPdf)
{
    Request q;
    oneToOneRequest(q);
    CDisplayView view(q.r, nullptr);
    TempDir tmp;
    ASSERT_TRUE(view.SaveAsPdf(tmp.file("chart.pdf")));
    // A PDF file begins with these five bytes, so this shows that a document was written, not what
    // is drawn on it.
    EXPECT_EQ(tmp.read("chart.pdf").substr(0, 5), "%PDF-");
}

TEST(CDisplayView, EveryPlotTypeBuildsAndDraws)
{
    struct Case {
        int type;
        // The series in each of the three groups, copied to seriesCount; their sum is the number
        // of value columns written after x.
        int c1, c2, c3;
        int panels;
        const char* file;
    };
    // Type 12 is absent because the one-to-one test covers it. Types 3 and 5 expect a panel for
    // each group in use, while the others keep their groups in one chart.
    const std::vector<Case> cases = {
        {1, 2, 0, 0, 1, "type01.png"}, {2, 1, 1, 0, 1, "type02.png"}, {3, 1, 2, 0, 2, "type03.png"},
        {4, 1, 1, 0, 1, "type04.png"}, {5, 1, 1, 1, 3, "type05.png"}, {6, 1, 1, 1, 1, "type06.png"},
        {7, 2, 1, 0, 1, "type07.png"}, {8, 2, 0, 0, 1, "type08.png"}, {9, 1, 0, 0, 1, "type09.png"},
        {10, 1, 0, 0, 1, "type10.png"}, {11, 2, 0, 0, 1, "type11.png"}, {13, 1, 0, 0, 1, "type13.png"},
    };
    TempDir tmp;
    for (const Case& k : cases) {
        Request q(k.type, 6);
        if (k.type == 10)
            q.texts("Layer", {"0-10", "0-10", "10-30", "10-30", "30-60", "60-90"});
        else if (k.type == 11)
            q.texts("Date", {"5-1-1992", "5-8-1992", "5-15-1992", "5-22-1992", "5-29-1992", "6-5-1992"});
        else
            q.floats("x", {1, 2, 3, 4, 5, 6});
        const int subsets = k.c1 + k.c2 + k.c3;
        for (int s = 0; s < subsets; ++s) {
            std::vector<float> v;
            // Gives each series its own shape. Series 0 climbs from 10 to 20 in steps of 2; series
            // 1 at i = 2 is 20 - 3 + 4 = 21, the value that type 11 then replaces.
            for (int i = 0; i < 6; ++i)
                v.push_back(static_cast<float>((s + 1) * 10 + i * (s % 2 ? -1.5 : 2) + s * i * i));
            if (k.type == 11 && s == 1)
                v[2] = -99.0f;
            q.floats("Series " + std::to_string(s + 1), v);
        }
        q.r.info.seriesCount[0] = k.c1;
        q.r.info.seriesCount[1] = k.c2;
        q.r.info.seriesCount[2] = k.c3;
        q.r.hasPointLabels = k.type == 7 || k.type == 8;
        // Set for all types, but hasPointLabels is true just for 7 and 8.
        q.r.pointLabels = {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
        SetPlotText(q.r.info.title, "Plot type " + std::to_string(k.type));
        SetPlotText(q.r.info.xLabel, "X label");
        SetPlotText(q.r.info.yLabel, "Y label");
        SetPlotText(q.r.info.y2Label, "Y2 label");
        SetPlotText(q.r.info.y3Label, "Y3 label");
        CDisplayView view(q.r, nullptr);
        ASSERT_NE(view.Chart2D(), nullptr) << "type " << k.type;
        EXPECT_EQ(view.Chart2D()->charts().size(), k.panels) << "type " << k.type;
        const QImage image = view.RenderImage(QSize(720, 480));
        ASSERT_TRUE(image.save(QString::fromStdString(renderPath(tmp, k.file))));
        // The two counts are added, so a type that draws little or no red can pass on its black
        // parts. Black has a tight tolerance to keep greys out.
        EXPECT_GT(countColour(image, Qt::red) + countColour(image, Qt::black, 10), 20) << "type " << k.type;
    }

    // The labelled 3-D kind draws bars in alternating blues.
    Request b(2, 6, true);
    b.texts("Crop", {"maize", "maize", "maize", "wheat", "wheat", "wheat"})
        .texts("Month", {"May", "Jun", "Jul", "May", "Jun", "Jul"})
        .floats("Yield", {1, 3, 5, 2, 4, 6});
    // As for the surface, only the label of the value column stays, after the two text columns
    // that place the bars.
    b.r.columns = {"Yield"};
    SetPlotText(b.r.info.title, "Yield by crop");
    SetPlotText(b.r.info.caption, "Yield (t/ha)");
    CDisplayView bars(b.r, nullptr);
    ASSERT_NE(bars.Chart3D(), nullptr);
    const QImage image = bars.RenderImage(QSize(720, 520));
    ASSERT_TRUE(image.save(QString::fromStdString(renderPath(tmp, "bars-3d.png"))));
    // The two blues differ by 13 + 94 + 3 = 110, beyond the tolerance of 60, so bars of one pure
    // shade do not count for the other.
    EXPECT_GT(countColour(image, QColor(11, 75, 214), 60), 50);
    EXPECT_GT(countColour(image, QColor(24, 169, 217), 60), 50);
}
