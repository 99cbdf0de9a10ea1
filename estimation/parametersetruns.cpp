#include "estimation/parametersetruns.h"

#include "estimation/inputsaside.h"
#include "estimation/pestrunner.h"
#include "estimation/uncertaintyresults.h"
#include "shared/casepool.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/strformat.h"
#include "shared/workbenchdirs.h"

#include <algorithm>
#include <exception>

namespace nivor {

const char* const kRunComplete = "Run Complete";
const char* const kErrorInRun = "Error in run";
const char* const kBadSetsFound = "Bad parameter set(s) found\nand excluded from results.";
const char* const kRunCancelled = "Run Cancelled";

namespace {

// The text of folder/relative, found whatever its case; empty when missing.
bool readIn(const std::string& folder, const std::string& relative, std::string& text)
{
    text.clear();
    const std::string path = FindPathNoCase(JoinPath(folder, relative));
    return !path.empty() && !IsDirectory(path) && ReadFileBytes(path, text).ok;
}

// Creates (empties) a result file; false with its message when it cannot be written.
bool createResult(const std::string& scenarioDir, const char* name, std::vector<std::string>& messages)
{
    MakeDirectory(PestFolder(scenarioDir));
    const FileResult r = WriteFileAtomic(PestFile(scenarioDir, name), std::string());
    if (r.ok)
        return true;
    messages.push_back("Could not write " + r.error + "\nFree space or fix the folder's permissions and run the sets again.");
    return false;
}

bool writeResult(const std::string& scenarioDir, const char* name, const std::string& text,
                 std::vector<std::string>& messages)
{
    const FileResult r = WriteFileAtomic(PestFile(scenarioDir, name), text);
    if (!r.ok)
        messages.push_back("Could not write " + r.error + "\nFree space or fix the folder's permissions and run the sets again.");
    return r.ok;
}

// What a set's run left in its worker's folder, read there before the
// worker takes its next set.
struct SetFiles {
    bool ran = false;
    std::string failure;  // why the run failed
    std::string rec, comp;
};

// The three texts of the all-sets run, gathered in set order once every
// set is done. A header comes from the first set in set order whose files
// give it, so a failing set never drops it and the tables are the same for
// any number of workers.
struct GatheredResults {
    std::string casePhi = "case   phi\n";
    std::string rmseHeader, paramsHeader, rmseRows, paramsRows;
    bool badSets = false;

    // Set n's rows; false when its rmse or params row is missing (the set is then bad).
    bool add(int setNumber, const SetFiles& f)
    {
        const std::string phi = ReadCasePhi(f.rec);
        std::string line;
        if (rmseHeader.empty() && RmseHeader(f.comp, line))
            rmseHeader = line + "\n";
        if (paramsHeader.empty() && ParamsHeader(f.rec, line))
            paramsHeader = line + "\n";
        bool ok = true;
        if (RmseRow(f.comp, setNumber, phi, line))
            rmseRows += line + "\n";
        else
            ok = false;
        if (ParamsRow(f.rec, setNumber, line))
            paramsRows += line + "\n";
        else
            ok = false;
        casePhi += CasePhiRow(setNumber, phi) + "\n";
        badSets = badSets || !ok;
        return ok;
    }
    // A table with rows but no header is bad; a run of no sets leaves both empty.
    std::string rmse()
    {
        badSets = badSets || (rmseHeader.empty() && !rmseRows.empty());
        return rmseHeader + rmseRows;
    }
    std::string params()
    {
        badSets = badSets || (paramsHeader.empty() && !paramsRows.empty());
        return paramsHeader + paramsRows;
    }
};

std::string runningText(int k, int total)
{
    return StrFormat("Running parameter set %d of %d", k, total);
}

bool cancelled(const std::atomic<bool>* cancel)
{
    return cancel && cancel->load();
}

std::string thrownReason(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown error";
    }
}

const char kResultsUnread[] = "its results could not be read (pest/case.rec or COMP2EXP.OUT is missing or incomplete).";

} // namespace

std::string FailedSetsMessage(const std::vector<std::pair<int, std::string>>& failures, int total)
{
    constexpr std::size_t kNamed = 10;
    std::string m = StrFormat("%d of %d parameter sets failed and are left out of the results:\n",
                              static_cast<int>(failures.size()), total);
    for (std::size_t i = 0; i < failures.size() && i < kNamed; ++i)
        m += "\nSet " + std::to_string(failures[i].first) + ": " + failures[i].second;
    if (failures.size() > kNamed)
        m += StrFormat("\n\n... and %d more.", static_cast<int>(failures.size() - kNamed));
    return m;
}

