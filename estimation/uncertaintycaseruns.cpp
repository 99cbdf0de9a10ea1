#include "estimation/uncertaintycaseruns.h"

#include "estimation/calibrationrunfolder.h"
#include "estimation/parametersetruns.h"
#include "estimation/pestfilewriter.h"
#include "estimation/pestrunner.h"
#include "runs/casestatistics.h"
#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/pestsettings.h"
#include "shared/runfolder.h"
#include "shared/filesteps.h"
#include "shared/scenariofilecopy.h"
#include "shared/scenariorecords.h"
#include "shared/slavefolders.h"
#include "shared/strformat.h"
#include "shared/casepool.h"
#include "shared/workbenchdirs.h"
#include "shared/workers.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace nivor {
namespace {

std::string slaveCopy(const CPestRunner& runner, int k)
{
    return runner.SlaveScenarioDir(k);
}

// The run's results folder takes the place of "UncFiles" only when the run
// completes; until then it is "UncFiles" + kNewResults + six characters
// beside it, and the last complete results wait under kPreviousResults
// while they are swapped where the file system cannot swap two names.
const char kResultsFolder[] = "UncFiles";
const char kNewResults[] = ".UncFiles-new-";
const char kPreviousResults[] = ".UncFiles-previous";
// Where a run whose statistics failed keeps the case files the user asked
// to keep (the latest such run's), beside the last complete results.
const char kFailedResults[] = "UncFiles-failed";
const char kPreviousFailed[] = ".UncFiles-failed-previous";

// What a run that was killed left: a replacement of the results that was
// cut is completed or undone by the scenario folder's recovery, and the
// results folders of runs that never completed go.
FileResult finishCutRun(const std::string& scenarioDir, std::vector<std::string>& notes)
{
    if (FileResult r = FinishCutSteps(scenarioDir, notes); !r.ok)
        return r;
    for (const std::string& name : FindFilesToList(scenarioDir, std::string(kNewResults) + "*", FindKind::Folders))
        if (FileResult gone = DeleteFolderTree(JoinPath(scenarioDir, name), "Scenario.qvp"); !gone.ok)
            return gone;
    return {true, {}};
}

// The outputs of one set into the run's results folder, named after the
// set; "" when both are there, else what is missing.
std::string copyCaseOutputs(const CPestRunner& runner, const std::string& copy, const std::string& results,
                            int setNumber)
{
    std::string problem;
    const auto take = [&](const std::string& name, const std::string& target) {
        const std::string from = FindPathNoCase(JoinPath(copy, name));
        if (from.empty()) {
            problem += (problem.empty() ? "" : "\n") + std::string("the run left no ") + name + ".";
            return;
        }
        if (const FileResult r = CopyOneFile(from, JoinPath(results, target), true); !r.ok)
            problem += (problem.empty() ? "" : "\n") + r.error;
    };
    take("LAYER.PLT", StrFormat("case%d.PLT", setNumber));
    take(runner.ScenarioName() + ".ana", StrFormat("case%d.ana", setNumber));
    return problem;
}

// One set in worker copy `worker`; "" when it ran and gave its outputs, else why not.
std::string runOneSet(CPestRunner& runner, int worker, int setNumber, const std::string& results)
{
    const std::string copy = slaveCopy(runner, worker);
    // A set that fails must not hand on the files of the worker's previous set.
    for (const std::string& old : {std::string("LAYER.PLT"), runner.ScenarioName() + ".ana", PestRelative(copy, "case.rec")})
        if (const FileResult r = RemoveIfPresent(JoinPath(copy, old)); !r.ok)
            return "The results of the worker's previous set could not be removed:\n" + r.error;
    const PestRunReport parrep = runner.RunParrep(setNumber, copy);
    if (!parrep.ok)
        return parrep.message;
    // A Cancel between the two programs starts no PEST.
    if (runner.Stopped())
        return "stopped by Cancel.";
    const PestRunReport pest =
        runner.RequireOutput(runner.RunPestNoCheck(1, "case", true, copy, worker, false), "PEST", "case.rec", copy);
    if (!pest.ok)
        return pest.message;
    return copyCaseOutputs(runner, copy, results, setNumber);
}

// Moves (kept) or deletes the case files of the pattern in folder; a file
// whose copy failed stays where it is, and the result names it.
std::string tidyCaseFiles(const std::string& folder, const char* pattern, bool keep)
{
    std::string problems;
    for (const std::string& name : FindFilesToList(folder, pattern, FindKind::Files)) {
        const std::string path = JoinPath(folder, name);
        if (keep) {
            if (const FileResult r = CopyOneFile(path, JoinPath(JoinPath(folder, "casedata"), name), true); !r.ok) {
                problems += (problems.empty() ? "" : "\n") + r.error;
                continue;
            }
        }
        if (const FileResult gone = DeleteOneFile(path); !gone.ok)
            problems += (problems.empty() ? "" : "\n") + gone.error;
    }
    return problems;
}

} // namespace

