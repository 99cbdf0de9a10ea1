#include "estimation/calibrationrunfolder.h"

#include "estimation/controlfileinputs.h"

#include "shared/comp2expfile.h"
#include "shared/fileops.h"
#include "shared/filesteps.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/runwrites.h"
#include "shared/slavefolders.h"
#include "shared/stepjournal.h"

#include <filesystem>
#include <vector>

namespace nivor {

namespace {

// The run's place for the project's analysis folder.
constexpr const char* kAnalysisInRun = ".analysis";

// The analysis folder the scenario's run-file list names on line 8, when a
// run may write there; "" otherwise.
std::string analysisFolderOf(const std::string& scenarioDir, const std::string& projectDir)
{
    std::string text;
    const std::string list = FindPathNoCase(JoinPath(scenarioDir, "ipnames.dat"));
    if (list.empty() || !ReadFileBytes(list, text).ok)
        return {};
    return RunFileListAnalysisFolder(text, scenarioDir, projectDir);
}

} // namespace

RunFileListResult IpnamesInRunFolder(const std::string& text, const std::string& scenarioDir, const std::string& runDir,
                                     const std::string& analysisFolder, const std::vector<std::string>& subfolders,
                                     const std::string& listDir)
{
    RunFileListPlan plan;
    plan.workDir = listDir.empty() ? scenarioDir : listDir;
    plan.places.push_back({scenarioDir, runDir});
    for (const std::string& sub : subfolders)
        plan.places.push_back({JoinPath(scenarioDir, sub), JoinPath(runDir, sub)});
    plan.analysisFolder = analysisFolder;
    plan.analysisInRun = JoinPath(runDir, kAnalysisInRun);
    plan.analysisNowhere = JoinPath(plan.analysisInRun, "none");
    return RunFileListForRun(text, plan);
}

FileResult MakeCalibrationRunFolder(RunFolder& run, const std::string& scenarioDir, const std::string& projectDir,
                                    ModelRuns modelRuns)
{
    std::vector<RunTarget> more{{PestFolder(scenarioDir), PestFolderName(scenarioDir)}};
    const std::string analysis = analysisFolderOf(scenarioDir, projectDir);
    if (!analysis.empty() && modelRuns == ModelRuns::Published)
        more.push_back({analysis, kAnalysisInRun, {}, false, false});
    // The model runs write every output afresh: the last run's need not come
    // in, but for the comparison file, which the writers read.
    std::vector<std::string> notCopied;
    for (std::string& name : ReplacedOutputPatterns())
        if (!EqualsNoCase(name, kComp2ExpFile) && !EqualsNoCase(name, "STATE.BIN"))
            notCopied.push_back(std::move(name));
    if (FileResult made = run.Make(scenarioDir, notCopied, more); !made.ok)
        return made;
    // The model runs' outputs never replace a scenario run's whole set.
    run.KeepLastRunsFiles(scenarioDir);
    // The scenario's stamp is the light's, which its window may rewrite while the run goes.
    run.NotAnInput(scenarioDir, PathName(ResolvePathNoCase(JoinPath(scenarioDir, "Scenario.qvp"))));
    const auto undo = [&run](FileResult r) {
        if (const FileResult gone = run.Discard(); !gone.ok)
            r.error += "\n" + gone.error;
        return r;
    };
    if (!analysis.empty() && modelRuns == ModelRuns::Scratch)
        if (FileResult r = MakeDirectory(JoinPath(run.Path(), kAnalysisInRun)); !r.ok)
            return undo(r);
    if (const std::string list = FindPathNoCase(JoinPath(run.Path(), "ipnames.dat")); !list.empty()) {
        std::string text;
        if (FileResult r = ReadFileBytes(list, text); !r.ok)
            return undo(r);
        const RunFileListResult repointed =
            IpnamesInRunFolder(text, scenarioDir, run.Path(), analysis, {PestFolderName(scenarioDir)});
        if (!repointed.ok)
            return undo({false, JoinPath(scenarioDir, PathName(list)) + ": " + repointed.error});
        if (FileResult r = WriteFileAtomic(list, repointed.text, FileSync::NoSync); !r.ok)
            return undo(r);
        run.KeepFromPublish(scenarioDir, PathName(list));
    }
    if (FileResult r = RetargetSlaveQvxFiles(scenarioDir, run.Path(), projectDir); !r.ok)
        return undo(r);
    for (const std::string& name : FindFilesToList(run.Path(), "*.qvx", FindKind::Files))
        run.KeepFromPublish(scenarioDir, name);
    return {true, {}};
}

void KeepSuiteScratchFromPublish(RunFolder& run, const std::string& scenarioDir)
{
    // As the run's own control file names them: the targets of its
    // templates, and the cultivar files the derivation inputs write, which
    // the runner gives back their own values after each run.
    const ControlFileInputs inputs = ControlFileInputsIn(run.Path());
    for (const std::string& name : inputs.ownFolder)
        run.KeepFromPublish(scenarioDir, name);
    const std::string pest = PestFolder(scenarioDir);
    for (const std::string& name : inputs.derivationInputs)
        run.KeepFromPublish(pest, name);
    for (const std::string& name : inputs.cultivarFiles)
        run.KeepFromPublish(scenarioDir, name);
}

void KeepModelRunsFromPublish(RunFolder& run, const std::string& scenarioDir)
{
    for (const std::string& name : FindFilesToList(run.Path(), "*", FindKind::Files))
        run.KeepFromPublish(scenarioDir, name);
}

} // namespace nivor
