#include "estimation/casescenarios.h"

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
    if (const FileResult r = services.retargetScenarioFiles(sourceDir, newDir, name); !r.ok)
        problems.push_back(r.error);
    // The runner works on the copy until the case is done, then on the open scenario again.
    runner.SetScenario(newDir, name);
    struct BackToSource {
        CPestRunner& runner;
        const std::string& dir;
        const std::string& name;
        ~BackToSource() { runner.SetScenario(dir, name); }
    } back{runner, sourceDir, sourceName};

    // Each step needs what the one before made this time: without the
    // control file, PARREP's set or PEST's run of the model the copy holds
    // the open scenario's values, and importing them would pass them off as
    // the set's. The copy then stays stamped out of date, and says why.
    const auto valuesTaken = [&] {
        CPestFileWriter writer(records->pest, records->masterp);
        writer.m_strScenarioDir = newDir;
        writer.m_strExecutableDir = runner.ExecutableDir();
        if (const PestResult control = writer.WriteControlFileForNoptmax(0); !control.ok) {
            // The writer has told the reason.
            problems.push_back("The control file " + PestFile(newDir, "main.pst") + " could not be written.");
            return false;
        }
        if (const PestRunReport r = runner.RunParrep(setNumber, "."); !r.ok) {
            problems.push_back(r.message);
            return false;
        }
        if (const FileResult stale = RemoveIfPresent(PestFile(newDir, "case.rec")); !stale.ok) {
            problems.push_back("PEST was not run: the run record of the scenario copied could not be removed:\n" +
                               stale.error);
            return false;
        }
        // The one run of the engine with the set's values. The open scenario was
        // checked to be current before any case was made; the copy itself is new.
        bool ran = false;
        if (const std::string backup = runner.BackupCultivarFiles(); !backup.empty()) {
            problems.push_back(backup);
        } else if (const FileResult args = runner.WritePestArgsFile(-1, newDir, newDir); !args.ok) {
            problems.push_back("The model's argument file could not be written:\n" + args.error);
        } else {
            const PestRunReport pest =
                runner.RequireOutput(runner.RunPestNoCheck(1, "case", false, newDir, -1, true), "PEST", "case.rec");
            ran = pest.ok;
            if (!pest.ok)
                problems.push_back(pest.message);
        }
        if (const FileResult gone = RemoveIfPresent(runner.PestArgsPath(-1)); !gone.ok)
            problems.push_back("The model's argument file could not be removed:\n" + gone.error);
        if (const std::string restore = runner.RestoreCultivarFiles(); !restore.empty())
            problems.push_back(restore);
        return ran;
    };
    if (valuesTaken()) {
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
