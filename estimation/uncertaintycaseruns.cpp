#include "estimation/uncertaintycaseruns.h"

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
#include "shared/replacefolder.h"
#include "shared/scenariofilecopy.h"
#include "shared/scenariorecords.h"
#include "shared/slavefolders.h"
#include "shared/strformat.h"
#include "shared/casepool.h"
#include "shared/workbenchdirs.h"
#include "shared/workers.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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

// What a run that was killed left: its unfinished results go, and results
// of the last complete run that wait aside go back, when nothing took their place.
FileResult finishCutRun(const std::string& scenarioDir)
{
    for (const std::string& name : FindFilesToList(scenarioDir, std::string(kNewResults) + "*", FindKind::Folders))
        if (FileResult gone = DeleteFolderTree(JoinPath(scenarioDir, name), "Scenario.qvp"); !gone.ok)
            return gone;
    const std::string previous = JoinPath(scenarioDir, kPreviousResults);
    if (!IsDirectory(previous))
        return {true, {}};
    if (!PathExists(JoinPath(scenarioDir, kResultsFolder)))
        return RenameFile(previous, JoinPath(scenarioDir, kResultsFolder));
    return DeleteFolderTree(previous, "Scenario.qvp");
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

UncertaintyCaseRunResult RunAllUncertaintySets(const UncertaintyCaseRun& run, CPestRunner& runner,
                                               ScenarioRecords& records)
{
    UncertaintyCaseRunResult result;
    std::string paramsText;
    const std::string found = run.paramsFile.empty() ? FindPathNoCase(PestFile(runner.ScenarioDir(), "params.unc"))
                                                     : run.paramsFile;
    const std::string params = found.empty() ? PestFile(runner.ScenarioDir(), "params.unc") : found;
    if (const FileResult r = ReadFileBytes(params, paramsText); !r.ok) {
        result.message = "Could not read " + r.error + ".\nRun the uncertainty parameter sets (Run Optimization/Uncertainty) first.";
        return result;
    }
    if (runner.IsScenarioCurrent() != 1) {
        result.message = NotCurrentMessage("running it with uncertainty");
        return result;
    }
    const int n = CountParameterSets(paramsText);
    const std::vector<int> sets = ReadSetNumbers(paramsText, n);
    result.sets = n;
    const std::string scenarioDir = runner.ScenarioDir();
    // An earlier run's leftovers that stay would be taken for this run's or
    // hold the last complete results: the run does not start over them.
    if (const FileResult tidied = finishCutRun(scenarioDir); !tidied.ok) {
        result.message = "What an interrupted earlier run left could not be put in order:\n" + tidied.error;
        return result;
    }

    // The control file that makes PEST run the model once goes into the
    // worker copies only: the scenario's own "pest/main.pst" stays the
    // calibration's. Without it the sets would run the last calibration's
    // control file (the writer has said why).
    const std::string control = MakeTemporaryFolder("nivor_uncertainty_control_");
    if (control.empty()) {
        result.message = "No temporary folder could be made for the run's control file.";
        return result;
    }
    struct TemporaryFolder {
        const std::string& path;
        ~TemporaryFolder() { DeleteFolderTree(path); }
    } controlGoes{control};
    CPestFileWriter writer(records.pest, records.masterp);
    writer.m_strScenarioDir = scenarioDir;
    writer.m_strExecutableDir = runner.ExecutableDir();
    writer.m_strOutputDir = control;
    if (!writer.WriteControlFileForNoptmax(0).ok)
        return result;

    const int workers = run.workers > 0 ? run.workers : WorkerCount(records.pest.CpuShare);
    std::string problem = runner.PrepareSlaveFolders(workers);
    for (int k = 1; problem.empty() && k <= runner.m_nSlaves; ++k) {
        std::vector<std::string> messages;
        if (const FileResult r = ShellCopyFiles(control, PestFolder(slaveCopy(runner, k)), "*", nullptr, FileSync::NoSync);
            !r.ok)
            problem = "The agent folder " + std::to_string(k) + " could not be prepared.\n" + r.error;
        else if (!runner.RewriteSlaveControlFile(k - 1, runner.m_strSlaveBase, &messages))
            problem = messages.empty() ? "The agent folder " + std::to_string(k) + " could not be prepared." : messages.front();
    }
    if (!problem.empty()) {
        runner.RemoveSlaveFolders();
        result.message = problem;
        return result;
    }
    // This run's results, beside the last complete ones until it completes.
    std::string results = JoinPath(scenarioDir, std::string(kNewResults) + "XXXXXX");
    if (!::mkdtemp(results.data()) || !MakeDirectory(JoinPath(results, "casedata")).ok) {
        result.message = "The results folder could not be made in " + scenarioDir + ": " + std::strerror(errno);
        DeleteFolderTree(results);
        runner.RemoveSlaveFolders();
        return result;
    }
    const auto abandon = [&] {
        DeleteFolderTree(results, "Scenario.qvp");
        runner.RemoveSlaveFolders();
    };
    if (const std::string backup = runner.BackupCultivarFiles(); !backup.empty()) {
        abandon();
        result.message = backup;
        return result;
    }

    // Worker w runs in its own copy, w + 1; the calling thread only reports.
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
    const std::vector<CaseOutcome<std::string>> outcomes = RunCases<std::string>(
        static_cast<std::size_t>(std::max(n, 0)), workers,
        [&](std::size_t i, int worker) { return runOneSet(runner, worker + 1, sets[i], results); }, watch);
    const std::string restore = runner.RestoreCultivarFiles();

    // A cancelled run is no failed one: it keeps the last complete results
    // whole and leaves nothing of its own.
    if (run.cancel && run.cancel->load()) {
        abandon();
        result.cancelled = true;
        result.message = "The run was cancelled: the results of the last complete run in UncFiles are kept.";
        if (!restore.empty())
            result.message += "\n\n" + restore;
        return result;
    }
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
        result.message = FailedSetsMessage(failures, n);
    if (!restore.empty())
        result.message += (result.message.empty() ? "" : "\n\n") + restore;
    result.coverage = StrFormat("The statistics cover %d of %d parameter sets.", result.setsRun, n);

    if (run.progress)
        run.progress("Creating results files", static_cast<int>(outcomes.size()) + 1);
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
    // Results without their statistics are no complete run: the last
    // complete one's stay.
    if (!plt.ok || !ana.ok) {
        result.statisticsFailed = true;
        result.statisticsDetail = (plt.ok ? ana.message : plt.message) +
                                  "\nThe results of the last complete run in UncFiles are kept.";
        abandon();
        return result;
    }
    if (!tidy.empty())
        result.message += (result.message.empty() ? "" : "\n\n") +
                          std::string("These case files could not be kept in UncFiles/casedata and stay in UncFiles:\n") + tidy;
    if (const FileResult r = ReplaceFolder(JoinPath(scenarioDir, kResultsFolder), results,
                                           JoinPath(scenarioDir, kPreviousResults));
        !r.ok) {
        result.message += (result.message.empty() ? "" : "\n\n") +
                          std::string("The results could not take the place of the last complete run's in UncFiles:\n") +
                          r.error;
        abandon();
        return result;
    }
    result.ran = true;
    runner.RemoveSlaveFolders();
    return result;
}

} // namespace nivor
