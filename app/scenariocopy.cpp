#include "app/scenariocopy.h"

#include "app/projectfile.h"
#include "app/resultsstatus.h"
#include "app/scenariofile.h"
#include "app/workingbackup.h"
#include "shared/fileio.h"

#include "shared/entrykind.h"
#include "shared/filecompare.h"
#include "shared/fileops.h"
#include "shared/hiddencopy.h"
#include "shared/paths.h"
#include "shared/scenarionames.h"

#include <filesystem>

namespace nivor {

namespace {

// Last two components of a path written with either separator: "folder/file".
bool lastTwoParts(const std::string& line, std::string& folder, std::string& file)
{
    const std::string p = NativePath(line);
    const std::size_t last = p.rfind('/');
    if (last == std::string::npos || last == 0)
        return false;
    const std::size_t prev = p.rfind('/', last - 1);
    if (prev == std::string::npos)
        return false;
    folder = p.substr(prev + 1, last - prev - 1);
    file = p.substr(last + 1);
    return true;
}

std::string lineEndOf(const std::string& text)
{
    return text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
}

FileResult retargetIpnames(const std::string& newDir, const std::string& projectDir, const std::string& newName)
{
    const std::string path = FindPathNoCase(JoinPath(newDir, "ipnames.dat"));
    if (path.empty())
        return {true, ""};
    std::vector<std::string> lines;
    FileResult r = ReadTextLines(path, lines);
    if (!r.ok)
        return r;
    std::string oldFolder, file;
    if (!lines.empty())
        lastTwoParts(lines[0], oldFolder, file);
    for (std::size_t k = 0; k < lines.size() && k < 8; ++k) {
        if (k == 7) {
            lines[k] = JoinPath(JoinPath(projectDir, "Analysis"), newName + ".ana");
            continue;
        }
        std::string folder;
        if (!lastTwoParts(lines[k], folder, file))
            continue;
        if (!oldFolder.empty() && folder == oldFolder)
            folder = newName;
        lines[k] = JoinPath(JoinPath(projectDir, folder), file);
    }
    return WriteFileAtomic(path, JoinLines(lines, LineEnd::CRLF));
}

FileResult retargetControlFile(const std::string& path, const std::string& scenarioLine)
{
    std::string text;
    FileResult r = ReadFileBytes(path, text);
    if (!r.ok)
        return r;
    std::vector<std::string> lines = SplitLines(text);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].find("= DATABASE FILE LOCATIONS") == std::string::npos)
            continue;
        if (k + 3 < lines.size()) {
            lines[k + 3] = scenarioLine;
            return WriteFileAtomic(path, JoinLines(lines, lineEndOf(text) == "\r\n" ? LineEnd::CRLF : LineEnd::LF));
        }
        break;
    }
    return {true, ""};
}

} // namespace

FileResult RetargetScenarioFiles(const std::string& /*sourceDir*/, const std::string& newDir,
                                 const std::string& newName)
{
    return RetargetScenarioFilesFor(newDir, PathFolder(NativePath(newDir)), newName);
}

FileResult RetargetScenarioFilesFor(const std::string& copyDir, const std::string& projectDir, const std::string& newName)
{
    const std::string dir = NativePath(copyDir);
    FileResult first = retargetIpnames(dir, projectDir, newName);
    const std::string scenarioLine = JoinPath(projectDir, newName) + "/";
    for (const std::string& qvx : FindFilesToList(dir, "*.qvx", FindKind::Files)) {
        FileResult r = retargetControlFile(JoinPath(dir, qvx), scenarioLine);
        if (first.ok && !r.ok)
            first = r;
    }
    return first;
}

namespace {

constexpr const char* kCopyStem = ".scenariocopy.";

} // namespace

FileResult MakeScenarioFolder(const std::string& projectDir, const std::string& name, const ScenarioFill& fill)
{
    if (IsReservedScenarioName(name))
        return {false, ReservedScenarioNameMessage(name)};
    return MakeFolderWhole(projectDir, name, kCopyStem, fill);
}

bool IsScenarioCopyName(const std::string& entry) { return entry.rfind(kCopyStem, 0) == 0; }

void RemoveCutScenarioCopies(const std::string& projectDir, std::vector<std::string>& notes)
{
    for (const CutCopy& cut : RemoveCutCopies(projectDir, kCopyStem, kScenarioFileName)) {
        if (cut.link) {
            // A link of that name is no copy of ours: only the link goes,
            // and the note names it as what it is.
            std::error_code ec;
            const std::string target = std::filesystem::read_symlink(cut.path, ec).string();
            if (std::filesystem::remove(cut.path, ec))
                notes.push_back("A link named like an unfinished copy of a scenario was removed (" + cut.path +
                                (target.empty() ? std::string() : ", which pointed to " + target) +
                                "); what it pointed to was not touched.");
            continue;
        }
        const std::string what = cut.inside.empty() ? std::string("a scenario") : "the scenario \"" + cut.inside + "\"";
        if (cut.removed.ok)
            notes.push_back("An unfinished copy of " + what + ", cut short when the workbench stopped, was removed (" +
                            cut.path + ").");
    }
}