int CountParameterSets(const std::string& text)
{
    int lines = 0;
    for (char c : text)
        if (c == '\n')
            ++lines;
    return lines > 0 ? lines - 1 : 0;
}

std::vector<int> ReadSetNumbers(const std::string& text, int n)
{
    std::vector<int> sets;
    const std::vector<std::string> lines = SplitLines(text);
    for (size_t i = 1; i < lines.size() && static_cast<int>(sets.size()) < n; ++i) {
        int set = 0;
        if (ParseLeadingInt(Trim(lines[i].substr(0, lines[i].find(','))), set) != NumberStatus::Ok)
            set = 0;
        sets.push_back(set);
    }
    while (static_cast<int>(sets.size()) < n)
        sets.push_back(0);
    return sets;
}

namespace {

// The sets of the run's file; false with the message when it cannot run.
bool readSets(const UncertaintyCaseRun& run, CPestRunner& runner, std::vector<int>& sets,
              UncertaintyCaseRunResult& result)
{
    std::string paramsText;
    const std::string found = run.paramsFile.empty() ? FindPathNoCase(PestFile(runner.ScenarioDir(), "params.unc"))
                                                     : run.paramsFile;
    const std::string params = found.empty() ? PestFile(runner.ScenarioDir(), "params.unc") : found;
    if (const FileResult r = ReadFileBytes(params, paramsText); !r.ok) {
        result.message = "Could not read " + r.error + ".\nRun the uncertainty parameter sets (Run Optimization/Uncertainty) first.";
        return false;
    }
    if (runner.IsScenarioCurrent() != 1) {
        result.message = NotCurrentMessage("running it with uncertainty");
        return false;
    }
    result.sets = CountParameterSets(paramsText);
    sets = ReadSetNumbers(paramsText, result.sets);
    return true;
}

// The worker copies, each with the control file that makes PEST run the
// model once: the scenario's own "pest/main.pst" stays the calibration's.
// Without it the sets would run the last calibration's control file (the
// writer has said why). "" when they are ready, else why not (and none is left).
std::string prepareWorkers(CPestRunner& runner, ScenarioRecords& records, int workers)
{
    const std::string control = MakeTemporaryFolder("nivor_uncertainty_control_");
    if (control.empty())
        return "No temporary folder could be made for the run's control file.";
    struct TemporaryFolder {
        const std::string& path;
        ~TemporaryFolder() { DeleteFolderTree(path); }
    } controlGoes{control};
    CPestFileWriter writer(records.pest, records.masterp);
    writer.m_strScenarioDir = runner.ScenarioDir();
    writer.m_strExecutableDir = runner.ExecutableDir();
    writer.m_strOutputDir = control;
    if (const PestResult written = writer.WriteControlFileForNoptmax(0); !written.ok)
        return "The run's control file could not be written.\n" + written.error;
    std::string problem = runner.PrepareSlaveFolders(workers);
    for (int k = 1; problem.empty() && k <= runner.m_nSlaves; ++k) {
        std::vector<std::string> messages;
        if (const FileResult r = ShellCopyFiles(control, PestFolder(slaveCopy(runner, k)), "*", nullptr, FileSync::NoSync);
            !r.ok)
            problem = "The agent folder " + std::to_string(k) + " could not be prepared.\n" + r.error;
        else if (!runner.RewriteSlaveControlFile(k - 1, runner.m_strSlaveBase, &messages))
            problem = messages.empty() ? "The agent folder " + std::to_string(k) + " could not be prepared." : messages.front();
    }
    if (!problem.empty())
        runner.RemoveSlaveFolders();
    return problem;
}

// This run's results folder, beside the last complete one until it
// completes; "" with `results` its path, else why not.
std::string makeResultsFolder(const std::string& scenarioDir, std::string& results)
{
    FileResult made = MakeUniqueFolder(scenarioDir, kNewResults, results);
    if (made.ok)
        made = MakeDirectory(JoinPath(results, "casedata"));
    if (made.ok)
        return "";
    if (!results.empty())
        DeleteFolderTree(results);
    return "The results folder could not be made in " + scenarioDir + ":\n" + made.error;
}

// The sets in the workers, worker w in its own copy w + 1; the calling
// thread only reports.
std::vector<CaseOutcome<std::string>> runSets(const UncertaintyCaseRun& run, CPestRunner& runner,
                                              const std::vector<int>& sets, int workers, const std::string& results)
{
    const int n = static_cast<int>(sets.size());
    int reported = 0;
    CaseWatch watch;
    watch.cancel = run.cancel;
    watch.waiting = [&](const CaseCounts& c) {
        const int position = static_cast<int>(c.started);
        if (run.progress && position != reported && position > 0 && !(run.cancel && run.cancel->load()))
            run.progress(StrFormat("Running parameter set %d of %d", position, n), position);
        reported = position;
        if (run.waiting)
            run.waiting();
    };
    return RunCases<std::string>(
        static_cast<std::size_t>(n), workers,
        [&](std::size_t i, int worker) { return runOneSet(runner, worker + 1, sets[i], results); }, watch);
}

// Counts the sets that ran and names those that failed, with their reasons.
void countOutcomes(const std::vector<CaseOutcome<std::string>>& outcomes, const std::vector<int>& sets,
                   UncertaintyCaseRunResult& result)
{
    std::vector<std::pair<int, std::string>> failures;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        std::string failure;
        if (outcomes[i].error) {
            try {
                std::rethrow_exception(outcomes[i].error);
            } catch (const std::exception& e) {
                failure = e.what();
            } catch (...) {
                failure = "an unknown error";
            }
        } else if (outcomes[i].ran) {
            failure = *outcomes[i].value;
        }
        if (failure.empty()) {
            ++result.setsRun;
        } else {
            failures.push_back({sets[i], failure});
            result.failedSets.push_back(sets[i]);
        }
    }
    if (!failures.empty())
        result.message = FailedSetsMessage(failures, result.sets);
}

