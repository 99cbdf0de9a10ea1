#include "estimation/casescenarios.h"

#include "estimation/pestfilewriter.h"
#include "estimation/pestrunner.h"
#include "shared/casescenariofile.h"
#include "shared/checkednumbers.h"
#include "shared/cmasters.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestsettings.h"
#include "shared/scenariorecords.h"
#include "shared/scenarioservices.h"
#include "shared/store.h"
#include "shared/strformat.h"
#include "shared/words.h"
#include "shared/workbenchdirs.h"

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
    ScenarioServices& services = GetScenarioServices();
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
        services.saveScenarioAs(g_strProjectDir, sourceDir, name, CaseScenarioDescription(setNumber), newDir,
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

    CPestFileWriter writer(records->pest, records->masterp);
    writer.m_strScenarioDir = newDir;
    if (const PestResult control = writer.WriteControlFileForNoptmax(0); !control.ok)
        problems.push_back(control.error);
    if (const PestRunReport r = runner.RunParrep(setNumber, "."); !r.ok)
        problems.push_back(r.message);

    // The one run of the engine with the set's values. The open scenario was
    // checked to be current before any case was made; the copy itself is new.
    if (const std::string backup = runner.BackupCultivarFiles(); !backup.empty()) {
        problems.push_back(backup);
    } else if (const FileResult args = runner.WritePestArgsFile(-1, newDir, newDir); !args.ok) {
        problems.push_back("The model's argument file could not be written:\n" + args.error);
    } else {
        const PestRunReport pest = runner.RunPestNoCheck(1, "case", false, newDir, -1, true);
        if (!pest.ok)
            problems.push_back(pest.message);
    }
    DeleteOneFile(runner.PestArgsPath(-1));
    if (const std::string restore = runner.RestoreCultivarFiles(); !restore.empty())
        problems.push_back(restore);

    const std::string imported = services.importFromLegacyFolder(newDir, *records);
    if (!imported.empty())
        problems.push_back(imported);
    if (const StoreResult s = SaveStores(newDir, records->masters); !s.ok)
        problems.push_back(s.message);
    // The stamp says what happened to this copy: a failed PARREP, PEST run,
    // import or save leaves its results out of date, never marked current.
    if (const FileResult r = WriteCaseScenarioFile(newDir, setNumber, problems.empty()); !r.ok)
        problems.push_back(r.error);
    for (const std::string& p : problems)
        result.message += (result.message.empty() ? "" : "\n") + p;
    return result;
}

} // namespace nivor
