#include "estimation/parametersetruns.h"

#include "estimation/calibrationrunfolder.h"
#include "estimation/parallelrunnote.h"
#include "estimation/pestrunner.h"
#include "estimation/pestrunresults.h"
#include "estimation/uncertaintyresults.h"
#include "shared/casepool.h"
#include "shared/fileio.h"
#include "shared/checkednumbers.h"
#include "shared/fileops.h"
#include "shared/runfolder.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/strformat.h"
#include "shared/workbenchdirs.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <set>

#include <unistd.h>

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

const char kWriteHint[] = "\nFree space or fix the folder's permissions and run the sets again.";

// Whether the run's tables can be written where they belong, asked before
// any set runs; the tables of the last complete run stay until this run
// completes, so nothing is emptied here.
bool resultsWritable(const std::string& scenarioDir, std::initializer_list<const char*> names,
                     std::vector<std::string>& messages)
{
    const std::string folder = PestFolder(scenarioDir);
    if (const FileResult made = MakeDirectory(folder); !made.ok) {
        messages.push_back("Could not write " + made.error + kWriteHint);
        return false;
    }
    bool ok = true;
    for (const char* name : names) {
        const std::string path = PestFile(scenarioDir, name);
        std::string why;
        if (IsDirectory(path))
            why = "is a folder";
        else if (::access(folder.c_str(), W_OK | X_OK) != 0)
            why = std::strerror(errno);
        if (!why.empty()) {
            messages.push_back("Could not write " + path + ": " + why + kWriteHint);
            ok = false;
        }
    }
    return ok;
}

// The run's files, all in place or none (the last complete run's stay).
bool writeResults(const std::vector<std::pair<std::string, std::string>>& files, std::vector<std::string>& messages)
{
    std::vector<FileToWrite> group;
    for (const auto& [path, text] : files)
        group.push_back({path, text});
    const FileResult r = WriteFilesAtomic(group);
    if (!r.ok)
        messages.push_back("Could not write " + r.error + kWriteHint +
                           "\nThe results of the last complete run are kept.");
    return r.ok;
}

// One set's rows of the tables, from what its run left: its run record
// ("pest/case.rec") and the engine's comparison. A set gives all of its
// rows or none.
struct SetRows {
    std::string phi, rmseHeader, rmse, paramsHeader, params, output;
};

// "" with the rows when the set's results are whole; else why not.
std::string setRows(bool haveRec, const std::string& rec, const std::string& comp, int setNumber, bool withOutput,
                    SetRows& rows)
{
    if (!haveRec)
        return "PEST left no run record (pest/case.rec).";
    rows.phi = ReadCasePhi(rec);
    double phi = 0;
    if (rows.phi == "-1" || ParseDouble(rows.phi, phi) != NumberStatus::Ok || !std::isfinite(phi))
        return "its run record holds no phi.";
    if (!ParamsHeader(rec, rows.paramsHeader) || !ParamsRow(rec, setNumber, rows.params))
        return "its run record holds no parameter table.";
    if (withOutput && !OutputRow(rec, setNumber, rows.output))
        return "its run record holds no observation table.";
    if (!RmseHeader(comp, rows.rmseHeader) || !RmseRow(comp, setNumber, rows.phi, rows.rmse))
        return "the model's COMP2EXP.OUT holds no ROOT MEAN SQUARE ERRORS block.";
    return {};
}

// A set whose PEST did not complete: what PEST wrote about it is kept
// beside the calibration folder as "pest-failed-case<n>.rec" and ".rmr"
// (the next set's run, or the removal of the folder it ran in, takes the
// run's own) and named in place of the record.
std::string withKeptRecords(const std::string& scenarioDir, int set, const std::string& failure,
                            const FailedRunRecordsRead& records)
{
    if (records.files.empty())
        return failure;
    const std::string said = WithoutRecordPointer(failure);
    return said +
           FailedRunRecordsText(KeepFailedRunRecords(scenarioDir, records, "case" + std::to_string(set)), ".", said);
}

// What a set's run left in its worker's folder, read there before the
// worker takes its next set.
struct SetFiles {
    bool ran = false;
    std::string failure;  // why the run failed
    FailedRunRecordsRead records; // what PEST wrote about that
    bool haveRec = false;
    std::string rec, comp;
};

// The three texts of the all-sets run, gathered in set order once every
// set is done. A set that failed gives no row but its "Error" in
// "case.phi"; the headers come from the first set that gives rows, so the
// tables are the same for any number of workers.
struct GatheredResults {
    std::string casePhi = "case   phi\n";
    std::string rmseHeader, paramsHeader, rmseRows, paramsRows;
    int setsWithRows = 0;

