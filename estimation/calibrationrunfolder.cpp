#include "estimation/calibrationrunfolder.h"

#include "shared/comp2expfile.h"
#include "shared/fileops.h"
#include "shared/filesteps.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/runwrites.h"
#include "shared/slavefolders.h"
#include "shared/stepjournal.h"

#include <vector>

namespace nivor {

namespace {

// The run's place for the project's analysis folder.
constexpr const char* kAnalysisInRun = ".analysis";

// The run-file list's line that names the daily analysis file.
constexpr int kAnalysisLine = 8;

std::string trimmed(const std::string& s)
{
    const std::size_t a = s.find_first_not_of(" \t\r\"");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t\r\"") - a + 1);
}

// `path` below `folder` ("" when it is not): compared without regard to
// case, as the run-file list is written on either system.
std::string below(const std::string& path, const std::string& folder)
{
    const std::string f = WithoutTrailingSlash(folder) + "/";
    if (path.size() <= f.size() || !EqualsNoCase(path.substr(0, f.size()), f))
        return {};
    return path.substr(f.size());
}

// The analysis folder the scenario's run-file list names on line 8, when it
// is a real folder of the project; "" otherwise.
std::string analysisFolderOf(const std::string& scenarioDir, const std::string& projectDir)
{
    std::vector<std::string> lines;
    const std::string list = FindPathNoCase(JoinPath(scenarioDir, "ipnames.dat"));
    if (list.empty() || !ReadTextLines(list, lines).ok || lines.size() < kAnalysisLine)
        return {};
    const std::string folder = PathFolder(NativePath(trimmed(lines[kAnalysisLine - 1])));
    if (folder.empty() || below(folder + "/x", projectDir).empty() || !below(folder + "/x", scenarioDir).empty() ||
        !IsRealFolder(folder))
        return {};
    return folder;
}

// The second word of a control file's pair line ("tpl  target"), unquoted.
std::string secondWord(const std::string& line)
{
    const std::string t = trimmed(line);
    const std::size_t gap = t.find_first_of(" \t");
    return gap == std::string::npos ? std::string() : trimmed(t.substr(gap));
}

// A path the suite names relative to the run folder ("./pest/par2par.in",
// ".\PEST\p2pcul1.in"), as its folder part and its name.
void splitRelative(std::string path, std::string& folder, std::string& name)
{
    path = NativePath(path);
    while (path.rfind("./", 0) == 0)
        path.erase(0, 2);
    const std::size_t slash = path.find_last_of('/');
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string IpnamesInRunFolder(const std::string& text, const std::string& scenarioDir, const std::string& runDir,
                               const std::string& analysisFolder)
{
    std::string out;
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t nl = text.find('\n', start);
        const std::size_t end = nl == std::string::npos ? text.size() : nl + 1;
        const std::string line = text.substr(start, end - start);
        start = end;
        ++number;
        std::size_t n = line.size();
        while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
            --n;
        const std::string path = NativePath(line.substr(0, n));
        std::string content = line.substr(0, n);
        if (number <= kAnalysisLine) {
            if (const std::string inScenario = below(path, scenarioDir); !inScenario.empty())
                content = WithoutTrailingSlash(runDir) + "/" + inScenario;
            else if (number == kAnalysisLine && !analysisFolder.empty() && !below(path, analysisFolder).empty())
                content = JoinPath(JoinPath(runDir, kAnalysisInRun), below(path, analysisFolder));
        }
        out += content + line.substr(n);
    }
    return out;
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
        if (FileResult r = WriteFileAtomic(list, IpnamesInRunFolder(text, scenarioDir, run.Path(), analysis),
                                           FileSync::NoSync);
            !r.ok)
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
    const std::string pest = PestFolder(scenarioDir);
    const std::string pestName = PestFolderName(scenarioDir);
    std::vector<std::string> lines;
    const std::string control = FindPathNoCase(PestFile(run.Path(), "main.pst"));
    if (control.empty() || !ReadTextLines(control, lines).ok)
        return;
    std::size_t k = 0;
    while (k < lines.size() && lines[k].find("* model input/output") == std::string::npos)
        ++k;
    for (++k; k < lines.size() && (lines[k].empty() || lines[k][0] != '*'); ++k) {
        // An instruction file reads a model output: that is the run's result.
        const std::string pair = trimmed(lines[k]);
        const std::string first = pair.substr(0, pair.find_first_of(" \t"));
        if (first.size() >= 4 && EqualsNoCase(first.substr(first.size() - 4), ".ins"))
            continue;
        std::string folder, name;
        splitRelative(secondWord(lines[k]), folder, name);
        if (name.empty() || !IsPlainName(name))
            continue;
        if (folder.empty()) {
            run.KeepFromPublish(scenarioDir, name);
            continue;
        }
        if (!EqualsNoCase(folder, pestName))
            continue;
        run.KeepFromPublish(pest, name);
        // The derivation input names the model input it writes, after its
        // "* template and model input" line; a cultivar file is given its
        // own values back by the runner after each run.
        std::vector<std::string> in;
        const std::string derivation = FindPathNoCase(PestFile(run.Path(), name));
        if (derivation.empty() || !ReadTextLines(derivation, in).ok)
            continue;
        for (std::size_t j = 0; j + 1 < in.size(); ++j) {
            if (in[j].find("* template and model input") == std::string::npos)
                continue;
            std::string modelFolder, model;
            splitRelative(secondWord(in[j + 1]), modelFolder, model);
            if (modelFolder.empty() && IsPlainName(model) && model.size() > 4 &&
                EqualsNoCase(model.substr(model.size() - 4), ".cul"))
                run.KeepFromPublish(scenarioDir, model);
            break;
        }
    }
}

void KeepModelRunsFromPublish(RunFolder& run, const std::string& scenarioDir)
{
    for (const std::string& name : FindFilesToList(run.Path(), "*", FindKind::Files))
        run.KeepFromPublish(scenarioDir, name);
}

} // namespace nivor
