/*
 * Runs one job of a summary: loads the file's series, writes the job's header cells, then lets the
 * summary kind fill in the statistics. Loading comes first because Summarize works on the columns
 * it fills. The variables, aggregates and summary kind are held by pointer and must outlive the
 * job.
 */
#include "runs/scenariosummary.h"

#include "shared/fileio.h"
#include "shared/paths.h"

#include <sstream>
#include <utility>

using nivor::ReadFileBytes;

ScenarioSummary::ScenarioSummary(std::string anaFile_, const std::vector<SummaryVariable>* variables_,
                                 const AggregateList* aggregates_, SummaryType* summaryType_, int scenarioIndex_)
    : scenarioIndex(scenarioIndex_), anaFile(std::move(anaFile_)), aggregates(aggregates_),
      summaryType(summaryType_), variables(variables_)
{
}

void ScenarioSummary::RunScenarioSummary(SummaryGrid& grid, int S)
{
    LoadAnaForSummary();
    WriteSummaryHeaders(grid, S);
    summaryType->Summarize(*aggregates, columns, scenarioIndex, S, grid);
}

void ScenarioSummary::LoadAnaForSummary()
{
    m_error.clear();
    columns.clear();
    // Indexing creates an empty series for each variable, so the columns are there even when the
    // file cannot be read.
    for (const SummaryVariable& v : *variables)
        columns[v.anaColumn];
    std::string text;
    if (!ReadFileBytes(anaFile, text).ok)
        return; // an unreadable file summarises as empty series
    m_error = DescribeSkippedLines(ReadAnaColumns(text, anaFile, *variables, columns), anaFile);
}

void ScenarioSummary::WriteSummaryHeaders(SummaryGrid& grid, int S) const
{
    const int K = static_cast<int>(aggregates->size());
    int c = 0;
    for (const SummaryVariable& v : *variables) {
        // With S = 3 jobs and K = 2 aggregates, job 1 writes variable 0 to columns 3 and 6 and
        // variable 1 to 9 and 12. The jobs of one aggregate thus stand side by side.
        grid.SetCol(scenarioIndex + c * K * S + 2);
        for (const AggregateFunction* a : *aggregates) {
            grid.SetRow(0);
            grid.SetText(nivor::PathName(anaFile));
            grid.SetRow(1);
            std::ostringstream name;
            name << v.name << ' ' << *a;
            grid.SetText(name.str());
            grid.SetCol(grid.GetCol() + S);
        }
        ++c;
    }
}
