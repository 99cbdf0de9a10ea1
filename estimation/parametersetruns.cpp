#include "estimation/parametersetruns.h"

#include "estimation/pestrunner.h"
#include "estimation/uncertaintyresults.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/strformat.h"
#include "shared/workbenchdirs.h"

#include <omp.h>

#include <atomic>
#include <exception>

namespace nivor {

const char* const kRunComplete = "Run Complete";
const char* const kErrorInRun = "Error in run";
const char* const kBadSetsFound = "Bad parameter set(s) found\nand excluded from results.";

namespace {

// The text of folder/relative, found whatever its case; empty when missing.
bool readIn(const std::string& folder, const std::string& relative, std::string& text)
{
    text.clear();
    const std::string path = FindPathNoCase(JoinPath(folder, relative));
    return !path.empty() && !IsDirectory(path) && ReadFileBytes(path, text).ok;
}

std::string resultPath(const std::string& scenarioDir, const char* name)
{
    return PestFile(scenarioDir, name);
}

// Creates (empties) a result file; false with its message when it cannot be written.
bool createResult(const std::string& scenarioDir, const char* name, std::vector<std::string>& messages)
{
    MakeDirectory(PestFolder(scenarioDir));
    const FileResult r = WriteFileAtomic(resultPath(scenarioDir, name), std::string());
    if (r.ok)
        return true;
    messages.push_back("Could not write " + r.error + "\nFree space or fix the folder's permissions and run the sets again.");
    return false;
}

bool writeResult(const std::string& scenarioDir, const char* name, const std::string& text,
                 std::vector<std::string>& messages)
{
    const FileResult r = WriteFileAtomic(resultPath(scenarioDir, name), text);
    if (!r.ok)
        messages.push_back("Could not write " + r.error + "\nFree space or fix the folder's permissions and run the sets again.");
    return r.ok;
}

// The three texts the all-sets loop gathers; touched only in the critical section.
struct GatheredResults {
    std::string casePhi = "case   phi\n";
    std::string rmse;
    std::string params;
    bool firstRow = true;
};

// One finished set's rows from its run record and comparison file (read
// from its folder before). False when its rmse or params row is missing (the
// set is then bad); a header missing is bad too.
bool gatherSet(GatheredResults& g, int setNumber, const std::string& rec, const std::string& comp, bool& badSets)
{
    const std::string phi = ReadCasePhi(rec);
    std::string line;
    if (g.firstRow) {
        if (RmseHeader(comp, line))
            g.rmse += line + "\n";
        else
            badSets = true;
        if (ParamsHeader(rec, line))
            g.params += line + "\n";
        else
            badSets = true;
        g.firstRow = false;
    }
    bool ok = true;
    if (RmseRow(comp, setNumber, phi, line))
        g.rmse += line + "\n";
    else
        ok = false;
    if (ParamsRow(rec, setNumber, line))
        g.params += line + "\n";
    else
        ok = false;
    g.casePhi += CasePhiRow(setNumber, phi) + "\n";
    if (!ok)
        badSets = true;
    return ok;
}

std::string runningText(int k, int total)
{
    return StrFormat("Running parameter set %d of %d", k, total);
}

} // namespace

void RemoveSetResults(const std::string& folder, const std::string& scenarioName)
{
    for (const std::string& name : {PestRelative(folder, "case.rec"), std::string("COMP2EXP.OUT"), std::string("LAYER.PLT"),
                                    scenarioName + ".ana"}) {
        const std::string path = FindPathNoCase(JoinPath(folder, name));
        if (!path.empty() && !IsDirectory(path))
            DeleteOneFile(path);
    }
}

ParameterSetOutcome RunAllParameterSets(const std::string& scenarioDir, const std::string& scenarioName, int sets,
                                        const ParameterSetCalls& calls)
{
    ParameterSetOutcome out;
    bool created = true;
    for (const char* name : {"case.phi", "rmse.unc", "params.unc"})
        created = createResult(scenarioDir, name, out.messages) && created;
    if (!created) {
        out.result = 0;
        out.finalText = kErrorInRun;
        return out;
    }
    std::vector<std::string> folders;
    std::string problem;
    if (calls.prepareFolders)
        folders = calls.prepareFolders(problem);
    if (!problem.empty()) {
        out.result = 0;
        out.finalText = kErrorInRun;
        out.messages.push_back(problem);
        return out;
    }
    if (folders.empty())
        folders.push_back(scenarioDir);
    const int workers = static_cast<int>(folders.size());

    GatheredResults gathered;
    std::atomic<int> counter{0};
    std::atomic<int> result{1};
    bool badSets = false;

    // Sets go to whichever worker is free; the critical section only adds
    // rows to the texts in memory (the files were read in the worker's folder).
#pragma omp parallel for schedule(dynamic, 1) num_threads(workers)
    for (int i = 0; i < sets; ++i) {
        const int n = i + 1;
        const int t = omp_get_thread_num();
        const std::string& folder = folders[static_cast<std::size_t>(t < workers ? t : 0)];
        const int k = ++counter;
        if (t == 0 && calls.progress)
            calls.progress(k, runningText(k, sets));
        bool ran = false;
        std::string rec, comp;
        try {
            RemoveSetResults(folder, scenarioName);
            ran = calls.runSet && calls.runSet(n, folder, t, false);
            readIn(folder, PestRelative(folder, "case.rec"), rec);
            readIn(folder, "COMP2EXP.OUT", comp);
        } catch (const std::exception&) {
            ran = false;  // an exception must not leave the parallel region
        }
        if (!ran)
            result = 0;
#pragma omp critical
        {
            try {
                if (!gatherSet(gathered, n, rec, comp, badSets))
                    result = 0;
            } catch (const std::exception&) {
                badSets = true;
                result = 0;
            }
        }
    }

    writeResult(scenarioDir, "rmse.unc", gathered.rmse, out.messages);
    writeResult(scenarioDir, "params.unc", gathered.params, out.messages);
    std::string sorted, error;
    if (!SortCasePhiText(gathered.casePhi, "case.phi", sorted, error))
        sorted = gathered.casePhi;
    writeResult(scenarioDir, "case.phi", sorted, out.messages);
    if (!out.messages.empty())
        result = 0;

    if (calls.progress)
        calls.progress(counter + 1, "");
    out.result = result;
    out.badSets = badSets;
    out.finalText = badSets ? kBadSetsFound : kRunComplete;
    return out;
}

ParameterSetOutcome RunSelectedParameterSets(const std::string& scenarioDir, const std::string& scenarioName,
                                             const std::vector<SelectedSet>& selected, double phiStopThreshold,
                                             bool useBeoPest, const ParameterSetCalls& calls)
{
    ParameterSetOutcome out;
    out.finalText = kErrorInRun;
    if (selected.empty()) {
        out.result = 0;
        return out;
    }
    bool created = true;
    for (const char* name : {"rmse.unc", "params.unc", "output.unc"})
        created = createResult(scenarioDir, name, out.messages) && created;
    if (!created) {
        out.result = 0;
        return out;
    }

    // The sets' values reach the scenario's own input files through the
    // engine runs; the originals wait in "backup" and always come back.
    const std::string backup = JoinPath(scenarioDir, "backup");
    CPestRunner::CopyFilesByPattern(scenarioDir, backup, "*.dat", false);
    CPestRunner::CopyFilesByPattern(scenarioDir, backup, "*.cul", false);

    std::string rmse, params, output;
    bool firstRow = true;
    bool failed = false;
    int result = 1;
    const int total = static_cast<int>(selected.size());
    int k = 1;
    for (const SelectedSet& set : selected) {
        if (calls.progress)
            calls.progress(k, runningText(k, total));
        RemoveSetResults(scenarioDir, scenarioName);
        // Only sets still above the threshold are worth the parallel agents.
        const bool parallel = !(phiStopThreshold >= set.phi) && useBeoPest;
        if (!calls.runSet || !calls.runSet(set.id, scenarioDir, 0, parallel)) {
            result = 0;
            ++k;
            continue;
        }
        std::string rec, comp, pst, line;
        const bool haveRec = readIn(scenarioDir, PestRelative(scenarioDir, "case.rec"), rec);
        readIn(scenarioDir, "COMP2EXP.OUT", comp);
        const bool havePst = readIn(scenarioDir, PestRelative(scenarioDir, "case.pst"), pst);
        if (firstRow) {
            std::string r, p, o;
            if (!havePst)
                out.messages.push_back("Can not find case.pst!");
            if (!RmseHeader(comp, r) || !ParamsHeader(rec, p) || !havePst || !OutputHeader(pst, o)) {
                failed = true;
                break;
            }
            rmse += r + "\n";
            params += p + "\n";
            output += o + "\n";
            firstRow = false;
        }
        std::string r, p, o;
        if (!haveRec)
            out.messages.push_back("Can not find case.rec!");
        if (!RmseRow(comp, set.id, ReadCasePhi(rec), r) || !ParamsRow(rec, set.id, p) || !haveRec ||
            !OutputRow(rec, set.id, o)) {
            failed = true;
            break;
        }
        rmse += r + "\n";
        params += p + "\n";
        output += o + "\n";
        const std::string improved = FindPathNoCase(PestFile(scenarioDir, "case.par"));
        if (!improved.empty())
            CopyOneFile(improved, PestFile(scenarioDir, "case" + std::to_string(set.id) + ".par"), true);
        ++k;
    }

    writeResult(scenarioDir, "rmse.unc", rmse, out.messages);
    writeResult(scenarioDir, "params.unc", params, out.messages);
    writeResult(scenarioDir, "output.unc", output, out.messages);
    CPestRunner::CopyFilesByPattern(backup, scenarioDir, "*.dat", true);
    CPestRunner::CopyFilesByPattern(backup, scenarioDir, "*.cul", true);
    DeleteFolderTree(backup);
    if (calls.runEngine)
        calls.runEngine();
    if (failed)
        result = 0;
    out.result = result;
    out.finalText = failed ? kErrorInRun : kRunComplete;
    return out;
}

ParameterSetOutcome RunAllSetsThroughSuite(CPestRunner& runner, int sets, bool keepAgents,
                                           std::function<void(int, const std::string&)> progress)
{
    if (runner.IsScenarioCurrent() != 1) {
        ParameterSetOutcome out;
        out.result = 0;
        out.finalText = kErrorInRun;
        out.messages.push_back("Scenario data is not up to date.\nRun scenario before running PEST.");
        return out;
    }
    CPestRunner agents;
    agents.SetScenario(runner.ScenarioDir(), runner.ScenarioName());
    ParameterSetCalls calls;
    calls.prepareFolders = [&agents](std::string& problem) {
        std::vector<std::string> folders;
        problem = agents.PrepareSlaveFolders();
        if (!problem.empty()) {
            agents.RemoveSlaveFolders();
            return folders;
        }
        for (int n = 1; n <= agents.m_nSlaves; ++n)
            folders.push_back(agents.SlaveScenarioDir(n));
        return folders;
    };
    calls.runSet = [&runner](int n, const std::string& folder, int worker, bool) {
        if (!runner.RunParrep(n, folder).ok)
            return false;
        return runner.RunPestInFolder(1, "case", true, folder, worker + 1, false).ok;
    };
    calls.progress = std::move(progress);
    runner.BackupCultivarFiles();
    ParameterSetOutcome out = RunAllParameterSets(runner.ScenarioDir(), runner.ScenarioName(), sets, calls);
    runner.RestoreCultivarFiles();
    if (!keepAgents)
        agents.RemoveSlaveFolders();
    return out;
}

ParameterSetOutcome RunSelectedSetsThroughSuite(CPestRunner& runner, const std::vector<SelectedSet>& selected,
                                                double phiStopThreshold, bool useBeoPest,
                                                std::function<void(int, const std::string&)> progress)
{
    ParameterSetCalls calls;
    calls.runSet = [&runner](int id, const std::string&, int, bool parallel) {
        if (!runner.RunParrep(id, "").ok)
            return false;
        return (parallel ? runner.RunBeoPest(1, "case", true, false)
                         : runner.RunPest(1, "case", true, runner.ScenarioDir(), -1, false))
            .ok;
    };
    calls.progress = std::move(progress);
    calls.runEngine = [&runner] { runner.RunEngine(); };
    return RunSelectedParameterSets(runner.ScenarioDir(), runner.ScenarioName(), selected, phiStopThreshold, useBeoPest, calls);
}

} // namespace nivor
