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
#include "shared/scenariorecords.h"
#include "shared/slavefolders.h"
#include "shared/strformat.h"
#include "shared/casepool.h"
#include "shared/workbenchdirs.h"
#include "shared/workers.h"

#include <algorithm>
#include <exception>

namespace nivor {
namespace {

const char kNotCurrentText[] = "Scenario data is not up to date.\nRun scenario before running PEST.";

std::string slaveCopy(const CPestRunner& runner, int k)
{
    return runner.SlaveScenarioDir(k);
}

// The outputs of one set into "UncFiles", named after the set; "" when
// both are there, else what is missing.
std::string copyCaseOutputs(const CPestRunner& runner, const std::string& copy, int setNumber)
{
    const std::string uncFiles = JoinPath(runner.ScenarioDir(), "UncFiles");
    std::string problem;
    const auto take = [&](const std::string& name, const std::string& target) {
        const std::string from = FindPathNoCase(JoinPath(copy, name));
        if (from.empty()) {
            problem += (problem.empty() ? "" : "\n") + std::string("the run left no ") + name + ".";
            return;
        }
        if (const FileResult r = CopyOneFile(from, JoinPath(uncFiles, target), true); !r.ok)
            problem += (problem.empty() ? "" : "\n") + r.error;
    };
    take("LAYER.PLT", StrFormat("case%d.PLT", setNumber));
    take(runner.ScenarioName() + ".ana", StrFormat("case%d.ana", setNumber));
    return problem;
}

// One set in worker copy `worker`; "" when it ran and gave its outputs, else why not.
std::string runOneSet(CPestRunner& runner, int worker, int setNumber)
{
    const std::string copy = slaveCopy(runner, worker);
    // A set that fails must not hand on the files of the worker's previous set.
    for (const std::string& old : {std::string("LAYER.PLT"), runner.ScenarioName() + ".ana", PestRelative(copy, "case.rec")})
        if (const FileResult r = RemoveIfPresent(JoinPath(copy, old)); !r.ok)
            return "The results of the worker's previous set could not be removed:\n" + r.error;
    const PestRunReport parrep = runner.RunParrep(setNumber, copy);
    if (!parrep.ok)
        return parrep.message;
    const PestRunReport pest = runner.RunPestNoCheck(1, "case", true, copy, worker, false);
    if (!pest.ok)
        return pest.message;
    return copyCaseOutputs(runner, copy, setNumber);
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
        DeleteOneFile(path);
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
        result.message = kNotCurrentText;
        return result;
    }
    const int n = CountParameterSets(paramsText);
    const std::vector<int> sets = ReadSetNumbers(paramsText, n);
    result.sets = n;

    const std::string uncFiles = JoinPath(runner.ScenarioDir(), "UncFiles");
    if (PathExists(uncFiles)) {
        if (const FileResult r = DeleteFolderTree(uncFiles, "Scenario.qvp"); !r.ok) {
            result.message = "The results of the last run could not be removed:\n" + r.error;
            return result;
        }
    }
    for (const std::string& folder : {uncFiles, JoinPath(uncFiles, "casedata")}) {
        if (const FileResult r = MakeDirectory(folder); !r.ok) {
            result.message = "The results folder could not be made:\n" + r.error;
            return result;
        }
    }

    // The scenario's control file makes PEST run the model once; the worker
    // copies take it with them. Without it the sets would run the last
    // calibration's control file (the writer has said why).
    CPestFileWriter writer(records.pest, records.masterp);
    writer.m_strScenarioDir = runner.ScenarioDir();
    if (!writer.WriteControlFileForNoptmax(0).ok)
        return result;

    const int workers = run.workers > 0 ? run.workers : WorkerCount(records.pest.CpuShare);
    if (const std::string problem = runner.PrepareSlaveFolders(workers); !problem.empty()) {
        runner.RemoveSlaveFolders();
        result.message = problem;
        return result;
    }
    if (const std::string backup = runner.BackupCultivarFiles(); !backup.empty()) {
        runner.RemoveSlaveFolders();
        result.message = backup;
        return result;
    }

    // Worker w runs in its own copy, w + 1; the calling thread only reports.
    int reported = 0;
    CaseWatch watch;
    watch.cancel = run.cancel;
    watch.waiting = [&](const CaseCounts& c) {
        const int position = static_cast<int>(c.started);
        if (run.progress && position != reported && position > 0)
            run.progress(StrFormat("Running parameter set %d of %d", position, n), position);
        reported = position;
        if (run.waiting)
            run.waiting();
    };
    const std::vector<CaseOutcome<std::string>> outcomes = RunCases<std::string>(
        static_cast<std::size_t>(std::max(n, 0)), workers,
        [&](std::size_t i, int worker) { return runOneSet(runner, worker + 1, sets[i]); }, watch);
    const std::string restore = runner.RestoreCultivarFiles();

    std::vector<std::pair<int, std::string>> failures;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        if (!outcomes[i].ran)
            continue;  // cancelled before it started
        std::string failure;
        if (outcomes[i].error) {
            try {
                std::rethrow_exception(outcomes[i].error);
            } catch (const std::exception& e) {
                failure = e.what();
            } catch (...) {
                failure = "an unknown error";
            }
        } else {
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

    if (run.cancel && run.cancel->load()) {
        runner.RemoveSlaveFolders();
        result.cancelled = true;
        return result;
    }
    result.ran = true;
    result.coverage = StrFormat("The statistics cover %d of %d parameter sets.", result.setsRun, n);

    if (run.progress)
        run.progress("Creating results files", static_cast<int>(outcomes.size()) + 1);
    CCaseStatistics stats;
    // The case outputs are tidied away only once their statistics were
    // written: when the statistics fail they stay where the runs left them,
    // all the run has to show.
    std::string tidy;
    const CaseStatsResult plt = stats.WriteCasePltStatistics(uncFiles, "");
    if (plt.ok) {
        tidy = tidyCaseFiles(uncFiles, "CASE*.PLT", run.keepCaseFiles);
        const CaseStatsResult ana = stats.WriteCaseAnaStatistics(uncFiles, "");
        if (ana.ok) {
            const std::string more = tidyCaseFiles(uncFiles, "case*.ana", run.keepCaseFiles);
            tidy += (tidy.empty() || more.empty() ? "" : "\n") + more;
        } else {
            result.statisticsFailed = true;
            result.statisticsDetail = ana.message;
        }
    } else {
        result.statisticsFailed = true;
        result.statisticsDetail = plt.message;
    }
    if (!tidy.empty())
        result.message += (result.message.empty() ? "" : "\n\n") +
                          std::string("These case files could not be kept in UncFiles/casedata and stay in UncFiles:\n") + tidy;
    runner.RemoveSlaveFolders();
    return result;
}

} // namespace nivor
