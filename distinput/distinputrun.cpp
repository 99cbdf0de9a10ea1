#include "distinput/distinputrun.h"

#include "distinput/customcases.h"
#include "distinput/distinputrunner.h"
#include "distinput/distinputtemplatewriter.h"
#include "distinput/fittables.h"
#include "shared/distinputsettings.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/notify.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

namespace {

const char kError[] = "Error in run";
const char kCancelled[] = "Run Cancelled";
const char kWriteHint[] = "\nFree space or fix the folder's permissions, then run the cases again.";

// Hands the run's cancel flag to the runner for as long as the run lasts.
class StopWhile {
public:
    StopWhile(CDistInputRunner& runner, const std::atomic<bool>* stop) : m_runner(runner) { runner.m_stop = stop; }
    ~StopWhile() { m_runner.m_stop = nullptr; }
    StopWhile(const StopWhile&) = delete;
    StopWhile& operator=(const StopWhile&) = delete;

private:
    CDistInputRunner& m_runner;
};

struct Tables {
    std::string rmse, r2;
};

// The previous run's "DistInput" (its case outputs may be large) is renamed
// aside at once and deleted on a thread of its own while this run samples and
// runs its cases, instead of before them. The destructor waits for the
// delete, so nothing of it outlives the run; a folder left aside by a run
// that was killed goes with it.
class PreviousRunRemoval {
public:
    PreviousRunRemoval(const std::string& scenario, const std::string& dist)
    {
        std::vector<std::string> aside;
        for (const std::string& name : nivor::FindFilesToList(scenario, kAside + std::string("*"),
                                                              nivor::FindKind::Folders))
            aside.push_back(nivor::JoinPath(scenario, name));
        const std::string old = nivor::FindPathNoCase(dist);
        // A folder that holds a scenario is never deleted.
        if (!old.empty() && !nivor::PathExists(nivor::JoinPath(old, "Scenario.qvp"))) {
            std::string name = nivor::JoinPath(scenario, kAside + std::string("XXXXXX"));
            if (::mkdtemp(name.data()) && std::rename(old.c_str(), name.c_str()) == 0) {
                aside.push_back(name);
            } else {
                ::rmdir(name.c_str());
                nivor::DeleteFolderTree(old, "Scenario.qvp");
            }
        }
        if (!aside.empty())
            m_deleting = std::jthread([aside] {
                for (const std::string& folder : aside)
                    nivor::DeleteFolderTree(folder, "Scenario.qvp");
            });
    }

private:
    static constexpr const char* kAside = ".DistInput-previous-";
    std::jthread m_deleting;
};

} // namespace

