/*
 * Does the checks and the file work for making, copying and opening a project, and shows no boxes
 * itself: refusals and notes go back to the caller as text. The target checks return an empty
 * string when the target can be used. CreateNewProject and SaveProjectAs return false when they
 * fail as a whole, and true, perhaps with a message, once there is a project; its paths then come
 * from fillPaths. A new project is built in its final folder, while a copy is built in a hidden
 * folder and renamed, after steps cut short in the source's scenarios have been finished.
 */
#include "app/projectops.h"

#include "app/projectfile.h"
#include "app/scenariofile.h"
#include "app/scenariocopy.h"
#include "app/workingbackup.h"
#include "shared/entrykind.h"
#include "shared/fileops.h"
#include "shared/hiddencopy.h"
#include "shared/paths.h"
#include "shared/runfolder.h"
#include "shared/scenariolock.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace nivor {

namespace {

// The hidden folder a copy of a project is built in, beside its target.
constexpr const char* kProjectCopyStem = ".projectcopy.";

// weakly_canonical resolves links in the part of the path that exists and only tidies the rest, so
// a target that is not made yet can be compared too. The error code keeps a file system error from
// throwing.
std::string canonical(const std::string& p)
{
    std::error_code ec;
    return std::filesystem::weakly_canonical(NativePath(p), ec).lexically_normal().string();
}

// A folder counts as inside itself. Trailing slashes go first, then the outer path is compared
// with a slash added, so that only whole folder names match: "/w/proj/a" is inside "/w/proj", but
// "/w/proj2" is not, as its eighth character is "2" and not "/".
bool isInside(const std::string& inner, const std::string& outer)
{
    std::string a = canonical(inner), b = canonical(outer);
    while (a.size() > 1 && a.back() == '/')
        a.pop_back();
    while (b.size() > 1 && b.back() == '/')
        b.pop_back();
    return a == b || a.compare(0, b.size() + 1, b + "/") == 0;
}

// A folder that cannot be read counts as not empty, so CheckSaveAsTarget refuses it. An empty file
// would pass this test, which is why the caller asks IsDirectory first.
bool isEmptyFolder(const std::string& dir)
{
    std::error_code ec;
    return std::filesystem::is_empty(dir, ec) && !ec;
}

// Only works out the paths and makes nothing. The scenario folder stays empty until
// CreateNewProject has an example scenario to name; a copied project starts without one.
void fillPaths(const std::string& projectDir, ProjectPaths& out)
{
    out.projectDir = projectDir;
    out.metDir = JoinPath(projectDir, "Meteorology");
    out.analysisDir = JoinPath(projectDir, "Analysis");
    out.scenarioDir.clear();
}

} // namespace

// Gives one message per illegal character, however often it occurs in the name, and an empty list
// for a name without any.
std::vector<std::string> IllegalNameMessages(const std::string& name, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& c : IllegalNameChars())
        if (name.find(c) != std::string::npos)
            out.push_back(prefix + name + " contains illegal character \"" + c +
                          "\"\n  Please remove any of these characters <,>,:,\",?,\\,/,|,* from the name");
    return out;
}

