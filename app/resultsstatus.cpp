#include "app/resultsstatus.h"

#include "app/scenariofile.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/strformat.h"

namespace nivor {

ResultsState ReadResultsState(const std::string& scenarioDir)
{
    ResultsState s;
    ScenarioFileData d;
    ReadScenarioFile(scenarioDir, d);
    s.status = d.status;
    s.stale = d.stale != 0;
    s.inputTime = d.inputTime;
    s.runTime = d.runTime;
    return s;
}

void CheckResultsCurrent(const std::string& scenarioDir, ResultsState& s)
{
    // Compared to the nanosecond: an input saved in the second the run
    // started is still newer than the run. The stamps keep whole seconds.
    const int64_t runNs = FileModTimeNs(JoinPath(scenarioDir, "cntrl.dat"));
    const int64_t run = FolderFileTime(scenarioDir, "cntrl.dat");
    // Stale results came from a run that did not complete: "cntrl.dat" is
    // that run's, and the run time stamped before it stays.
    const std::string keptRunTime = s.stale && !s.runTime.empty() ? s.runTime : std::string();
    s.runTime = s.inputTime = std::to_string(run);
    if (!keptRunTime.empty())
        s.runTime = keptRunTime;
    if (s.status != kResultsNotSettled)
        s.status = kResultsCurrent;
    for (int k = 0; k < 4; ++k) {
        const std::string store = StrFormat("qvzzzz.%03d", k);
        if (FileModTimeNs(JoinPath(scenarioDir, store)) > runNs) {
            s.inputTime = std::to_string(FolderFileTime(scenarioDir, store));
            if (s.status != kResultsNotSettled)
                s.status = kResultsOutOfDate;
        }
    }
    if (s.stale && s.status != kResultsNotSettled)
        s.status = kResultsOutOfDate;
}

FileResult WriteScenarioState(const std::string& scenarioDir, const std::string& description,
                              const ResultsState& s)
{
    ScenarioFileData d;
    d.name = PathName(NativePath(scenarioDir));
    d.description = description;
    d.inputTime = s.inputTime;
    d.runTime = s.runTime;
    d.status = s.status;
    d.stale = s.stale ? 1 : 0;
    return WriteScenarioFile(scenarioDir, d);
}

FileResult RefreshResultsStatus(const std::string& scenarioDir, const std::string& description, ResultsState& s)
{
    CheckResultsCurrent(scenarioDir, s);
    FileResult r = WriteScenarioState(scenarioDir, description, s);
    const std::string leftover = FindPathNoCase(JoinPath(scenarioDir, "ZUVIZAV.OUT"));
    if (!leftover.empty())
        DeleteOneFile(leftover);
    return r;
}

int ResultsStatusBitmap(int status)
{
    return status == kResultsCurrent ? 201 : status == kResultsOutOfDate ? 200 : 202;
}

const char* ResultsStatusText(int status)
{
    return status == kResultsCurrent ? "The simulation results are current" : "The simulation results need to be Updated";
}

} // namespace nivor
