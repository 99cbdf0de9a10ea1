#include "estimation/uncertaintycaseruns.h"

#include "estimation/pestfilewriter.h"
#include "estimation/pestrunner.h"
#include "runs/casestatistics.h"
#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/pestsettings.h"
#include "shared/slavefolders.h"
#include "shared/strformat.h"
#include "shared/casepool.h"
#include "shared/workbenchdirs.h"
#include "shared/workers.h"

#include <algorithm>

namespace nivor {
namespace {

const char kNotCurrentText[] = "Scenario data is not up to date.\nRun scenario before running PEST.";

std::string slaveCopy(const CPestRunner& runner, int k)
{
    return runner.SlaveScenarioDir(k);
}

// The outputs of one set into "UncFiles", named after the set; a missing
// output is skipped (the set then has no file there). The error names the
// first output that could not be copied.
FileResult copyCaseOutputs(const CPestRunner& runner, const std::string& copy, int setNumber)
{
    const std::string uncFiles = JoinPath(runner.ScenarioDir(), "UncFiles");
    if (const std::string plt = FindPathNoCase(JoinPath(copy, "LAYER.PLT")); !plt.empty())
        if (FileResult r = CopyOneFile(plt, JoinPath(uncFiles, StrFormat("case%d.PLT", setNumber)), true); !r.ok)
            return r;
    if (const std::string ana = FindPathNoCase(JoinPath(copy, runner.ScenarioName() + ".ana")); !ana.empty())
        return CopyOneFile(ana, JoinPath(uncFiles, StrFormat("case%d.ana", setNumber)), true);
    return {true, {}};
}

// What went wrong with the set's outputs; "" when nothing did.
std::string runOneSet(CPestRunner& runner, int worker, int setNumber)
{
    const std::string copy = slaveCopy(runner, worker);
    // A set that fails must not hand on the files of the worker's previous set.
    for (const std::string& old : {std::string("LAYER.PLT"), runner.ScenarioName() + ".ana", PestRelative(copy, "case.rec")})
        if (const std::string f = FindPathNoCase(JoinPath(copy, old)); !f.empty())
            DeleteOneFile(f);
    if (runner.RunParrep(setNumber, copy).ok) {
        runner.RunPestNoCheck(1, "case", true, copy, worker, false);
        DeleteOneFile(PestFile(copy, "pestIn.txt"));
    }
    const FileResult kept = copyCaseOutputs(runner, copy, setNumber);
    return kept.ok ? std::string() : StrFormat("Parameter set %d: its outputs were not kept: ", setNumber) + kept.error;
}

// Moves (kept) or deletes the case files of the pattern in folder. A file
// whose copy is not whole stays where it is; the error names the first.
FileResult tidyCaseFiles(const std::string& folder, const char* pattern, bool keep)
{
    FileResult first{true, {}};
    for (const std::string& name : FindFilesToList(folder, pattern, FindKind::Files)) {
        const std::string path = JoinPath(folder, name);
        FileResult r = keep ? CopyOneFile(path, JoinPath(JoinPath(folder, "casedata"), name), true) : FileResult{true, {}};
        if (r.ok)
            r = DeleteOneFile(path);
        if (!r.ok && first.ok)
            first = r;
    }
    return first;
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

UncertaintyCaseRunResult RunAllUncertaintySets(const UncertaintyCaseRun& run, CPestRunner& runner)
{
    UncertaintyCaseRunResult result;
    std::string paramsText;
    const std::string params = PestFile(runner.ScenarioDir(), "params.unc");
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

    const std::string uncFiles = JoinPath(runner.ScenarioDir(), "UncFiles");
    DeleteFolderTree(uncFiles, "Scenario.qvp");
    MakeDirectory(uncFiles);
    MakeDirectory(JoinPath(uncFiles, "casedata"));

    // The scenario's control file makes PEST run the model once; the worker
    // copies take it with them. Without it the sets would run the last
    // calibration's control file (the writer has said why).
    CPestFileWriter writer;
    writer.m_strScenarioDir = runner.ScenarioDir();
    if (!writer.WriteControlFileForNoptmax(0).ok) {
        DeleteSlaveTree(JoinPath(g_strProjectDir, "NIVOR2_slaves")); // an earlier run's copies
        return result;
    }

    const int workers = run.workers > 0 ? run.workers : WorkerCount(g_PestSettings.CpuShare);
    if (const std::string problem = runner.PrepareSlaveFolders(workers); !problem.empty()) {
        runner.RemoveSlaveFolders();
        result.message = problem;
        return result;
    }

    runner.BackupCultivarFiles();
    // Worker w runs in its own copy, w + 1; the calling thread only reports.
    int reported = 0;
    CaseWatch watch;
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
    const int counter = static_cast<int>(outcomes.size());
    std::vector<std::string> problems;
    for (const CaseOutcome<std::string>& o : outcomes)
        if (o.value && !o.value->empty())
            problems.push_back(*o.value);
    runner.RestoreCultivarFiles();
    result.ran = true;
    result.setsRun = counter;

    if (run.progress)
        run.progress("Creating results files", counter + 1);
    CCaseStatistics stats;
    // The case outputs are tidied away only once their statistics were
    // written: when the statistics fail they stay where the runs left them,
    // all the run has to show.
    const auto tidy = [&](const char* pattern) {
        if (const FileResult r = tidyCaseFiles(uncFiles, pattern, run.keepCaseFiles); !r.ok)
            problems.push_back("Case files were left in " + uncFiles + ": " + r.error);
    };
    const CaseStatsResult plt = stats.WriteCasePltStatistics(uncFiles, "");
    if (plt.ok)
        tidy("CASE*.PLT");
    if (plt.ok) {
        const CaseStatsResult ana = stats.WriteCaseAnaStatistics(uncFiles, "");
        if (ana.ok)
            tidy("case*.ana");
        if (!ana.ok) {
            result.statisticsFailed = true;
            result.statisticsDetail = ana.message;
        }
    } else {
        result.statisticsFailed = true;
        result.statisticsDetail = plt.message;
    }
    for (const std::string& p : problems)
        result.message += (result.message.empty() ? "" : "\n") + p;
    runner.RemoveSlaveFolders();
    return result;
}

} // namespace nivor