std::string NotAScenarioToCopy(const std::string& folder)
{
    if (!IsDirectory(folder))
        return "\"" + folder + "\" is not a folder, so nothing was copied.";
    // A project's own scenario file would be taken for a scenario's, and the
    // whole project copied in as a scenario no list shows.
    if (!FindPathNoCase(JoinPath(folder, kProjectFileName)).empty())
        return "\"" + folder + "\" is a project (it holds " + kProjectFileName +
               "), not a scenario, so nothing was copied.\nTo copy one of its scenarios, choose that scenario's own "
               "folder inside it: the folder that holds its " + kScenarioFileName + ".";
    if (FindPathNoCase(JoinPath(folder, kScenarioFileName)).empty())
        return "\"" + folder + "\" holds no " + kScenarioFileName +
               ", so it is not a scenario, and nothing was copied.\nChoose a scenario's own folder: the folder that "
               "holds its " + kScenarioFileName + ".";
    return "";
}

ScenarioImportResult CopyScenarioFromProject(const std::string& sourceDir, const std::string& projectDir,
                                             bool asItIs)
{
    ScenarioImportResult r;
    std::error_code ec;
    const std::string src = std::filesystem::weakly_canonical(NativePath(sourceDir), ec).string();
    if (src.empty()) {
        r.message = "\"" + sourceDir + "\" is not a folder, so nothing was copied.";
        return r;
    }
    if (r.message = NotAScenarioToCopy(src); !r.message.empty())
        return r;
    const std::string name = PathName(src);
    if (IsReservedScenarioName(name)) {
        r.message = ReservedScenarioNameReason(name) + "\nNothing was copied: rename the folder " + src +
                    ", then copy it again.";
        return r;
    }
    // Copied, it would be listed beside (or instead of) the name without
    // the blank, and look the same.
    if (EndsWithBlank(name)) {
        r.message = "The scenario name \"" + name + "\" ends with a blank, which no list shows: it would look the "
                    "same as the name without it.\nNothing was copied: rename the folder " + src +
                    ", then copy it again.";
        return r;
    }
    const std::string target = JoinPath(projectDir, name);
    const std::string dest = std::filesystem::weakly_canonical(NativePath(target), ec).string();
    if (dest == src) {
        r.message = "\"" + name + "\" is already a scenario of this project.";
        return r;
    }
    // A scenario of the same name would be merged with the copy and lose
    // its own files.
    if (!FindPathNoCase(target).empty()) {
        r.message = "This project already has a scenario \"" + name +
                    "\".\nNothing was copied: rename or delete it first.";
        return r;
    }
    // A copy never carries the journal of a step cut in the source. Only
    // once it is sure to be made: a refused copy changes nothing. One open
    // in a window here had its steps finished at its open, and what that
    // window (or a run of it) has going now is not a crash's; nor, maybe, is
    // what one the caller could not hold has.
    if (!asItIs)
        if (const FileResult f = FinishCutStepsOf(PathFolder(src), name, r.notes); !f.ok) {
            r.message = "The scenario \"" + name + "\" holds a step that was cut short when the workbench stopped, and "
                        "it could not be finished:\n" + f.error + "\nNothing was copied.";
            return r;
        }
    // Not whole, the project must not list it as a scenario; a copy still
    // naming the other project's files would run on them.
    std::vector<std::string> notFiles;
    const FileResult c = MakeScenarioFolder(projectDir, name, [&](const std::string& copy) {
        notFiles.clear();
        FileResult made = CopyFolderTree(src, copy, {}, FileSync::NoSync, &notFiles);
        return made.ok ? RetargetScenarioFilesFor(copy, projectDir, name) : made;
    });
    if (!c.ok) {
        r.message = "The scenario could not be copied to " + target + ":\n" + c.error;
        return r;
    }
    if (!notFiles.empty())
        r.notes.push_back(LeftOutNote("The copy of the scenario", notFiles));
    r.ok = true;
    r.newDir = target;
    return r;
}

ClimateFileCopy CompareClimateFile(const std::string& sourcePath, const std::string& metDir)
{
    const std::string target = JoinPath(metDir, PathName(sourcePath));
    std::error_code ec;
    if (!std::filesystem::exists(target, ec))
        return ClimateFileCopy::Copy;
    if (std::filesystem::equivalent(sourcePath, target, ec))
        return ClimateFileCopy::AlreadyThere;
    if (FilesHoldSameBytes(sourcePath, target))
        return ClimateFileCopy::AlreadyThere;
    return ClimateFileCopy::AskReplace;
}

bool CopiedWeatherDiffers(const std::string& scenarioDir, const std::string& sourceMetDir, const std::string& metDir)
{
    for (const std::string& used : ChosenWeatherFiles(scenarioDir, metDir)) {
        std::string here, there;
        if (!ReadFileBytes(used, here).ok)
            return true;
        const std::string source = FindPathNoCase(JoinPath(sourceMetDir, PathName(used)));
        if (!source.empty() && (!ReadFileBytes(source, there).ok || here != there))
            return true;
    }
    return false;
}

} // namespace nivor