// The empty name counts as blank too, since the search finds nothing in it.
bool IsBlankName(const std::string& name) { return name.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string BlankNameMessage(const std::string& field)
{
    return "The field \"" + field + "\" is empty.\nPlease type a name.";
}

// Gives the folder that holds the project, so a new one is offered beside the current one:
// "/home/u/p" gives "/home/u". A path without a separator comes back unchanged.
std::string DefaultProjectLocation(const std::string& projectDir)
{
    const std::size_t last = projectDir.find_last_of("/\\");
    if (last == std::string::npos)
        return projectDir;
    // A Windows drive root keeps its three characters ("C:\"), the root keeps "/".
    const bool drive = projectDir.size() >= 3 && projectDir[1] == ':';
    // The floor matters just below a root: for "C:\Proj" the last separator is at 2, but 3
    // characters are kept, giving "C:\"; for "/p" it is at 0 and 1 is kept, giving "/".
    const std::size_t keep = drive ? 3 : 1;
    return projectDir.substr(0, std::max(last, keep));
}

// Any .qvp file directly in the folder makes it a project folder here, whatever the file's name.
bool IsWorkspaceFolder(const std::string& folder)
{
    return !FindFilesToList(folder, "*.qvp", FindKind::Files).empty();
}

// Takes either a project folder or a scenario folder. With the project file in it, the folder is
// the project and scenarioName stays empty; otherwise "/p/A/" gives the project "/p" and the
// scenario "A". The parent is not tested for a project file, so the caller must not take the
// result as proof of a project.
ProjectFolder ResolveProjectFolder(const std::string& folder)
{
    ProjectFolder f;
    std::string dir = NativePath(folder);
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    if (!FindPathNoCase(JoinPath(dir, kProjectFileName)).empty()) {
        f.projectDir = dir;
        return f;
    }
    f.scenarioName = PathName(dir);
    f.projectDir = PathFolder(dir);
    if (f.projectDir.empty())
        f.projectDir = "/";
    return f;
}

std::string CheckNewProjectTarget(const std::string& location, const std::string& name)
{
    if (IsWorkspaceFolder(location))
        return kWorkspaceInWorkspace;
    const std::string target = FindPathNoCase(JoinPath(location, name));
    // An existing folder is accepted, even with files in it, as long as it holds no project; a
    // plain file of that name is refused.
    if (!target.empty() && (!IsDirectory(target) || IsWorkspaceFolder(target)))
        return kFolderInUse;
    return "";
}

// Stops at the first pattern that fails; files copied for earlier patterns stay in the target.
FileResult CopyExampleWeather(const std::string& sourceDir, const std::string& targetDir)
{
    for (const char* pattern : {"*.BRK", "*.MET", "*.SNO", "*.HRT"})
        if (FileResult r = ShellCopyFiles(sourceDir, targetDir, pattern); !r.ok)
            return r;
    return {true, {}};
}

FileResult CopyExampleAnalysis(const std::string& sourceDir, const std::string& targetDir)
{
    // The analysis file is optional: a source folder without it counts as success.
    if (FindPathNoCase(JoinPath(sourceDir, "New Scenario.ana")).empty())
        return {true, {}};
    return CopyFileToDir(sourceDir, "New Scenario.ana", targetDir);
}

// The message is written only when there is something to say and is not cleared on success, so the
// caller must pass it in empty.
bool CreateNewProject(const std::string& location, const std::string& name, const std::string& description,
                      bool exampleScenario, const std::string& startupDir, ProjectPaths& out, std::string& message)
{
    if (IsBlankName(name)) {
        message = BlankNameMessage("Name");
        return false;
    }
    const std::string dir = ResolvePathNoCase(JoinPath(location, name));
    FileResult r = MakeDirectory(dir);
    if (r.ok)
        r = WriteProjectHeader(dir, description);
    if (!r.ok) {
        message = r.error;
        return false;
    }
    // From here on the project counts as made: later failures go into the message and the result
    // is still true.
    fillPaths(dir, out);
    for (const std::string& folder : {out.metDir, out.analysisDir})
        if (r.ok)
            r = MakeDirectory(folder);
    if (r.ok && exampleScenario) {
        // Set before the copying starts, so that the failure branch knows which folder to remove.
        out.scenarioDir = JoinPath(dir, kExampleScenarioName);
        // The project is there; an example scenario that is not whole is not.
        r = MakeScenarioFolder(dir, kExampleScenarioName,
                               [&](const std::string& copy) { return CopyScenarioFiles(startupDir, copy, FileSync::NoSync); });
        if (r.ok)
            r = CopyExampleWeather(startupDir, out.metDir);
        if (r.ok)
            r = CopyExampleAnalysis(startupDir, out.analysisDir);
        if (!r.ok) {
            message = "The example scenario could not be copied:\n" + r.error;
            // The failure may have come before the folder existed, so it is looked for first. Only
            // the scenario's folder is removed; weather files that were already copied stay in the
            // project.
            if (PathExists(out.scenarioDir))
                if (const FileResult gone = DeleteFolderTree(out.scenarioDir); !gone.ok)
                    message += "\nWhat was copied could not be removed: " + gone.error;
            message += "\nThe project was made without it.";
            // Without this the caller would make a folder that has just been removed the current
            // scenario.
            out.scenarioDir.clear();
            return true;
        }
    }
    if (!r.ok)
        message = r.error;
    return true;
}

// Stricter than CheckNewProjectTarget: an existing target must be an empty folder, so that the
// copy cannot mix with other files.
std::string CheckSaveAsTarget(const std::string& projectDir, const std::string& location, const std::string& name)
{
    if (!IsDirectory(location))
        return "didn't change directory to :" + location;
    if (IsWorkspaceFolder(location))
        return kWorkspaceInWorkspace;
    const std::string target = JoinPath(location, name);
    // The location's own .qvp test does not catch deeper folders: with the project "/w/proj" and
    // the location "/w/proj/Analysis", only this test refuses the target.
    if (isInside(target, projectDir))
        return "Project Directory: " + target +
               "\nlies inside the current project, which would be copied into itself.\n  Please choose another...";
    const std::string existing = FindPathNoCase(target);
    if (!existing.empty() && (!IsDirectory(existing) || !isEmptyFolder(existing)))
        return "Project Directory: " + existing + " already exists and is not empty.\n  Please choose another...";
    return "";
}

// A scenario is a folder directly under the project that holds the scenario file. Names that begin
// with "." or "~" are passed over even if they hold one, as hidden copies and working backups do
// not count as scenarios.
std::vector<std::string> ProjectScenarioDirs(const std::string& projectDir)
{
    std::vector<std::string> dirs;
    for (const std::string& folder : FindFilesToList(projectDir, "*", FindKind::Folders))
        if (!folder.empty() && folder[0] != '.' && folder[0] != '~' &&
            !FindPathNoCase(JoinPath(JoinPath(projectDir, folder), kScenarioFileName)).empty())
            dirs.push_back(JoinPath(projectDir, folder));
    return dirs;
}

bool SaveProjectAs(const std::string& projectDir, const std::vector<std::string>& scenarioDirs,
                   const std::string& location, const std::string& name, const std::string& description,
                   ProjectPaths& out, std::string& message, const OpenHere& openHere)
{
    message = IsBlankName(name) ? BlankNameMessage("Name") : CheckSaveAsTarget(projectDir, location, name);
    if (!message.empty())
        return false;
    const std::string dir = ResolvePathNoCase(JoinPath(location, name));
    // No copy carries the journal of a step a crash cut: each scenario's is
    // finished first, or the scenario is left out. One open here had its
    // steps finished at its open, and its folder is its window's.
    std::vector<std::string> notes;
    std::set<std::string> leftOut;
    // The project folder is listed once for every scenario's run folders.
    const RunFolderNames runFolders = ListRunFolderNames(projectDir);
    for (const std::string& scenarioDir : scenarioDirs) {
        // openHere may be empty; then no scenario is taken as open and each one is settled.
        if (openHere && openHere(scenarioDir))
            continue;
        const std::string folder = PathName(scenarioDir);
        if (const FileResult f = FinishCutStepsOf(projectDir, folder, notes, &runFolders); !f.ok) {
            // Kept as the bare folder name, because notProjectData compares it with the names at
            // the top of the project.
            leftOut.insert(folder);
            notes.push_back(f.error);
        }
    }
    // A copy an earlier Save Project As here could not finish.
    for (const CutCopy& cut : RemoveCutCopies(location, kProjectCopyStem, kProjectFileName)) {
        if (cut.link)
            continue; // not ours, and nothing is done through it
        if (!cut.removed.ok)
            notes.push_back("A copy of a project cut short when the workbench stopped could not be removed: " +
                            cut.removed.error);
        else if (cut.inside.empty())
            notes.push_back("A folder left by a copy of a project that the workbench stopped during was removed (" +
                            cut.path + "); it was empty.");
        else
            notes.push_back("An unfinished copy of the project \"" + cut.inside +
                            "\", cut short when the workbench stopped, was removed (" + cut.path + ").");
    }
    // Neither a scenario's working backup ("~" + name, left over or of an
    // open scenario), its removal or a scenario copy cut short, nor a
    // scenario's lock file, nor a version-control placeholder belongs to
    // the copy. Another entry whose name begins with "~" is the user's (a
    // scenario an earlier version let be so named): copied, and named, as
    // the project lists none of them.
    std::vector<std::string> tilde;
    // True leaves an entry out. The path is relative to the project, and one without a slash lies
    // at its top: "~old" is tested as a backup, while "A/~old" is simply copied. Only ".gitkeep"
    // is left out at every depth.
    const CopySkip notProjectData = [&](const std::string& rel) {
        const bool top = rel.find('/') == std::string::npos;
        if (top && rel[0] == '~') {
            if (IsWorkbenchBackup(JoinPath(projectDir, rel)))
                return true;
            tilde.push_back(rel);
        }
        return (top && (IsScenarioLockName(rel) || IsHiddenBackupName(rel) || IsScenarioCopyName(rel) ||
                        leftOut.count(rel))) ||
               PathName(rel) == ".gitkeep";
    };
    // Built whole beside the target and renamed into place: a cut copy is
    // never found under the project's name, and the project stays.
    std::vector<std::string> notFiles;
    const FileResult r = MakeFolderWhole(
        location, PathName(dir), kProjectCopyStem,
        [&](const std::string& copy) {
            // Both lists are filled during the copying, so they start empty here; were the copy
            // built a second time, entries would otherwise be named twice.
            notFiles.clear();
            tilde.clear();
            FileResult made = CopyFolderTree(projectDir, copy, notProjectData, FileSync::NoSync, &notFiles);
            // Written after the tree, which brings the source's own project file along, so that
            // the copy ends up with the new description and the source keeps its own.
            return made.ok ? WriteProjectHeader(copy, description) : made;
        },
        true);
    if (!r.ok) {
        message = "The project could not be copied to " + dir + ":\n" + r.error;
        return false;
    }
    fillPaths(dir, out);
    if (!notes.empty()) {
        message = "Before the project was copied:";
        for (const std::string& note : notes)
            message += "\n\n" + note;
    }
    // Each scenario left out has also added a note, so the message already has text and the blank
    // lines can go in without a test.
    if (!leftOut.empty()) {
        message += "\n\nThese scenarios were left out of the copy, as a step cut short in them could not be finished:";
        for (const std::string& folder : leftOut)
            message += "\n" + folder;
    }
    if (!tilde.empty()) {
        // Sorted because the order in which the copy meets the entries need not be alphabetical.
        std::sort(tilde.begin(), tilde.end());
        message += std::string(message.empty() ? "" : "\n\n") +
                   "These entries have names that begin with \"~\", as the workbench's own backups do, but are no "
                   "backups; they were copied as they are, and the project does not list them as scenarios:";
        for (const std::string& entry : tilde)
            message += "\n" + entry;
    }
    if (!notFiles.empty())
        message += (message.empty() ? "" : "\n\n") + LeftOutNote("The copy of the project", notFiles);
    return true;
}

// Returns 1 for a project that can be opened and 2 with a message otherwise; projectDir is written
// only for 1. The file name must match exactly, case included, while the Meteorology folder is
// found in any case but must be a folder.
int CheckOpenProject(const std::string& chosenFile, std::string& projectDir, std::string& message)
{
    const std::string file = NativePath(chosenFile);
    const std::string name = PathName(file);
    if (name != kProjectFileName) {
        message = "Can only open Project.qvp files...\n\"" + name + "\" is not a valid project file. Please choose another...";
        return 2;
    }
    const std::string folder = PathFolder(file);
    const std::string met = FindPathNoCase(JoinPath(folder, "Meteorology"));
    if (met.empty() || !IsDirectory(met)) {
        message = "Directory Structure Invalid.\nUnable to open the project.";
        return 2;
    }
    projectDir = folder;
    message.clear();
    return 1;
}

} // namespace nivor