FileResult RemoveSetResults(const std::string& folder, const std::string& scenarioName)
{
    for (const std::string& name : {PestRelative(folder, "case.rec"), std::string("COMP2EXP.OUT"), std::string("LAYER.PLT"),
                                    scenarioName + ".ana"}) {
        const std::string path = FindPathNoCase(JoinPath(folder, name));
        if (path.empty() || IsDirectory(path))
            continue;
        if (const FileResult r = DeleteOneFile(path); !r.ok)
            return {false, "The results of the previous set could not be removed:\n" + r.error};
    }
    return {true, {}};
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

    // Sets go to whichever worker is free, each in its own folder; the
    // calling thread only shows the progress.
    CaseWatch watch;
    watch.cancel = calls.cancel;
    watch.waiting = [&](const CaseCounts& c) {
        if (calls.progress && c.started > 0)
            calls.progress(static_cast<int>(c.started), runningText(static_cast<int>(c.started), sets));
    };
    std::vector<CaseOutcome<SetFiles>> outcomes = RunCases<SetFiles>(
        static_cast<std::size_t>(std::max(sets, 0)), workers,
        [&](std::size_t i, int worker) {
            const std::string& folder = folders[static_cast<std::size_t>(worker)];
            const int n = static_cast<int>(i) + 1;
            SetFiles f;
            if (const FileResult removed = RemoveSetResults(folder, scenarioName); !removed.ok) {
                f.failure = removed.error;
                return f;
            }
            const PestRunReport run = calls.runSet ? calls.runSet(n, folder, worker, false) : PestRunReport{};
            f.ran = run.ok;
            f.failure = run.message.empty() ? "the run failed." : run.message;
            readIn(folder, PestRelative(folder, "case.rec"), f.rec);
            readIn(folder, "COMP2EXP.OUT", f.comp);
            return f;
        },
        watch);

    int result = 1;
    GatheredResults gathered;
    std::vector<std::pair<int, std::string>> failures;
    const bool stopped = cancelled(calls.cancel);
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        // A cancelled run keeps what its finished sets gave, and no more.
        if (stopped && !outcomes[i].ran)
            continue;
        // A set whose run threw left nothing to read: its rows say "Error".
        const SetFiles none;
        const SetFiles& f = outcomes[i].ok() ? *outcomes[i].value : none;
        std::string failure;
        if (outcomes[i].error)
            failure = thrownReason(outcomes[i].error);
        else if (!f.ran)
            failure = f.failure;
        if (!gathered.add(n, f) && failure.empty())
            failure = kResultsUnread;
        if (!failure.empty()) {
            result = 0;
            failures.push_back({n, failure});
        }
    }
    if (!failures.empty())
        out.messages.push_back(FailedSetsMessage(failures, static_cast<int>(outcomes.size())));
    for (const auto& f : failures)
        out.failedSets.push_back(f.first);

    writeResult(scenarioDir, "rmse.unc", gathered.rmse(), out.messages);
    writeResult(scenarioDir, "params.unc", gathered.params(), out.messages);
    std::string sorted, error;
    if (!SortCasePhiText(gathered.casePhi, "case.phi", sorted, error))
        sorted = gathered.casePhi;
    writeResult(scenarioDir, "case.phi", sorted, out.messages);
    if (!out.messages.empty())
        result = 0;

    if (calls.progress)
        calls.progress(static_cast<int>(outcomes.size()) + 1, "");
    out.badSets = gathered.badSets || !failures.empty();
    out.result = stopped ? 0 : result;
    out.finalText = stopped ? kRunCancelled : out.badSets ? kBadSetsFound : kRunComplete;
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
    // engine runs; the originals wait aside and always come back. Nothing
    // runs unless they are all set aside whole.
    ModelInputsAside inputs;
    if (const FileResult aside = inputs.SetAside(scenarioDir); !aside.ok) {
        out.result = 0;
        out.messages.push_back("The scenario's model inputs could not be set aside; no set was run.\n" + aside.error);
        return out;
    }

    std::string rmse, params, output;
    bool firstRow = true;
    bool failed = false;
    bool stopped = false;
    int result = 1;
    std::vector<std::pair<int, std::string>> failures;
    const int total = static_cast<int>(selected.size());
    int k = 1;
    for (const SelectedSet& set : selected) {
        if ((stopped = cancelled(calls.cancel)))
            break;
        if (calls.progress)
            calls.progress(k, runningText(k, total));
        ++k;
        if (const FileResult removed = RemoveSetResults(scenarioDir, scenarioName); !removed.ok) {
            result = 0;
            failures.push_back({set.id, removed.error});
            continue;
        }
        // Only sets still above the threshold are worth the parallel agents.
        const bool parallel = !(phiStopThreshold >= set.phi) && useBeoPest;
        const PestRunReport run = calls.runSet ? calls.runSet(set.id, scenarioDir, 0, parallel) : PestRunReport{};
        if (!run.ok) {
            if ((stopped = cancelled(calls.cancel)))
                break;
            result = 0;
            failures.push_back({set.id, run.message.empty() ? "the run failed." : run.message});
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
                failures.push_back({set.id, kResultsUnread});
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
            failures.push_back({set.id, kResultsUnread});
            failed = true;
            break;
        }
        rmse += r + "\n";
        params += p + "\n";
        output += o + "\n";
        const std::string improved = FindPathNoCase(PestFile(scenarioDir, "case.par"));
        if (!improved.empty()) {
            const std::string target = PestFile(scenarioDir, "case" + std::to_string(set.id) + ".par");
            if (const FileResult copied = CopyOneFile(improved, target, true); !copied.ok)
                failures.push_back({set.id, "its improved values were not kept as " + target + ":\n" + copied.error});
        }
    }
    if (!failures.empty())
        out.messages.push_back(FailedSetsMessage(failures, total));
    for (const auto& f : failures)
        out.failedSets.push_back(f.first);

    writeResult(scenarioDir, "rmse.unc", rmse, out.messages);
    writeResult(scenarioDir, "params.unc", params, out.messages);
    writeResult(scenarioDir, "output.unc", output, out.messages);
    // The engine's outputs go back to the original inputs, only once they
    // are there. A cancelled run may have stopped on a model that hangs: it
    // is not started once more, and the user is told what the outputs are.
    if (const FileResult back = inputs.PutBack(); !back.ok) {
        out.messages.push_back(back.error);
        result = 0;
    } else if (stopped) {
        out.messages.push_back("The run was cancelled. The scenario's input files are its own again, but its outputs "
                               "are those of the last set run: run the scenario again.");
    } else if (calls.runEngine) {
        calls.runEngine();
    }
    if (failed || stopped || !failures.empty())
        result = 0;
    out.result = result;
    out.badSets = !failures.empty();
    out.finalText = stopped ? kRunCancelled : failed ? kErrorInRun : out.badSets ? kBadSetsFound : kRunComplete;
    return out;
}

