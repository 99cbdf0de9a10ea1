#include "distinput/distinputrun.h"

#include "distinput/customcases.h"
#include "distinput/distinputrunner.h"
#include "distinput/distinputtemplatewriter.h"
#include "distinput/fittables.h"
#include "shared/backgroundjob.h"
#include "shared/casepool.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/notify.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace {

const char kError[] = "Error in run";
const char kCancelled[] = "Run Cancelled";
const char kWriteHint[] = "\nFree space or fix the folder's permissions, then run the cases again.";

// The previous run's "DistInput" (its case outputs may be large) is renamed
// aside at once and deleted in the background while this run samples and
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
            m_deleting.Start([aside] {
                for (const std::string& folder : aside)
                    nivor::DeleteFolderTree(folder, "Scenario.qvp");
            });
    }

private:
    static constexpr const char* kAside = ".DistInput-previous-";
    nivor::BackgroundJob<void> m_deleting;
};

// What one case gave: its rows of both tables, when it ran and fit.
struct CaseFit {
    bool fit = false;
    CaseFitLines lines;
};

// One run: its own runner and template writer over the setup's folders and
// settings, the callbacks, and the case list it keeps whole at every end.
class DistRun {
public:
    DistRun(const DistRunSetup& setup, const DistRunCallbacks& cb)
        : m_setup(setup), m_cb(cb), m_cases(std::max(setup.settings.nParameterSets, 0)),
          m_dist(nivor::JoinPath(setup.scenarioDir, "DistInput")),
          m_caseList(nivor::JoinPath(m_dist, "SuccessfulCaseNumbers.out")),
          m_runner(setup.settings, setup.site), m_templates(setup.settings, setup.site),
          m_successful(static_cast<std::size_t>(m_cases), false)
    {
        m_runner.m_strScenarioDir = setup.scenarioDir;
        m_runner.m_strScenarioName = setup.scenarioName;
        m_runner.m_strProjectDir = setup.projectDir;
        m_runner.m_strMetDir = setup.metDir;
        m_runner.m_strExecutableDir = setup.executableDir;
        m_runner.SetProcessorCount(setup.processors);
        m_runner.m_stop = cb.cancel;
        m_templates.m_strScenarioDir = setup.scenarioDir;
    }

    DistRunResult Run()
    {
        if (m_setup.scenarioDir.empty())
            return end(DistRunEnd::Error, kError);
        // Every case is judged by the engine's comparison with the measured
        // data: without them no case could succeed, however well it ran.
        if (nivor::FindPathNoCase(nivor::JoinPath(m_setup.scenarioDir, "expdata.dat")).empty()) {
            nivor::Notify("This scenario has no measured data (no expdata.dat in " + m_setup.scenarioDir +
                              ").\nEvery case of a distributed-input run is compared with them: enter the observed "
                              "data, run the scenario, then run distributed input again.",
                          nivor::NotifyIcon::Warning);
            return end(DistRunEnd::Error, kError);
        }
        // A fresh folder: nothing of an earlier run may pass for this one's.
        const PreviousRunRemoval previousRun(m_setup.scenarioDir, m_dist);
        for (const char* folder : {"", "/Output", "/NIVOROut", "/Overview", "/Input"})
            nivor::MakeDirectory(m_dist + folder);
        if (!nivor::WriteFileAtomic(m_caseList, "Good Parameter Case Numbers\r\n").ok)
            return end(DistRunEnd::Error, kError);
        if (cancelled())
            return cancel();
        if (std::optional<DistRunResult> early = prepareInputs())
            return *early;
        if (!createTables())
            return fail();
        const int workers = m_cases > 0 ? m_runner.PrepareSlaveFolders() : 0;
        if (m_cases > 0 && workers < 1) {
            m_runner.DeleteSlaveFolders();
            return fail();
        }
        if (cancelled())
            return cancel();
        std::size_t started = 0;
        writeTables(runCases(workers, started));
        if (cancelled())
            return cancel();
        finishList();
        if (m_successes == 0) {
            // The working copies go however the run ends: what a case did
            // is in the case list and the run's log.
            m_runner.DeleteSlaveFolders();
            progress(static_cast<int>(started) + 1);
            return end(DistRunEnd::Error, kError);
        }
        progress(static_cast<int>(started));
        status("Creating results files");
        m_runner.DeleteSlaveFolders();
        if (!m_setup.settings.bSaveCaseOutputs) {
            // The tables are written: the per-case copies were kept only for them.
            for (const char* folder : {"Output", "NIVOROut", "Overview"})
                nivor::DeleteFilesByPattern(nivor::JoinPath(m_dist, folder), "*");
        }
        progress(static_cast<int>(started) + 1);
        return end(DistRunEnd::Complete, "Run Complete", m_successes);
    }

private:
    void status(const std::string& text) const
    {
        if (m_cb.status)
            m_cb.status(text);
    }
    void progress(int position) const
    {
        if (m_cb.progress)
            m_cb.progress(position);
    }
    bool cancelled() const { return m_cb.cancel && m_cb.cancel->load(); }
    DistRunResult end(DistRunEnd how, const char* label, int successful = 0) const
    {
        status("");
        return DistRunResult{how, successful, label};
    }
    void finishList() const { nivor::WriteFileAtomic(m_caseList, CaseListText(m_successful)); }
    // A run that stops early still leaves a complete case list: every case unsuccessful.
    DistRunResult fail() const
    {
        finishList();
        return end(DistRunEnd::Error, kError);
    }
    // A cancelled run leaves the case list (the cases not run unsuccessful) and the whole rows
    // of the tables, and takes the workers' copies away.
    DistRunResult cancel()
    {
        finishList();
        status("Removing the working copies");
        m_runner.DeleteSlaveFolders();
        progress(m_cases + 1);
        return end(DistRunEnd::Cancelled, kCancelled, m_successes);
    }