// What a run that did not complete leaves in UncFiles (the folder only a
// complete run makes): "the results of ..." or "no run has completed ...".
std::string keptResults(const std::string& scenarioDir)
{
    return IsDirectory(JoinPath(scenarioDir, kResultsFolder))
               ? "the results of the last complete run in UncFiles are kept."
               : "no run has completed, so UncFiles holds no results.";
}

void addParagraph(std::string& message, const std::string& more)
{
    if (!more.empty())
        message += (message.empty() ? "" : "\n\n") + more;
}

// The names of the case files that held NaN or infinite values, for the user.
std::string nonFiniteNote(const CaseStatsResult& plt, const CaseStatsResult& ana)
{
    std::string names;
    for (const CaseStatsResult* r : {&plt, &ana})
        for (const std::string& path : r->nonFinite)
            names += (names.empty() ? "" : ", ") + PathName(path);
    if (names.empty())
        return {};
    return "These case files hold NaN or infinite values, and the statistics show NaN or Inf where they meet "
           "them: " + names + ".";
}

// A failed statistics step's case files that the user asked to keep: the
// run's results folder, their own "casedata" holding them all, takes the
// place of the last such folder beside UncFiles. The words for the user.
std::string keepFailedCaseFiles(const std::string& results)
{
    std::string problems = tidyCaseFiles(results, "CASE*.PLT", true);
    const std::string more = tidyCaseFiles(results, "case*.ana", true);
    problems += (problems.empty() || more.empty() ? "" : "\n") + more;
    const std::string scenarioDir = PathFolder(results);
    const std::string kept = JoinPath(scenarioDir, kFailedResults);
    if (const FileResult r = ReplaceFolder(kept, results, JoinPath(scenarioDir, kPreviousFailed)); !r.ok)
        return "The case files you asked to keep could not be kept:\n" + r.error;
    std::string told = "The case files you asked to keep are in " + JoinPath(kept, "casedata") + ".";
    if (!problems.empty())
        told += "\nThese could not be moved there and are in " + kept + ":\n" + problems;
    return told;
}

// The statistics of the sets' outputs, and their case files kept or
// removed; false (with the detail) when the statistics could not be made,
// the case files the user asked to keep then kept apart and named.
bool writeStatistics(const UncertaintyCaseRun& run, const std::string& results, UncertaintyCaseRunResult& result)
{
    CCaseStatistics stats;
    std::string tidy;
    const CaseStatsResult plt = stats.WriteCasePltStatistics(results, "");
    CaseStatsResult ana;
    if (plt.ok) {
        tidy = tidyCaseFiles(results, "CASE*.PLT", run.keepCaseFiles);
        ana = stats.WriteCaseAnaStatistics(results, "");
        if (ana.ok) {
            const std::string more = tidyCaseFiles(results, "case*.ana", run.keepCaseFiles);
            tidy += (tidy.empty() || more.empty() ? "" : "\n") + more;
        }
    }
    if (!plt.ok || !ana.ok) {
        result.statisticsFailed = true;
        std::string kept = keptResults(PathFolder(results));
        kept[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kept[0])));
        result.statisticsDetail = (plt.ok ? ana.message : plt.message) + "\n" + kept;
        if (run.keepCaseFiles)
            result.statisticsDetail += "\n" + keepFailedCaseFiles(results);
        return false;
    }
    addParagraph(result.message, nonFiniteNote(plt, ana));
    if (!tidy.empty())
        result.message += (result.message.empty() ? "" : "\n\n") +
                          std::string("These case files could not be kept in UncFiles/casedata and stay in UncFiles:\n") + tidy;
    return true;
}

