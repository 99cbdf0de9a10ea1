#include "runs/fuzz/anafilefuzzharness.h"

#include "runs/anafile.h"
#include "runs/anatools.h"
#include "runs/casestatistics.h"
#include "runs/summaryengine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

namespace runs_fuzz {

namespace {

// The ".csv" table, the plot rows and the case statistics of the same text.
std::string CheckTools(const std::string& text)
{
    std::string csv, error;
    if (!AnaToCsvText(text, "f.ana", csv, error) && error.rfind("f.ana:", 0) != 0)
        return "a refused table without file and line: " + error;
    std::vector<std::vector<float>> rows;
    if (!ReadAnaRows(text, "f.ana", {1, 11}, rows, error) && error.rfind("f.ana:", 0) != 0)
        return "refused plot rows without file and line: " + error;
    if (!rows.empty())
        AnaPlotFileText(rows, {1, 11});

    // Two identical cases of each kind in a folder of this process. The
    // statistics write (and sync) their results, so only every eighth input
    // length takes this path, to keep the run fast.
    if (text.size() % 8 != 0)
        return {};
    static const std::string dir = [] {
        const auto d = std::filesystem::temp_directory_path() / ("nivor_fuzz_cases_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    for (const char* name : {"case1.ana", "case2.ana", "CASE1.PLT", "CASE2.PLT"})
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    CCaseStatistics stats;
    for (const CaseStatsResult& r : {stats.WriteCaseAnaStatistics(dir, ""), stats.WriteCasePltStatistics(dir, "")}) {
        if (!r.ok && r.message.empty())
            return "case statistics failed without saying why";
        if (!r.ok && r.message.rfind(dir + "/", 0) != 0)
            return "case statistics refused without naming the file: " + r.message;
    }
    // Results are written whole or not at all: no temporary stays.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().find(".tmp") != std::string::npos)
            return "a temporary was left: " + entry.path().string();
    return {};
}

} // namespace

std::string CheckAnaInput(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (std::string tools = CheckTools(text); !tools.empty())
        return tools;
    // The first byte also picks a middle column, so short lines get chosen too.
    const int middle = size > 0 ? 1 + data[0] % 138 : 2;
    const std::vector<SummaryVariable> variables{{1, "\tA"}, {middle, "\tB"}, {138, "\tC"}};
    ColumnSeriesMap columns;
    const AnaReadResult r = ReadAnaColumns(text, "f.ana", variables, columns);
    // Lines that cannot be read are left out and named, each with file and line.
    for (const std::string& skipped : r.skipped)
        if (skipped.rfind("f.ana:", 0) != 0)
            return "a line left out without file and line: " + skipped;
    if (DescribeSkippedLines(r, "f.ana").empty() != r.skipped.empty())
        return "lines left out but not described";
    for (const auto& [column, series] : columns) {
        // A column chosen twice takes each line's value twice.
        const int chosen = column;
        const auto times = static_cast<std::size_t>(std::count_if(
            variables.begin(), variables.end(), [chosen](const SummaryVariable& v) { return v.anaColumn == chosen; }));
        if (series.size() != r.linesRead * times || series.perLine != times)
            return "a series whose length is not that of the lines read";
    }
    if (columns.dates.size() != r.linesRead)
        return "not one date for each line read";
    for (const DateData& d : columns.dates)
        if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31)
            return "a line dated outside the calendar";
    double first = 0, last = 0;
    ReadAnaPeriod(text, first, last);

    const AggMin mn;
    const AggMax mx;
    const AggMean mean;
    const AggStDev sd;
    const AggSum sum;
    const AggregateList aggregates{&mn, &mx, &mean, &sd, &sum};
    const DateData from(1990, 1, 1), until(2010, 12, 31);
    std::unique_ptr<SummaryType> kinds[] = {
        std::make_unique<WholeSummary>(DateData::Unset(), DateData::Unset()),
        std::make_unique<YearSummary>(from, until),
        std::make_unique<MonthByMonthSummary>(DateData::Unset(), DateData::Unset()),
        std::make_unique<MonthByYearSummary>(from, until),
    };
    for (auto& kind : kinds) {
        MemorySummaryGrid grid;
        kind->Summarize(aggregates, columns, 0, 1, grid);
        if (grid.LastCol() > 2 + 5 * 3)
            return "a value written outside the layout";
    }
    return {};
}

} // namespace runs_fuzz