    // The sampled values, the user's layer sets and the templates; an end of
    // the run when one of them fails or nothing is varied.
    std::optional<DistRunResult> prepareInputs()
    {
        const CDistInputSettings& s = m_setup.settings;
        if (!m_runner.RunLhsSampling())
            return cancelled() ? cancel() : fail();
        if (s.bCustomDistribution) {
            std::string error;
            if (!WriteCustomDistributionCases(m_setup.scenarioDir, s, s.bVaryLayers != 0, error)) {
                nivor::Notify(error, nivor::NotifyIcon::Error);
                return fail();
            }
        }
        if ((s.bVaryLayers || s.bCustomDistribution) &&
            (!m_templates.WritePar2ParFiles().ok || !m_templates.WriteModelInputTemplate().ok))
            return fail();
        if (!m_runner.m_groups.empty() && !m_templates.WriteCultivarTemplates().ok)
            return fail();
        if (!s.bVaryLayers && !s.bCustomDistribution && m_runner.m_groups.empty()) {
            nivor::Notify("You are not using any parameters for distributed input.\nPlease choose to vary a "
                          "parameter in the input section.",
                          nivor::NotifyIcon::Warning);
            progress(m_cases + 1);
            return end(DistRunEnd::NothingToVary, "No variable parameters selected.");
        }
        return std::nullopt;
    }

    // Empty tables, so that a run that makes no row leaves none of an earlier run's.
    bool createTables() const
    {
        bool made = true;
        for (const char* table : {"rmse.unc", "r2.unc"}) {
            if (const nivor::FileResult r = nivor::WriteFileAtomic(nivor::JoinPath(m_dist, table), ""); !r.ok) {
                nivor::Notify("Could not write " + r.error + kWriteHint, nivor::NotifyIcon::None);
                made = false;
            }
        }
        return made;
    }

    // Every case on the workers, each in its own slave folder (worker w in
    // slave folder w + 1); the judgement, the copies and the reading happen
    // there too. The calling thread keeps the dialog painted and shows how
    // many cases have started.
    std::vector<nivor::CaseOutcome<CaseFit>> runCases(int workers, std::size_t& started)
    {
        nivor::CaseWatch watch;
        watch.cancel = m_cb.cancel;
        watch.waiting = [&](const nivor::CaseCounts& c) {
            if (c.started != started && !cancelled()) {
                started = c.started;
                status(nivor::StrFormat("Running parameter set %d of %d", static_cast<int>(started), m_cases));
                progress(static_cast<int>(started));
            }
            if (m_cb.keepPainted)
                m_cb.keepPainted();
        };
        auto outcomes = nivor::RunCases<CaseFit>(
            static_cast<std::size_t>(m_cases), workers,
            [this](std::size_t i, int worker) {
                const int n = static_cast<int>(i) + 1;
                const std::string caseDir = m_runner.CaseDir(worker + 1);
                CaseFit f;
                std::string comp2exp;
                f.fit = m_runner.RunCase(caseDir, n) && m_runner.CheckRunLog(caseDir) &&
                        m_runner.SaveCaseOutputs(caseDir, m_setup.scenarioDir, n) &&
                        nivor::ReadFileBytes(nivor::FindPathNoCase(nivor::JoinPath(caseDir, "COMP2EXP.OUT")), comp2exp)
                            .ok &&
                        ReadCaseFitLines(comp2exp, n, f.lines);
                return f;
            },
            watch);
        started = std::max(started, static_cast<std::size_t>(
                                        std::count_if(outcomes.begin(), outcomes.end(), [](const auto& o) { return o.ran; })));
        return outcomes;
    }

    // The tables, written once and whole after the last case, in case order
    // under the first fitting case's headers; a case counts as successful
    // only when its rows reached the disk.
    void writeTables(const std::vector<nivor::CaseOutcome<CaseFit>>& outcomes)
    {
        std::string rmse, r2;
        std::vector<bool> gathered(static_cast<std::size_t>(m_cases), false);
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            if (!outcomes[i].ok() || !outcomes[i].value->fit)
                continue;
            const CaseFitLines& lines = outcomes[i].value->lines;
            if (rmse.empty()) {
                rmse = lines.rmseHeader + "\r\n";
                r2 = lines.r2Header + "\r\n";
            }
            rmse += lines.rmseRow + "\r\n";
            r2 += lines.r2Row + "\r\n";
            gathered[i] = true;
        }
        if (rmse.empty())
            return;
        for (const auto& [table, text] : {std::pair<const char*, const std::string*>{"rmse.unc", &rmse}, {"r2.unc", &r2}}) {
            if (const nivor::FileResult r = nivor::WriteFileAtomic(nivor::JoinPath(m_dist, table), *text); !r.ok) {
                nivor::Notify("Could not write " + r.error + kWriteHint, nivor::NotifyIcon::None);
                return;
            }
        }
        m_successful = gathered;
        m_successes = static_cast<int>(std::count(gathered.begin(), gathered.end(), true));
    }

    const DistRunSetup& m_setup;
    const DistRunCallbacks& m_cb;
    const int m_cases;
    const std::string m_dist, m_caseList;
    CDistInputRunner m_runner;
    CDistInputTemplateWriter m_templates;
    std::vector<bool> m_successful;
    int m_successes = 0;
};

} // namespace

DistRunResult RunDistributedInput(const DistRunSetup& setup, const DistRunCallbacks& cb)
{
    return DistRun(setup, cb).Run();
}