// The runner works on the run's copy of the scenario while the sets run;
// leaving sets it back to the scenario and removes the copy and the worker
// copies made from it. Nothing of the copy is published: the run's only
// result reaches the scenario by the swap of UncFiles.
class WorkInRunFolder {
public:
    WorkInRunFolder(CPestRunner& runner, RunFolder& folder)
        : m_runner(runner), m_folder(folder), m_dir(runner.ScenarioDir()), m_name(runner.ScenarioName())
    {
        m_runner.SetScenario(m_folder.Path(), m_name);
    }
    ~WorkInRunFolder() { (void)Leave(); }
    WorkInRunFolder(const WorkInRunFolder&) = delete;
    WorkInRunFolder& operator=(const WorkInRunFolder&) = delete;
    // "" when the run's copy went, else why not.
    std::string Leave()
    {
        if (m_left)
            return {};
        m_left = true;
        m_runner.RemoveSlaveFolders();
        m_runner.SetScenario(m_dir, m_name);
        const FileResult gone = m_folder.Discard();
        return gone.ok ? std::string() : gone.error;
    }

private:
    CPestRunner& m_runner;
    RunFolder& m_folder;
    const std::string m_dir, m_name;
    bool m_left = false;
};

} // namespace

UncertaintyCaseRunResult RunAllUncertaintySets(const UncertaintyCaseRun& run, CPestRunner& runner,
                                               ScenarioRecords& records)
{
    UncertaintyCaseRunResult result;
    std::vector<int> sets;
    if (!readSets(run, runner, sets, result))
        return result;
    const std::string scenarioDir = runner.ScenarioDir();
    // An earlier run's leftovers that stay would be taken for this run's or
    // hold the last complete results: the run does not start over them.
    std::vector<std::string> notes;
    const FileResult tidied = finishCutRun(scenarioDir, notes);
    std::string told;
    for (const std::string& note : notes)
        addParagraph(told, note);
    // What the recovery did stays done however the run ends, so each ending
    // before the run's own message tells it too.
    const auto ending = [&](const std::string& message) {
        result.message = message;
        addParagraph(result.message, told);
        return result;
    };
    if (!tidied.ok)
        return ending("What an interrupted earlier run left could not be put in order:\n" + tidied.error);

    // The run's control file, its argument files and the worker copies are
    // made from a copy of the scenario and its calibration folder, so
    // nothing of the run is written into the scenario but its results
    // folder, which takes the place of UncFiles only when the run completes.
    RunFolder folder;
    if (const FileResult made = MakeCalibrationRunFolder(folder, scenarioDir, runner.ProjectDir(), ModelRuns::Scratch);
        !made.ok)
        return ending("No parameter set was run: the folder the sets work in could not be made.\n" + made.error);
    WorkInRunFolder work(runner, folder);
    const auto ended = [&](std::string message) {
        addParagraph(message, work.Leave());
        return ending(message);
    };

    const int workers = run.workers > 0 ? run.workers : WorkerCount(records.pest.CpuShare);
    if (const std::string problem = prepareWorkers(runner, records, workers); !problem.empty())
        return ended(problem);
    std::string results;
    if (const std::string problem = makeResultsFolder(scenarioDir, results); !problem.empty())
        return ended(problem);
    // A run that does not complete leaves nothing of its own.
    const auto abandon = [&] {
        DeleteFolderTree(results, "Scenario.qvp");
        addParagraph(result.message, work.Leave());
        return result;
    };

    const std::vector<CaseOutcome<std::string>> outcomes = runSets(run, runner, sets, workers, results);
    // A cancelled run is no failed one: it keeps the last complete results
    // whole and leaves nothing of its own.
    if (run.cancel && run.cancel->load()) {
        DeleteFolderTree(results, "Scenario.qvp");
        result.cancelled = true;
        return ended("The run was cancelled: " + keptResults(scenarioDir));
    }
    countOutcomes(outcomes, sets, result);
    addParagraph(result.message, told);
    result.coverage = StrFormat("The statistics cover %d of %d parameter sets.", result.setsRun, result.sets);

    if (run.progress)
        run.progress("Creating results files", static_cast<int>(outcomes.size()) + 1);
    // Results without their statistics are no complete run: the last
    // complete one's stay.
    if (!writeStatistics(run, results, result))
        return abandon();
    if (const FileResult r = ReplaceFolder(JoinPath(scenarioDir, kResultsFolder), results,
                                           JoinPath(scenarioDir, kPreviousResults));
        !r.ok) {
        addParagraph(result.message,
                     "The results could not take the place of the last complete run's in UncFiles:\n" + r.error);
        return abandon();
    }
    result.ran = true;
    addParagraph(result.message, work.Leave());
    return result;
}

} // namespace nivor
