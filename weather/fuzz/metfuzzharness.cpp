#include "weather/fuzz/metfuzzharness.h"

#include "shared/checkednumbers.h"
#include "shared/convert.h"
#include "shared/dates.h"
#include "weather/metfile.h"
#include "platform/griddesign.h"
#include "weather/editorgrids.h"
#include "weather/metgridcells.h"
#include "weather/metgridrows.h"
#include "weather/metrecordsview.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace weatherfuzz {
namespace {

bool NamesFileAndLine(const std::string& error, const std::string& name)
{
    if (error.rfind(name + ":", 0) != 0)
        return false;
    std::size_t i = name.size() + 1, digits = 0;
    while (i < error.size() && error[i] >= '0' && error[i] <= '9') {
        ++i;
        ++digits;
    }
    return digits > 0 && error.compare(i, 2, ": ") == 0;
}

template <class Record>
std::string CheckRecords(const std::vector<Record>& records)
{
    if (records.empty())
        return "a successful read without records";
    for (const Record& r : records) {
        if (!IsYearInRange(r.year))
            return "a year outside 1-9999 after a successful read";
        const int length = r.year % 4 == 0 ? 366 : 365;
        if (r.day < 1 || r.day > length)
            return "a day outside its year after a successful read";
    }
    return {};
}

std::string Write(const MetFileData& data)
{
    const MetRecord1 r1 = Record1FromData(data, data.record1.flag);
    return data.kind == MetKind::Daily ? BuildDailyMetText(nullptr, r1, data.daily)
                                       : BuildHourlyMetText(nullptr, r1, data.hourly);
}

// The editor's save over the file it opened: the records shown in the
// editor's grid, read by its check and written. With `touched`, every row
// was changed to what it showed (the check then reads it from its cells).
std::string SaveAsEditor(const std::string& previous, const MetFileData& data, bool touched)
{
    const bool daily = data.kind == MetKind::Daily;
    const int rows = data.RecordCount();
    GridCore grid;
    ApplyGridDesign(grid, daily ? DailyMetGridDesign(rows) : HourlyMetGridDesign(rows));
    const MetRecordsView view(std::make_shared<const MetFileData>(data));
    view.Show(grid);
    if (touched)
        for (int r = 1; r <= rows; ++r)
            grid.setValue(1, r, grid.value(1, r));
    struct NoPaint : MetCellPainter {
        void SetTopRow(int) override {}
        void SetBackColour(int, int, uint32_t) override {}
    } paint;
    const SpreadsheetCells cells(grid, &view);
    MetGridRecords checked;
    if (daily)
        CheckDailyGrid(cells, rows, paint, nullptr, {}, &checked);
    else
        CheckHourlyGrid(cells, rows, paint, nullptr, {}, &checked);
    const MetRecord1 r1 = Record1FromData(data, data.record1.flag == 1 ? 1 : 0);
    return daily ? BuildDailyMetText(&previous, r1, checked.daily) : BuildHourlyMetText(&previous, r1, checked.hourly);
}

// A row read as the editor's save reads it, from views of the grid's own
// text, must give the record the cells give one by one.
template <class Record>
std::string SameThroughViews(const std::vector<std::string>& row, bool (*fromRow)(const MetRowCell&, Record&),
                             bool (*fromCells)(const std::vector<std::string_view>&, Record&))
{
    Record a, b;
    const bool da = fromRow([&](int col) { return row[static_cast<std::size_t>(col - 1)]; }, a);
    const std::vector<std::string_view> cells(row.begin(), row.end());
    const bool db = fromCells(cells, b);
    if (da != db || (da && std::memcmp(&a, &b, sizeof a) != 0))
        return "a row read from its views differs";
    return {};
}

std::string SameThroughViews(const MetFileData& data)
{
    for (const DailyMetRecord& d : data.daily)
        if (std::string problem = SameThroughViews(DailyRowTexts(d), DailyRecordFromRow, DailyRecordFromCells);
            !problem.empty())
            return problem;
    for (const HourlyMetRecord& h : data.hourly)
        if (std::string problem = SameThroughViews(HourlyRowTexts(h), HourlyRecordFromRow, HourlyRecordFromCells);
            !problem.empty())
            return problem;
    return {};
}

// A real as the editor writes it and the reader reads it back: as read,
// unless it is no number the grid can show ("%.8G" read back).
float AsWritten(float v)
{
    if (std::isfinite(v))
        return v;
    float back = 0;
    return ParseFloat(FormatMetReal(StrToFloatNoCheck(FloatToStr(v))), back) == NumberStatus::Ok ? back : v;
}

bool SameReal(float a, float b) { return a == b || (a != a && b != b); }

std::string SameRecords(const MetFileData& a, const MetFileData& b)
{
    if (a.RecordCount() != b.RecordCount())
        return "another number of records";
    for (std::size_t i = 0; i < a.daily.size(); ++i) {
        const DailyMetRecord &x = a.daily[i], &y = b.daily[i];
        if (x.day != y.day || x.year != y.year)
            return "another date";
        const float xs[] = {x.tempMin, x.tempMax, x.windRun, x.radiation, x.panEvap, x.humidity, x.par, x.rain};
        const float ys[] = {y.tempMin, y.tempMax, y.windRun, y.radiation, y.panEvap, y.humidity, y.par, y.rain};
        for (int k = 0; k < kDailyRealCount; ++k)
            if (!SameReal(AsWritten(xs[k]), ys[k]))
                return "another value";
    }
    for (std::size_t i = 0; i < a.hourly.size(); ++i) {
        const HourlyMetRecord &x = a.hourly[i], &y = b.hourly[i];
        if (x.day != y.day || x.year != y.year || x.hour != y.hour)
            return "another date or hour";
        const float xs[] = {x.airTemp, x.wind, x.radiation, x.panEvap, x.humidity, x.par, x.rain};
        const float ys[] = {y.airTemp, y.wind, y.radiation, y.panEvap, y.humidity, y.par, y.rain};
        for (int k = 0; k < kHourlyRealCount; ++k)
            if (!SameReal(AsWritten(xs[k]), ys[k]))
                return "another value";
    }
    return {};
}

// Read in runs of a few lines side by side, a text gives what one reading
// from the top gives: records, refusal, notice.
std::string SameInRuns(const std::string& text, const std::string& name, MetKind kind, const MetReadResult& whole,
                       const MetFileData& data)
{
    for (const std::size_t linesPerRun : {std::size_t(1), std::size_t(3)}) {
        MetFileData runs;
        const MetReadResult r = ReadMetText(text, name, kind, runs, linesPerRun);
        if (r.ok != whole.ok || r.error != whole.error || r.notice != whole.notice)
            return "read in runs, another result: " + r.error + r.notice;
        const auto bytes = [](const auto& v) {
            return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(v[0]));
        };
        if (whole.ok && (bytes(runs.daily) != bytes(data.daily) || bytes(runs.hourly) != bytes(data.hourly)))
            return "read in runs, other records";
    }
    return {};
}