    // Set n's rows; "" when it gave them, else why it gave none.
    std::string add(int setNumber, const SetFiles& f, const std::string& failure)
    {
        SetRows rows;
        std::string why = failure;
        if (why.empty())
            why = setRows(f.haveRec, f.rec, f.comp, setNumber, false, rows);
        if (!why.empty()) {
            casePhi += CasePhiRow(setNumber, "-1") + "\n";
            return why;
        }
        if (rmseHeader.empty())
            rmseHeader = rows.rmseHeader + "\n";
        if (paramsHeader.empty())
            paramsHeader = rows.paramsHeader + "\n";
        rmseRows += rows.rmse + "\n";
        paramsRows += rows.params + "\n";
        casePhi += CasePhiRow(setNumber, rows.phi) + "\n";
        ++setsWithRows;
        return {};
    }
    std::string rmse() const { return rmseHeader + rmseRows; }
    std::string params() const { return paramsHeader + paramsRows; }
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

// What the user is told of a run that stopped before it completed.
std::string keptMessage(const char* how)
{
    return std::string("The run was ") + how + ": the tables of the last complete run are kept.";
}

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
    for (const std::string& name : {PestRelative(folder, "case.rec"), PestRelative(folder, "case.rmr"),
                                    std::string("COMP2EXP.OUT"), std::string("LAYER.PLT"),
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
    if (!resultsWritable(scenarioDir, {"case.phi", "rmse.unc", "params.unc"}, out.messages)) {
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
    const bool hadTables = !FindPathNoCase(PestFile(scenarioDir, "case.phi")).empty();

    // Sets go to whichever worker is free, each in its own folder; the
    // calling thread only shows the progress.
    CaseWatch watch;
    watch.cancel = calls.cancel;
    watch.waiting = [&](const CaseCounts& c) {
        if (calls.progress && c.started > 0 && !cancelled(calls.cancel))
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
            if (!run.ok)
                f.records = ReadFailedRunRecords(folder, "case");
            f.haveRec = readIn(folder, PestRelative(folder, "case.rec"), f.rec);
            readIn(folder, "COMP2EXP.OUT", f.comp);
            return f;
        },
        watch);

    // A cancelled run's rows are no results: the calibration folder, its
    // tables and sampled sets, goes back as the last complete run left it,
    // and nothing of this run is written.
    if (cancelled(calls.cancel)) {
        out.messages.push_back(hadTables ? "The run was cancelled: the last complete run's parameter sets and tables "
                                           "are kept."
                                         : "The run was cancelled: no run of the parameter sets has completed, so "
                                           "there are no tables.");
        if (calls.progress)
            calls.progress(static_cast<int>(outcomes.size()) + 1, "");
        out.result = 0;
        out.finalText = kRunCancelled;
        return out;
    }
    // The sets were sampled afresh for this run, so the tables become this
    // run's: no set that failed has a row.
    int result = 1;
    GatheredResults gathered;
    std::vector<std::pair<int, std::string>> failures;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const SetFiles none;
        const SetFiles& f = outcomes[i].ok() ? *outcomes[i].value : none;
        std::string failure;
        if (outcomes[i].error)
            failure = thrownReason(outcomes[i].error);
        else if (!f.ran)
            failure = withKeptRecords(calls.recordsDir.empty() ? scenarioDir : calls.recordsDir, n, f.failure,
                                      f.records);
        if (const std::string why = gathered.add(n, f, failure); !why.empty()) {
            result = 0;
            failures.push_back({n, why});
        }
    }
    if (!failures.empty())
        out.messages.push_back(FailedSetsMessage(failures, static_cast<int>(outcomes.size())));
    for (const auto& f : failures)
        out.failedSets.push_back(f.first);

    std::string sorted, error;
    if (!SortCasePhiText(gathered.casePhi, "case.phi", sorted, error))
        sorted = gathered.casePhi;
    const bool written = writeResults({{PestFile(scenarioDir, "case.phi"), sorted},
                                       {PestFile(scenarioDir, "rmse.unc"), gathered.rmse()},
                                       {PestFile(scenarioDir, "params.unc"), gathered.params()}},
                                      out.messages);
    if (calls.progress)
        calls.progress(static_cast<int>(outcomes.size()) + 1, "");
    out.badSets = !failures.empty();
    out.result = written ? result : 0;
    out.finalText = !written ? kErrorInRun : out.badSets ? kBadSetsFound : kRunComplete;
    return out;
}

namespace {

// The rows of the sets run so far, under the first good set's headers.
struct SetTables {
    std::string rmseHeader, paramsHeader, outputHeader, rmse, params, output;
    // PEST's improved values of each set, given to its "pest/case<id>.par"
    // only with the tables, once the run completes.
    std::vector<std::pair<std::string, std::string>> improved;

