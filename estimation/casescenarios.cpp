#include "estimation/casescenarios.h"

#include "estimation/calibrationrunfolder.h"
#include "estimation/pestfilewriter.h"
#include "estimation/pestrunner.h"
#include "shared/casescenariofile.h"
#include "shared/checkednumbers.h"
#include "shared/cmasters.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/pestsettings.h"
#include "shared/runfolder.h"
#include "shared/scenariorecords.h"
#include "shared/scenarioservices.h"
#include "shared/store.h"
#include "shared/strformat.h"
#include "shared/words.h"

#include <memory>

namespace nivor {

std::string UncertaintyCaseExistsMessage(int setNumber)
{
    return StrFormat("Scenario for case %d already exists.", setNumber);
}

std::vector<int> MarkedSets(const std::vector<std::pair<std::string, std::string>>& useAndSet)
{
    std::vector<int> sets;
    for (const auto& [use, set] : useAndSet) {
        int mark = 0, n = 0;
        if (ParseInt(Trim(use), mark) == NumberStatus::Ok && mark != 0 && ParseInt(Trim(set), n) == NumberStatus::Ok)
            sets.push_back(n);
    }
    return sets;
}

namespace {

// A message of the suite as the user reads it: the run's folder is gone by
// then, and each file it names there is the case scenario's copy.
std::string inCaseTerms(std::string text, const std::string& runDir, const std::string& caseDir)
{
    for (std::size_t at = 0; !runDir.empty() && (at = text.find(runDir, at)) != std::string::npos;
         at += caseDir.size())
        text.replace(at, runDir.size(), caseDir);
    return text;
}

// PARREP's set n and PEST's one run of the engine on it, in `run`, the
// folder of the case scenario `caseDir` (named `name`, its records
// `records`): what they wrote is published when PEST ran, else discarded.
// Each step needs what the one before made this time: without the control
// file, PARREP's set or PEST's run of the model the case holds the open
// scenario's values, and importing them would pass them off as the set's.
// False, with the reasons added to `problems`, when the case does not hold
// the set's values.
bool runCase(RunFolder& run, const std::string& caseDir, const std::string& name, int setNumber,
             ScenarioRecords& records, CPestRunner& runner, std::vector<std::string>& problems)
{
    const std::string work = run.Path();
    // The runner works on the run's copy until the case is done, then on the open scenario again.
    const std::string runnersDir = runner.ScenarioDir();
    const std::string runnersName = runner.ScenarioName();
    runner.SetScenario(work, name);
    std::vector<std::string> said;
    const auto valuesTaken = [&] {
        CPestFileWriter writer(records.pest, records.masterp);
        writer.m_strScenarioDir = work;
        writer.m_strExecutableDir = runner.ExecutableDir();
        if (const PestResult control = writer.WriteControlFileForNoptmax(0); !control.ok) {
            // The writer has told the reason.
            said.push_back("The control file " + PestFile(caseDir, "main.pst") + " could not be written.");
            return false;
        }
        if (const PestRunReport r = runner.RunParrep(setNumber, "."); !r.ok) {
            said.push_back(r.message);
            return false;
        }
        if (const FileResult stale = RemoveIfPresent(PestFile(work, "case.rec")); !stale.ok) {
            said.push_back("PEST was not run: the run record of the scenario copied could not be removed:\n" +
                           stale.error);
            return false;
        }
        // The one run of the engine with the set's values. The open scenario was
        // checked to be current before any case was made; the copy itself is new.
        bool ran = false;
        if (const std::string backup = runner.BackupCultivarFiles(); !backup.empty()) {
            said.push_back(backup);
        } else if (const FileResult args = runner.WritePestArgsFile(-1, work, work); !args.ok) {
            said.push_back("The model's argument file could not be written:\n" + args.error);
        } else {
            const PestRunReport pest =
                runner.RequireOutput(runner.RunPestNoCheck(1, "case", false, work, -1, true), "PEST", "case.rec");
            ran = pest.ok;
            if (!pest.ok)
                said.push_back(pest.message);
        }
        if (const FileResult gone = RemoveIfPresent(runner.PestArgsPath(-1)); !gone.ok)
            said.push_back("The model's argument file could not be removed:\n" + gone.error);
        // It names the run's folder: never the case's file, even when it stays.
        run.KeepFromPublish(PestFolder(caseDir), PathName(runner.PestArgsPath(-1)));
        if (const std::string restore = runner.RestoreCultivarFiles(); !restore.empty())
            said.push_back(restore);
        return ran;
    };
    const bool ran = valuesTaken();
    runner.SetScenario(runnersDir, runnersName);
    for (const std::string& p : said)
        problems.push_back(inCaseTerms(p, work, caseDir));
    PublishResult ended;
    if (ran) {
        ended = run.Publish();
    } else {
        const FileResult gone = run.Discard();
        ended.ok = gone.ok;
        ended.error = gone.error;
    }
    if (ran && !ended.ok && !run.Path().empty())
        (void)run.Discard(); // refused before its journal: nothing was changed
    if (!ended.ok)
        problems.push_back(ended.error);
    if (!run.Told().empty())
        problems.push_back(run.Told());
    // Values put beside the user's, or taken while an input changed, are not the set's.
    return ran && ended.AllPublished();
}

} // namespace

CaseScenarioResult CreateCaseScenario(int setNumber, CPestRunner& runner)
{
    CaseScenarioResult result;
    const ScenarioServices& services = CurrentScenarioServices();
    if (!services.saveScenarioAs || !services.retargetScenarioFiles || !services.importFromLegacyFolder) {
        result.message = "Case scenarios cannot be made: the workbench has not installed its scenario services.";
        return result;
    }
    const std::string sourceDir = runner.ScenarioDir();
    const std::string sourceName = runner.ScenarioName();
    const std::string name = CaseScenarioName(sourceName, setNumber);
    // The case's records: Save As reads the copy's into them, the control
    // file is written from them and the import writes there, never into the
    // open scenario's.
    auto records = std::make_unique<ScenarioRecords>();
    std::string newDir;
    const ScenarioCopyResult made =
        services.saveScenarioAs(runner.ProjectDir(), sourceDir, name, CaseScenarioDescription(setNumber), newDir,
                               *records);
    if (!made.ok) {
        result.message = made.exists ? UncertaintyCaseExistsMessage(setNumber) : made.error;
        return result;
    }
    result.made = true;
    result.dir = newDir;
    std::vector<std::string> problems;
    // A new copy is stamped as never run and loses its engine control file;
    // PEST's one run of the engine and the import both need that file.
    if (const FileResult r = CopyEngineControlFile(sourceDir, newDir); !r.ok)
        problems.push_back(r.error);
    // A copy whose run-file list still names the open scenario would run the
    // engine on the open scenario's inputs and over its analysis file.
    const FileResult retargeted = services.retargetScenarioFiles(sourceDir, newDir, name);
    if (!retargeted.ok)
        problems.push_back(retargeted.error);

    RunFolder run;
    bool taken = false;
    if (retargeted.ok) {
        if (const FileResult madeRun = MakeCalibrationRunFolder(run, newDir, runner.ProjectDir()); !madeRun.ok)
            problems.push_back("PARREP and PEST were not run: the folder they work in could not be made.\n" +
                               madeRun.error);
        else
            taken = runCase(run, newDir, name, setNumber, *records, runner, problems);
    }
    if (taken) {
        const std::string imported = services.importFromLegacyFolder(newDir, *records);
        if (!imported.empty())
            problems.push_back(imported);
        if (const StoreResult s = SaveStores(newDir, records->masters); !s.ok)
            problems.push_back(s.message);
    } else {
        problems.insert(problems.begin(), "The scenario " + name + " does not hold the values of parameter set " +
                                              std::to_string(setNumber) + ":");
    }
    // The stamp says what happened to this copy: a failed PARREP, PEST run,
    // import or save leaves its results out of date, never marked current.
    if (const FileResult r = WriteCaseScenarioFile(newDir, setNumber, problems.empty()); !r.ok)
        problems.push_back(r.error);
    for (const std::string& p : problems)
        result.message += (result.message.empty() ? "" : "\n") + p;
    return result;
}

} // namespace nivor