std::string CheckKind(const std::string& text, MetKind kind)
{
    const std::string name = kind == MetKind::Daily ? "fuzz.met" : "fuzz.hmt";
    MetFileData data;
    const MetReadResult r = ReadMetText(text, name, kind, data);
    if (const std::string runs = SameInRuns(text, name, kind, r, data); !runs.empty())
        return runs;
    if (!r.ok)
        return NamesFileAndLine(r.error, name) ? std::string() : "a refusal without file and line: " + r.error;
    const std::string problem =
        kind == MetKind::Daily ? CheckRecords(data.daily) : CheckRecords(data.hourly);
    if (!problem.empty())
        return problem;

    if (const std::string views = SameThroughViews(data); !views.empty())
        return views;

    // What a reading shows and what the editor's grid gets.
    (void)data.DaySpan();
    (void)Pre1900Warning(data);
    (void)DateMismatchMessages(data);
    if (kind == MetKind::Daily)
        for (const DailyMetRecord& d : data.daily)
            (void)DailyRowTexts(d);
    else
        for (const HourlyMetRecord& h : data.hourly)
            (void)HourlyRowTexts(h);

    // Saved by the editor over the file it opened (record 1 from the data,
    // the values through the grid's row texts): the file keeps its header
    // as the reader reads it and reads back to the same records; a second
    // save writes the same bytes.
    const std::string saved = SaveAsEditor(text, data, false);
    if (SaveAsEditor(text, data, true) != saved)
        return "rows changed to what they showed are saved otherwise than rows left alone";
    MetFileData reread;
    const MetReadResult s = ReadMetText(saved, name, kind, reread);
    if (!s.ok)
        return "a file saved by the editor is refused: " + s.error;
    const std::string lost = SameRecords(data, reread);
    if (!lost.empty())
        return "a file saved by the editor reads back otherwise: " + lost;
    if (SaveAsEditor(saved, reread, false) != saved)
        return "a file saved by the editor changes when saved again";

    // Written once, the text reads back and writes the same bytes.
    const std::string written = Write(data);
    MetFileData again;
    const MetReadResult back = ReadMetText(written, name, kind, again);
    if (!back.ok)
        return "a written file is refused: " + back.error;
    if (again.RecordCount() != data.RecordCount())
        return "a written file reads back with another number of records";
    if (Write(again) != written)
        return "a written file does not write back to the same bytes";
    return {};
}

} // namespace

std::string CheckMetReaders(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem = CheckKind(text, MetKind::Daily);
    if (problem.empty())
        problem = CheckKind(text, MetKind::Hourly);
    return problem;
}

} // namespace weatherfuzz