ParameterSetOutcome RunAllSetsThroughSuite(CPestRunner& runner, int sets,
                                           std::function<void(int, const std::string&)> progress,
                                           const std::atomic<bool>* cancel)
{
    ParameterSetOutcome out;
    out.result = 0;
    out.finalText = kErrorInRun;
    if (runner.IsScenarioCurrent() != 1) {
        out.messages.push_back("Scenario data is not up to date.\nRun scenario before running PEST.");
        return out;
    }
    if (const std::string backup = runner.BackupCultivarFiles(); !backup.empty()) {
        out.messages.push_back(backup);
        return out;
    }
    CPestRunner agents;
    agents.SetScenario(runner.ScenarioDir(), runner.ScenarioName());
    agents.SetCpuShare(runner.CpuShare());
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
        const PestRunReport parrep = runner.RunParrep(n, folder);
        return parrep.ok ? runner.RunPestInFolder(1, "case", true, folder, worker + 1, false) : parrep;
    };
    calls.progress = std::move(progress);
    calls.cancel = cancel;
    out = RunAllParameterSets(runner.ScenarioDir(), runner.ScenarioName(), sets, calls);
    if (const std::string restore = runner.RestoreCultivarFiles(); !restore.empty()) {
        out.messages.push_back(restore);
        out.result = 0;
    }
    // Each run has a folder of its own that no later run clears: it goes
    // however the run ends.
    agents.RemoveSlaveFolders();
    return out;
}

ParameterSetOutcome RunSelectedSetsThroughSuite(CPestRunner& runner, const std::vector<SelectedSet>& selected,
                                                double phiStopThreshold, bool useBeoPest,
                                                std::function<void(int, const std::string&)> progress,
                                                const std::atomic<bool>* cancel)
{
    ParameterSetCalls calls;
    calls.runSet = [&runner](int id, const std::string&, int, bool parallel) {
        const PestRunReport parrep = runner.RunParrep(id, "");
        if (!parrep.ok)
            return parrep;
        return parallel ? runner.RunBeoPest(1, "case", true, false)
                        : runner.RunPest(1, "case", true, runner.ScenarioDir(), -1, false);
    };
    calls.progress = std::move(progress);
    calls.runEngine = [&runner] { runner.RunEngine(); };
    calls.cancel = cancel;
    return RunSelectedParameterSets(runner.ScenarioDir(), runner.ScenarioName(), selected, phiStopThreshold, useBeoPest,
                                    calls);
}

} // namespace nivor