DistRunResult RunDistributedInput(const std::string& scenarioDir, const std::string& scenarioName,
                                  const DistRunCallbacks& cb)
{
    CDistInputSettings& s = g_DistInputSettings;
    CDistInputRunner& runner = g_DistInputRunner;
    const int cases = std::max(s.nParameterSets, 0);
    const std::string scenario = scenarioDir.empty() ? nivor::GetCurrentDir() : scenarioDir;
    runner.m_strScenarioDir = scenario;
    runner.m_strScenarioName = scenarioName;
    auto status = [&](const std::string& text) {
        if (cb.status)
            cb.status(text);
    };
    auto progress = [&](int position) {
        if (cb.progress)
            cb.progress(position);
    };
    auto end = [&](DistRunEnd how, const char* label, int successful = 0) {
        status("");
        return DistRunResult{how, successful, label};
    };
    auto cancelled = [&] { return cb.cancel && cb.cancel->load(); };
    const StopWhile stopWhile(runner, cb.cancel);

    // A fresh folder: nothing of an earlier run may pass for this one's.
    const std::string dist = nivor::JoinPath(scenario, "DistInput");
    const PreviousRunRemoval previousRun(scenario, dist);
    for (const char* folder : {"", "/Output", "/NIVOROut", "/Overview", "/Input"})
        nivor::MakeDirectory(dist + folder);
    const std::string caseList = nivor::JoinPath(dist, "SuccessfulCaseNumbers.out");
    if (!nivor::WriteFileAtomic(caseList, "Good Parameter Case Numbers\r\n").ok)
        return end(DistRunEnd::Error, kError);

    std::vector<bool> successful(static_cast<std::size_t>(cases), false);
    auto finishList = [&]() { nivor::WriteFileAtomic(caseList, CaseListText(successful)); };
    // A run that stops early still leaves a complete case list: every case unsuccessful.
    auto fail = [&]() {
        finishList();
        return end(DistRunEnd::Error, kError);
    };
    int successes = 0;
    // A cancelled run leaves the case list (the cases not run unsuccessful) and the whole rows
    // of the tables, and takes the workers' copies away.
    auto cancel = [&]() {
        finishList();
        status("Removing the working copies");
        runner.DeleteSlaveFolders();
        progress(cases + 1);
        return end(DistRunEnd::Cancelled, kCancelled, successes);
    };

    if (cancelled())
        return cancel();
    if (!runner.RunLhsSampling())
        return cancelled() ? cancel() : fail();
    if (s.bCustomDistribution) {
        std::string error;
        if (!WriteCustomDistributionCases(scenario, s.bVaryLayers != 0, error)) {
            nivor::Notify(error, nivor::NotifyIcon::Error);
            return fail();
        }
    }
    CDistInputTemplateWriter& templates = g_DistInputTemplateWriter;
    templates.m_strScenarioDir = scenario;
    if ((s.bVaryLayers || s.bCustomDistribution) &&
        (!templates.WritePar2ParFiles().ok || !templates.WriteModelInputTemplate().ok))
        return fail();
    if (!runner.m_groups.empty() && !templates.WriteCultivarTemplates().ok)
        return fail();
    if (!s.bVaryLayers && !s.bCustomDistribution && runner.m_groups.empty()) {
        nivor::Notify("You are not using any parameters for distributed input.\nPlease choose to vary a parameter "
                      "in the input section.",
                      nivor::NotifyIcon::Warning);
        progress(cases + 1);
        return end(DistRunEnd::NothingToVary, "No variable parameters selected.");
    }

    Tables tables;
    bool tablesMade = true;
    for (const char* table : {"rmse.unc", "r2.unc"}) {
        if (const nivor::FileResult r = nivor::WriteFileAtomic(nivor::JoinPath(dist, table), ""); !r.ok) {
            nivor::Notify("Could not write " + r.error + kWriteHint, nivor::NotifyIcon::None);
            tablesMade = false;
        }
    }
    if (!tablesMade)
        return fail();
    const int threads = cases > 0 ? runner.PrepareSlaveFolders() : 0;
    if (cases > 0 && threads < 1)
        return fail();

    if (cancelled())
        return cancel();
    std::atomic<int> started{0}, finished{0};
    bool headersWritten = false;
    // Cases whose rows are in the tables; they count once the tables are written.
    std::vector<bool> gathered(static_cast<std::size_t>(cases), false);
    if (cases > 0) {
        omp_set_num_threads(threads);
#pragma omp parallel num_threads(threads)
        {
            const int t = omp_get_thread_num();
            const std::function<void()> tick = t == 0 ? cb.keepPainted : std::function<void()>();
            // Cases go to whichever worker is free: a case that runs long holds up no other.
#pragma omp for schedule(dynamic, 1) nowait
            for (int i = 0; i < cases; ++i) {
                if (cancelled()) {
                    ++finished;
                    continue;
                }
                const int count = ++started;
                if (t == 0) {
                    status(nivor::StrFormat("Running parameter set %d of %d", count, cases));
                    progress(count);
                }
                const int n = i + 1;
                const std::string caseDir = runner.CaseDir(t + 1);
                const bool ran = runner.RunCase(caseDir, n, tick);
                // The judgement, the copies and the reading happen in the worker's own
                // folders; only the tables in memory are shared.
                std::string comp2exp;
                CaseFitLines lines;
                const bool fit =
                    ran && runner.CheckRunLog(caseDir) && runner.SaveCaseOutputs(caseDir, scenario, n) &&
                    nivor::ReadFileBytes(nivor::FindPathNoCase(nivor::JoinPath(caseDir, "COMP2EXP.OUT")), comp2exp).ok &&
                    ReadCaseFitLines(comp2exp, n, lines);
                if (fit) {
#pragma omp critical
                    {
                        if (!headersWritten) {
                            tables.rmse = lines.rmseHeader + "\r\n";
                            tables.r2 = lines.r2Header + "\r\n";
                            headersWritten = true;
                        }
                        tables.rmse += lines.rmseRow + "\r\n";
                        tables.r2 += lines.r2Row + "\r\n";
                        gathered[static_cast<std::size_t>(i)] = true;
                    }
                }
                ++finished;
            }
            // Thread 0 keeps the windows painted while the others finish their cases.
            if (t == 0 && cb.keepPainted) {
                while (finished.load() < cases) {
                    cb.keepPainted();
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            }
        }
    }
    // The tables, written once and whole after the last case; a case counts
    // as successful only when its rows reached the disk.
    if (headersWritten) {
        bool written = true;
        for (const auto& [table, text] : {std::pair<const char*, const std::string*>{"rmse.unc", &tables.rmse},
                                          {"r2.unc", &tables.r2}}) {
            if (const nivor::FileResult r = nivor::WriteFileAtomic(nivor::JoinPath(dist, table), *text); !r.ok) {
                nivor::Notify("Could not write " + r.error + kWriteHint, nivor::NotifyIcon::None);
                written = false;
            }
        }
        if (written) {
            successful = gathered;
            successes = static_cast<int>(std::count(gathered.begin(), gathered.end(), true));
        }
    }
    if (cancelled())
        return cancel();
    finishList();
    if (successes == 0) {
        progress(started.load() + 1);
        return end(DistRunEnd::Error, kError);
    }
    progress(started.load());
    status("Creating results files");
    runner.DeleteSlaveFolders();
    if (!s.bSaveCaseOutputs) {
        // The tables are written: the per-case copies were kept only for them.
        for (const char* folder : {"Output", "NIVOROut", "Overview"})
            nivor::DeleteFilesByPattern(nivor::JoinPath(dist, folder), "*");
    }
    progress(started.load() + 1);
    return end(DistRunEnd::Complete, "Run Complete", successes);
}
