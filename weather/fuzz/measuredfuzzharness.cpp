/*
 * Runs one input through two breakpoint conversions and two creation grids, daily before hourly.
 * Each check returns an empty string when it holds, and the first that returns text ends the run
 * with that text. Conversions and the hourly grid share the step that writes storms out and reads
 * them back.
 */
#include "weather/fuzz/measuredfuzzharness.h"

#include "platform/griddesign.h"
#include "weather/brkfromgrid.h"
#include "weather/brkfrommet.h"
#include "weather/measuredgrids.h"
#include "weather/metcreate.h"
#include "weather/metfile.h"

#include <cctype>

namespace weatherfuzz {

namespace {

bool NamesFileAndLine(const std::string& error, const std::string& name)
{
    // With the name "in.met", "in.met:7: bad" passes, while "in.met:: bad" fails for want of a
    // digit.
    const std::string head = name + ":";
    if (error.rfind(head, 0) != 0)
        return false;
    std::size_t i = head.size();
    const std::size_t digits = i;
    // The cast keeps bytes above 127 from reaching isdigit as negative values, which is undefined.
    while (i < error.size() && std::isdigit(static_cast<unsigned char>(error[i])))
        ++i;
    // The index never passes the end of the text, so compare cannot throw; a text that ends after
    // the digits just compares unequal.
    return i > digits && error.compare(i, 2, ": ") == 0;
}

std::string ReadsBack(const std::vector<BrkPointStorms>& storms, BrkLayout layout)
{
    std::vector<BrkPointStorms> again;
    const BrkReadResult r = ReadBrkText(BuildBrkText(BrkHeaderLines(layout), layout, storms), "made.brk", again);
    // Only the number of storms is compared, not their contents. An empty list must also read
    // back, as a file of header lines alone.
    if (!r.ok || again.size() != storms.size())
        return "the storms made do not read back: " + r.where;
    return {};
}

std::string CheckConversion(const BrkFromMetResult& r, const std::string& name, BrkLayout layout)
{
    if (r.status == BrkFromMetStatus::Malformed && !NamesFileAndLine(r.error, name))
        return "a refusal without file and line: " + r.error;
    // Reached for every status, so storms returned beside a well-formed refusal must read back
    // too.
    return ReadsBack(r.storms, layout);
}

// The dialogs' grids, with room for the rows an input can hold.
GridDesign Fitted(GridDesign design)
{
    design.maxRows = 10000;
    return design;
}

std::string CheckCreatedFile(const std::string& text, MetKind kind)
{
    GridCore grid;
    ApplyGridDesign(grid, Fitted(kind == MetKind::Daily ? CreatedDailyMetGridDesign() : CreatedHourlyMetGridDesign()));
    grid.pasteText(1, 1, text);
    const int rows = grid.dataRowCount();
    // Holds a reference, so the grid must outlive the cells made from it.
    struct Cells : MetGridCells {
        const GridCore& g;
        explicit Cells(const GridCore& core) : g(core) {}
        std::string Value(int col, int row) const override { return g.value(col, row); }
    } cells(grid);
    struct NoPaint : MetCellPainter {
        void SetTopRow(int) override {}
        void SetBackColour(int, int, uint32_t) override {}
    } paint;
    const MetGridCheckOptions options = CreatedMetCheckOptions();
    MetGridRecords checked;
    const bool passed = kind == MetKind::Daily ? CheckDailyGrid(cells, rows, paint, nullptr, options, &checked).ok
                                               : CheckHourlyGrid(cells, rows, paint, nullptr, options, &checked).ok;
    std::string file;
    int undated = 0;
    const bool made = passed && rows > 0 && BuildCreatedMetText(kind, cells, rows, "a note\nof two lines", file, undated);
    // Both ways of building must agree on success, text and undated count, so a refusal has to
    // match as well.
    if (passed && rows > 0) {
        // The dialog writes the rows its check read: they must make the same file.
        std::string fromChecked;
        int undatedChecked = 0;
        if (BuildCreatedMetText(kind, checked, "a note\nof two lines", fromChecked, undatedChecked) != made ||
            fromChecked != file || undatedChecked != undated)
            return "the checked rows make another file than the grid";
    }
    // An empty grid, a failed check or a refused build leaves no file to read, which counts as a
    // pass.
    if (!made)
        return {};
    MetFileData data;
    const MetReadResult read = ReadMetText(file, "made", kind, data);
    if (!read.ok)
        return "a created file does not read back: " + read.error;
    if (data.RecordCount() != rows)
        return "a created file lost rows";

    if (kind == MetKind::Hourly) {
        // The same rows as a rain grid (date, hour, rain).
        GridCore rain;
        ApplyGridDesign(rain, Fitted(HourlyRainGridDesign()));
        // Rain is column 9 of the created grid but column 3 here. Both grids are fitted to the
        // same row limit, so the same row numbers hold in each.
        for (int row = 1; row <= rows; ++row)
            rain.setRowValues(row, {grid.value(1, row), grid.value(2, row), grid.value(9, row)});
        const Cells rainCells(rain);
        // Rows count from 1, so 0 means that no row lacks its date.
        if (CheckHourlyRainGrid(rainCells, rows, paint, nullptr).ok && FirstUndatedRainRow(rainCells, rows) == 0)
            return ReadsBack(HourlyRainGridStorms(rainCells, rows), BrkLayout::FromGrid);
    }
    return {};
}

} // namespace

std::string CheckMeasuredReaders(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Scales the first byte to a duration from 1 to 1440: 0 gives 1, 128 gives 723 and 255 gives
    // 1440. The byte stays part of the text, and an empty input takes 120.
    const int duration = size > 0 ? 1 + data[0] * 1439 / 255 : 120;
    std::string problem =
        CheckConversion(DailyMetRainStorms(text, "in.met", duration, 0.1f, 10.0f), "in.met", BrkLayout::FromDaily);
    if (problem.empty())
        problem = CheckConversion(HourlyMetRainStorms(text, "in.hmt"), "in.hmt", BrkLayout::FromHourly);
    if (problem.empty())
        problem = CheckCreatedFile(text, MetKind::Daily);
    if (problem.empty())
        problem = CheckCreatedFile(text, MetKind::Hourly);
    return problem;
}

} // namespace weatherfuzz