    // Takes the rows and improved values set `id` left in `work`; empty,
    // or why the set gave none (nothing taken then).
    std::string Gather(const std::string& work, int id)
    {
        std::string rec, comp, pst, par;
        const bool haveRec = readIn(work, PestRelative(work, "case.rec"), rec);
        readIn(work, "COMP2EXP.OUT", comp);
        SetRows rows;
        std::string why = setRows(haveRec, rec, comp, id, true, rows);
        std::string header;
        if (why.empty() && outputHeader.empty() &&
            !(readIn(work, PestRelative(work, "case.pst"), pst) && OutputHeader(pst, header)))
            why = "its control file pest/case.pst holds no observation data.";
        if (why.empty() && !readIn(work, PestRelative(work, "case.par"), par))
            why = "PEST left no improved values (pest/case.par).";
        if (!why.empty())
            return why;
        if (rmseHeader.empty()) {
            rmseHeader = rows.rmseHeader + "\n";
            paramsHeader = rows.paramsHeader + "\n";
            outputHeader = header + "\n";
        }
        rmse += rows.rmse + "\n";
        params += rows.params + "\n";
        output += rows.output + "\n";
        improved.push_back({"case" + std::to_string(id) + ".par", par});
        return {};
    }
};

} // namespace

ParameterSetOutcome RunSelectedParameterSets(const std::string& scenarioDir, const std::string& scenarioName,
                                             const std::vector<SelectedSet>& selected, double phiStopThreshold,
                                             bool useBeoPest, const ParameterSetCalls& calls)
{
    ParameterSetOutcome out;
    out.finalText = kErrorInRun;
    out.result = 0;
    if (selected.empty())
        return out;
    if (!resultsWritable(scenarioDir, {"rmse.unc", "params.unc", "output.unc"}, out.messages))
        return out;

    // The sets run in a folder of their own, on copies of the scenario and
    // its calibration folder: their model runs rewrite the inputs and
    // outputs there only, so the scenario's outputs stay those of its own
    // inputs. Only the tables and the sets' improved values reach the
    // calibration folder, by the publish, once the run completes; a cancel or
    // a run without results changes nothing.
    RunFolder run;
    if (const FileResult made = MakeCalibrationRunFolder(run, scenarioDir, calls.projectDir, ModelRuns::Scratch);
        !made.ok) {
        out.messages.push_back("No set was run: the folder the sets work in could not be made.\n" + made.error);
        return out;
    }
    const std::string work = run.Path();
    if (calls.prepare && !calls.prepare(work)) {
        if (const FileResult gone = run.Discard(); !gone.ok)
            out.messages.push_back(gone.error);
        return out;
    }
    if (calls.workIn)
        calls.workIn(work);

    SetTables tables;
    bool stopped = false;
    std::vector<std::pair<int, std::string>> failures;
    const int total = static_cast<int>(selected.size());
    int k = 1;
    for (const SelectedSet& set : selected) {
        if ((stopped = cancelled(calls.cancel)))
            break;
        if (calls.progress)
            calls.progress(k, runningText(k, total));
        ++k;
        if (const FileResult removed = RemoveSetResults(work, scenarioName); !removed.ok) {
            failures.push_back({set.id, removed.error});
            continue;
        }
        // Only sets still above the threshold are worth the parallel agents.
        const bool parallel = !(phiStopThreshold >= set.phi) && useBeoPest;
        const PestRunReport report = calls.runSet ? calls.runSet(set.id, work, 0, parallel) : PestRunReport{};
        if (!report.ok) {
            if ((stopped = cancelled(calls.cancel)))
                break;
            // Read now: the next set's run writes over it.
            failures.push_back({set.id, withKeptRecords(scenarioDir, set.id,
                                                        report.message.empty() ? "the run failed." : report.message,
                                                        ReadFailedRunRecords(work, "case"))});
            continue;
        }
        if (std::string why = tables.Gather(work, set.id); !why.empty())
            failures.push_back({set.id, std::move(why)});
    }
    if (calls.workIn)
        calls.workIn(scenarioDir);
    if (!failures.empty() && !stopped) {
        out.messages.push_back(FailedSetsMessage(failures, total));
        for (const auto& f : failures)
            out.failedSets.push_back(f.first);
    }
    // A run that stopped or gave no row publishes nothing.
    const auto discarded = [&run, &out](std::string said) {
        if (const FileResult gone = run.Discard(); !gone.ok)
            said += "\n" + gone.error;
        out.messages.push_back(std::move(said));
        return out;
    };
    if (stopped) {
        out.finalText = kRunCancelled;
        return discarded(keptMessage("cancelled") +
                         "\nThe scenario's inputs and outputs are as they were before the run.");
    }
    if (tables.rmseHeader.empty())
        return discarded("No parameter set gave results: the tables of the last complete run are kept.");

    // The tables and the improved values are the run's results; whatever
    // else the sets wrote into the copies (their records, the model runs)
    // is their scratch.
    const std::string pest = PestFolder(scenarioDir);
    const std::string pestCopy = run.PathOf(pest);
    std::vector<std::pair<std::string, std::string>> results = {
        {JoinPath(pestCopy, "rmse.unc"), tables.rmseHeader + tables.rmse},
        {JoinPath(pestCopy, "params.unc"), tables.paramsHeader + tables.params},
        {JoinPath(pestCopy, "output.unc"), tables.outputHeader + tables.output}};
    for (const auto& [name, text] : tables.improved)
        results.push_back({JoinPath(pestCopy, name), text});
    std::set<std::string> published;
    for (const auto& [path, text] : results)
        published.insert(PathName(path));
    if (!writeResults(results, out.messages)) {
        if (const FileResult gone = run.Discard(); !gone.ok)
            out.messages.push_back(gone.error);
        return out;
    }
    KeepModelRunsFromPublish(run, scenarioDir);
    run.KeepLastRunsFiles(pest);
    for (const std::string& folder : {pest, pestCopy})
        for (const std::string& name : FindFilesToList(folder, "*", FindKind::Files))
            if (!published.count(name))
                run.KeepFromPublish(pest, name);
    const PublishResult done = run.Publish();
    if (!done.ok) {
        // Refused before its journal, nothing was changed; cut after it, the
        // scenario's next open finishes the publish.
        const bool nothingChanged = !run.Path().empty();
        out.messages.push_back(done.error +
                               (nothingChanged ? "\nThe results of the last complete run are kept." : std::string()));
        if (nothingChanged)
            (void)run.Discard();
        return out;
    }
    if (!run.Told().empty())
        out.messages.push_back(run.Told());
    // Every set has run: the bar is full.
    if (calls.progress)
        calls.progress(total + 1, "");
    // Tables put beside the user's, or of inputs changed meanwhile, are not
    // this run's whole result: published, but not told complete.
    if (!done.AllPublished())
        return out;
    out.badSets = !failures.empty();
    out.result = failures.empty() ? 1 : 0;
    out.finalText = out.badSets ? kBadSetsFound : kRunComplete;
    return out;
}

ParameterSetOutcome RunAllSetsThroughSuite(CPestRunner& runner, int sets,
                                           std::function<void(int, const std::string&)> progress,
                                           const std::atomic<bool>* cancel, const std::string& recordsDir)
{
    ParameterSetOutcome out;
    out.result = 0;
    out.finalText = kErrorInRun;
    if (runner.IsScenarioCurrent() != 1) {
        out.messages.push_back(NotCurrentMessage("running the parameter sets"));
        return out;
    }
    if (const std::string backup = runner.BackupCultivarFiles(); !backup.empty()) {
        out.messages.push_back(backup);
        return out;
    }
    CPestRunner agents;
    agents.SetExecutableDir(runner.ExecutableDir());
    agents.SetScenario(runner.ScenarioDir(), runner.ScenarioName());
    agents.SetProject(runner.ProjectDir(), runner.MetDir());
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
    calls.recordsDir = recordsDir;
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
                                                std::function<bool(const std::string&)> prepare,
                                                std::function<void(int, const std::string&)> progress,
                                                const std::atomic<bool>* cancel)
{
    if (runner.IsScenarioCurrent() != 1) {
        ParameterSetOutcome out;
        out.result = 0;
        out.finalText = kErrorInRun;
        out.messages.push_back(NotCurrentMessage("running the parameter sets"));
        return out;
    }
    ParameterSetCalls calls;
    std::string note; // where the agents' port lock had to be kept instead
    const std::string scenario = runner.ScenarioDir();
    calls.workIn = [&runner](const std::string& folder) { runner.SetScenario(folder, runner.ScenarioName()); };
    calls.runSet = [&runner, &note](int id, const std::string&, int, bool parallel) {
        const PestRunReport parrep = runner.RunParrep(id, "");
        if (!parrep.ok)
            return parrep;
        const PestRunReport run = parallel ? runner.RunBeoPest(1, "case", true, false)
                                           : runner.RunPest(1, "case", true, runner.ScenarioDir(), -1, false);
        if (std::string n = ParallelRunNote(runner, parallel, run); !n.empty())
            note = std::move(n);
        return run;
    };
    calls.prepare = std::move(prepare);
    calls.progress = std::move(progress);
    calls.cancel = cancel;
    calls.projectDir = runner.ProjectDir();
    ParameterSetOutcome out = RunSelectedParameterSets(scenario, runner.ScenarioName(), selected,
                                                       phiStopThreshold, useBeoPest, calls);
    // Told once for all the sets, as Run Main tells it after its run.
    if (!note.empty())
        out.messages.push_back(note);
    return out;
}

} // namespace nivor
