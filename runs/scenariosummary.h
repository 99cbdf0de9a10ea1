#ifndef RUNS_SCENARIOSUMMARY_H
#define RUNS_SCENARIOSUMMARY_H

// One job of a project summary: one analysis file read into dated series of
// the chosen variables, its header cells written, and its statistics filled
// in by the request's summary kind. The request (aggregates, variables,
// summary kind) belongs to the summaries dialog; jobs only point at it.
//
//   ScenarioSummary job(0, "Field1.ana", &variables, &aggregates, &kind);
//   job.RunScenarioSummary(grid, jobCount);

#include "runs/anafile.h"
#include "runs/summaryengine.h"

#include <string>
#include <vector>

class ScenarioSummary {
public:
    // anaFile: the file's path (a bare name is in the current directory);
    // the header cells show its name.
    ScenarioSummary(std::string anaFile_, const std::vector<SummaryVariable>* variables_,
                    const AggregateList* aggregates_, SummaryType* summaryType_, int scenarioIndex_);

    // Reads the file, writes the headers and the statistics of this job
    // (job scenarioIndex of S). A file that cannot be opened gives empty
    // series (its headers are still written); data lines the reader cannot
    // read are left out of the statistics and named in LastError().
    void RunScenarioSummary(SummaryGrid& grid, int S);
    void LoadAnaForSummary();
    void WriteSummaryHeaders(SummaryGrid& grid, int S) const;

    // The lines the last read left out ("" when it read every line).
    const std::string& LastError() const { return m_error; }

    int scenarioIndex;
    std::string anaFile;
    const AggregateList* aggregates;
    SummaryType* summaryType;
    ColumnSeriesMap columns;
    const std::vector<SummaryVariable>* variables;

private:
    std::string m_error;
};

#endif
