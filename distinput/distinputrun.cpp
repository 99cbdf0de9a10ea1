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

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

const char kError[] = "Error in run";

struct Tables {
    std::string rmse, r2;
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

    // A fresh folder: nothing of an earlier run may pass for this one's.
    const std::string dist = nivor::JoinPath(scenario, "DistInput");
    if (const std::string old = nivor::FindPathNoCase(dist); !old.empty())
        nivor::DeleteFolderTree(old, "Scenario.qvp");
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

    if (!runner.RunLhsSampling())
        return fail();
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
        if (!nivor::WriteFileAtomic(nivor::JoinPath(dist, table), "").ok) {
            nivor::Notify(std::string("Could not write to DistInput\\") + table + "!", nivor::NotifyIcon::None);
            tablesMade = false;
        }
    }
    if (!tablesMade)
        return fail();
    const int threads = cases > 0 ? runner.PrepareSlaveFolders() : 0;
    if (cases > 0 && threads < 1)
        return fail();

    std::atomic<int> started{0}, finished{0};
    int successes = 0;
    bool headersWritten = false;
    if (cases > 0) {
        omp_set_num_threads(threads);
#pragma omp parallel num_threads(threads)
        {
            const int t = omp_get_thread_num();
            const std::function<void()> tick = t == 0 ? cb.keepPainted : std::function<void()>();
#pragma omp for schedule(static) nowait
            for (int i = 0; i < cases; ++i) {
                const int count = ++started;
                if (t == 0) {
                    status(nivor::StrFormat("Running parameter set %d of %d", count, cases));
                    progress(count);
                }
                const int n = i + 1;
                const std::string caseDir = runner.CaseDir(t + 1);
                const bool ran = runner.RunCase(caseDir, n, tick);
#pragma omp critical
                {
                    std::string comp2exp;
                    CaseFitLines lines;
                    if (ran && runner.CheckRunLog(caseDir) && runner.SaveCaseOutputs(caseDir, scenario, n) &&
                        nivor::ReadFileBytes(nivor::FindPathNoCase(nivor::JoinPath(caseDir, "COMP2EXP.OUT")), comp2exp)
                            .ok &&
                        ReadCaseFitLines(comp2exp, n, lines)) {
                        if (!headersWritten) {
                            tables.rmse = lines.rmseHeader + "\r\n";
                            tables.r2 = lines.r2Header + "\r\n";
                            headersWritten = true;
                        }
                        tables.rmse += lines.rmseRow + "\r\n";
                        tables.r2 += lines.r2Row + "\r\n";
                        // Written after every case: the tables on disk always hold whole rows.
                        const bool written = nivor::WriteFileAtomic(nivor::JoinPath(dist, "rmse.unc"), tables.rmse).ok &&
                                             nivor::WriteFileAtomic(nivor::JoinPath(dist, "r2.unc"), tables.r2).ok;
                        if (written) {
                            successful[static_cast<std::size_t>(i)] = true;
                            ++successes;
                        }
                    }
                }
                ++finished;
            }
            // Thread 0 keeps the windows painted while the others finish their blocks.
            if (t == 0 && cb.keepPainted) {
                while (finished.load() < cases) {
                    cb.keepPainted();
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            }
        }
    }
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
