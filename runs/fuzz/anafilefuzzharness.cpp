#include "runs/fuzz/anafilefuzzharness.h"

#include "runs/anafile.h"
#include "runs/summaryengine.h"

#include <memory>
#include <vector>

namespace runs_fuzz {

std::string CheckAnaInput(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The first byte also picks a middle column, so short lines get chosen too.
    const int middle = size > 0 ? 1 + data[0] % 138 : 2;
    const std::vector<SummaryVariable> variables{{1, "\tA"}, {middle, "\tB"}, {138, "\tC"}};
    ColumnSeriesMap columns;
    const AnaReadResult r = ReadAnaColumns(text, "f.ana", variables, columns);
    if (!r.ok) {
        if (r.message.rfind("f.ana:", 0) != 0)
            return "a refusal without file and line: " + r.message;
        for (const auto& [column, series] : columns)
            if (!series.empty())
                return "a refused file left values behind";
        return {};
    }
    std::size_t length = columns.begin()->second.size();
    for (const auto& [column, series] : columns) {
        if (series.size() != length)
            return "series of different lengths";
        for (const DatedValue& v : series)
            if (v.date->year < 1 || v.date->year > 9999 || v.date->month < 1 || v.date->month > 12 ||
                v.date->day < 1 || v.date->day > 31)
                return "a value dated outside the calendar";
    }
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
