#include "app/resultsstatus.h"

#include "app/scenariofile.h"
#include "shared/cmasters.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/recordutil.h"
#include "shared/store.h"
#include "shared/strformat.h"

namespace nivor {

namespace {

ResultsState StateOf(const ScenarioFileData& d)
{
    ResultsState s;
    s.status = d.status;
    s.stale = d.stale != 0;
    s.inputTime = d.inputTime;
    s.runTime = d.runTime;
    return s;
}

} // namespace

ResultsState ReadResultsState(const std::string& scenarioDir)
{
    ScenarioFileData d;
    ReadScenarioFile(scenarioDir, d);
    return StateOf(d);
}

std::vector<std::string> ChosenWeatherFiles(const std::string& scenarioDir, const std::string& metDir)
{
    CMasters choice{};
    // A missing image names nothing; one that cannot be read names nothing
    // either, and its store check (the open or the run) says why.
    if (!LoadStore(choice, scenarioDir).ok)
        return {};
    std::vector<std::string> files;
    for (const std::string& stored :
         {RecordText(choice.dailyWeatherPath), RecordText(choice.breakpointRainPath), RecordText(choice.snowPath)}) {
        const std::string name = PathName(NativePath(stored));
        if (name.empty())
            continue;
        const std::string path = JoinPath(metDir, name);
        const std::string found = FindPathNoCase(path);
        files.push_back(found.empty() ? path : found);
    }
    return files;
}

void CheckResultsCurrent(const std::string& scenarioDir, const std::string& metDir, ResultsState& s)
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
    std::vector<std::string> inputs;
    for (int k = 0; k < 4; ++k)
        inputs.push_back(JoinPath(scenarioDir, StrFormat("qvzzzz.%03d", k)));
    // The weather files are the project's, edited from the project window:
    // a scenario that reads one is out of date when it changed after the run.
    const std::vector<std::string> weather = ChosenWeatherFiles(scenarioDir, metDir);
    inputs.insert(inputs.end(), weather.begin(), weather.end());
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        const bool isWeather = k >= 4;
        if (isWeather && !PathExists(inputs[k])) {
            if (s.status != kResultsNotSettled)
                s.status = kResultsOutOfDate;
            continue;
        }
        const FileStamp input = StampOfFile(inputs[k]);
        if (input.found && input.ModTimeNs() > runNs) {
            // The project's weather files are not the scenario's: they make
            // it out of date, but its Last Modified stays its own.
            if (!isWeather)
                s.inputTime = std::to_string(input.seconds);
            if (s.status != kResultsNotSettled)
                s.status = kResultsOutOfDate;
        }
    }
    if (s.stale && s.status != kResultsNotSettled)
        s.status = kResultsOutOfDate;
    s.checked = true;
}

ScenarioFileData ScenarioStateData(const std::string& scenarioDir, const std::string& description,
                                   const ResultsState& s)
{
    ScenarioFileData d;
    d.name = PathName(NativePath(scenarioDir));
    d.description = description;
    d.inputTime = s.inputTime;
    d.runTime = s.runTime;
    d.status = s.status;
    d.stale = s.stale ? 1 : 0;
    return d;
}

FileResult WriteScenarioState(const std::string& scenarioDir, const std::string& description,
                              const ResultsState& s, bool* written)
{
    return WriteScenarioFile(scenarioDir, ScenarioStateData(scenarioDir, description, s), written);
}

FileResult RefreshResultsStatus(const std::string& scenarioDir, const std::string& metDir,
                                const std::string& description, ResultsState& s, bool* written)
{
    const ResultsState before = s;
    CheckResultsCurrent(scenarioDir, metDir, s);
    const bool changed = s.status != before.status || s.stale != before.stale ||
                         (before.checked && (s.inputTime != before.inputTime || s.runTime != before.runTime));
    if (written)
        *written = false;
    FileResult r = changed ? WriteScenarioState(scenarioDir, description, s, written) : FileResult{true, {}};
    // A progress file that stays is harmless: a run removes it before it
    // starts and is refused while it stays.
    (void)RemoveIfPresent(JoinPath(scenarioDir, "ZUVIZAV.OUT"));
    return r;
}

int CurrentResultsStatus(const std::string& scenarioDir, const std::string& metDir)
{
    ScenarioFileData d;
    if (!ReadScenarioFile(scenarioDir, d))
        return -1;
    ResultsState s = StateOf(d);
    CheckResultsCurrent(scenarioDir, metDir, s);
    return s.status;
}

FileResult RecheckResultsStatus(const std::string& scenarioDir, const std::string& metDir)
{
    ScenarioFileData d;
    if (!ReadScenarioFile(scenarioDir, d))
        return {false, JoinPath(scenarioDir, kScenarioFileName) + ": cannot be read"};
    ResultsState s = StateOf(d);
    CheckResultsCurrent(scenarioDir, metDir, s);
    if (s.status == d.status)
        return {true, {}};
    return WriteScenarioState(scenarioDir, d.description, s);
}

FileResult MarkResultsStale(const std::string& scenarioDir)
{
    ScenarioFileData d;
    if (!ReadScenarioFile(scenarioDir, d))
        return {false, JoinPath(scenarioDir, kScenarioFileName) + ": cannot be read"};
    ResultsState s = StateOf(d);
    s.stale = true;
    if (s.status != kResultsNotSettled)
        s.status = kResultsOutOfDate;
    return WriteScenarioState(scenarioDir, d.description, s);
}

int ResultsStatusBitmap(int status)
{
    return status == kResultsCurrent ? 201 : status == kResultsOutOfDate ? 200 : 202;
}

const char* ResultsStatusText(int status)
{
    return status == kResultsCurrent ? "The simulation results are current" : "The simulation results need to be Updated";
}

namespace {

std::map<std::string, FileStamp> OtherFileStamps(const std::string& scenarioDir, const std::string& stampName)
{
    std::map<std::string, FileStamp> files;
    for (const std::string& name : FindFilesToList(scenarioDir, "*", FindKind::Files))
        if (name != stampName)
            files[name] = StampOfFile(JoinPath(scenarioDir, name));
    return files;
}

} // namespace

StampBeforeRun TakeStampBeforeRun(const std::string& scenarioDir)
{
    StampBeforeRun before;
    const std::string qvp = ResolvePathNoCase(JoinPath(scenarioDir, "Scenario.qvp"));
    if (!ReadFileBytes(qvp, before.stamp).ok)
        return before;
    before.files = OtherFileStamps(scenarioDir, PathName(qvp));
    before.taken = true;
    return before;
}

bool PutBackStampAfterCancel(const std::string& scenarioDir, const StampBeforeRun& before)
{
    if (!before.taken)
        return false;
    const std::string qvp = ResolvePathNoCase(JoinPath(scenarioDir, "Scenario.qvp"));
    if (OtherFileStamps(scenarioDir, PathName(qvp)) != before.files)
        return false;
    return WriteFileAtomic(qvp, before.stamp).ok;
}

} // namespace nivor
