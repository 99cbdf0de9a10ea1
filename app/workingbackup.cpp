#include "app/workingbackup.h"

#include "app/runstillgoing.h"
#include "app/scenariofile.h"
#include "management/irrigationgrids.h"
#include "shared/filecompare.h"
#include "shared/fileio.h"
#include "shared/filesteps.h"
#include "shared/fileops.h"
#include "shared/folderlisting.h"
#include "shared/hiddencopy.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/runaside.h"
#include "shared/runfolder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace nivor {

namespace {

std::string runTimeLine(const std::string& folder, bool& found)
{
    found = false;
    const std::string path = FindPathNoCase(JoinPath(folder, kScenarioFileName));
    std::vector<std::string> lines;
    if (path.empty() || !ReadTextLines(path, lines).ok)
        return "";
    found = true;
    return lines.size() >= 4 ? lines[3] : "";
}

bool calibrationFinished(const std::string& scenarioDir)
{
    // The record in any spelling: the suite may have run on Windows.
    const std::string rec = FindPathNoCase(PestFile(scenarioDir, "main.rec"));
    std::vector<std::string> lines;
    if (rec.empty() || !ReadTextLines(rec, lines).ok)
        return false;
    for (const std::string& l : lines)
        if (l.find("OPTIMISATION RESULTS") != std::string::npos)
            return true;
    return false;
}

} // namespace

std::string BackupFolder(const std::string& projectDir, const std::string& name)
{
    return JoinPath(projectDir, "~" + name);
}

const std::vector<std::string>& BackupPatterns()
{
    static const std::vector<std::string> patterns = {"*.dat*", "*.cul*", "*.qvx", "*.qvq",
                                                      "*.qvp",  "*.ss2",  "*.bin", "qvzzzz.*"};
    return patterns;
}

namespace {

// The folder's files of the backup patterns, each once, exact names; a
// crash's write temporaries are not the scenario's. Only regular files: a
// link is never followed, and a FIFO or device would stall a read. Those
// of the patterns' names go to `others` when given. The folder is listed
// once, and every pattern matched against the listing.
std::set<std::string> patternFiles(const std::string& folder, std::set<std::string>* others = nullptr)
{
    std::set<std::string> files;
    const FolderListing listing(folder);
    for (const FolderEntry& e : listing.Entries()) {
        const std::string& file = e.name;
        if (IsWriteTemporaryName(file) || std::none_of(BackupPatterns().begin(), BackupPatterns().end(),
                                                       [&file](const std::string& p) { return MatchPattern(p, file); }))
            continue;
        struct stat st {};
        const bool there = ::lstat(JoinPath(folder, file).c_str(), &st) == 0;
        if (there && S_ISREG(st.st_mode))
            files.insert(file);
        else if (there && !S_ISDIR(st.st_mode) && others)
            others->insert(file);
    }
    return files;
}

// The hidden folders beside the scenario that belong to it:
// ".~<name>.<kind>." and the six letters and digits of a unique folder.
constexpr const char* kKeptAside = "saved";
constexpr const char* kRemoving = "removing";
constexpr const char* kMaking = "making";
// Files that appeared in the scenario while a run went, moved out by the
// run's put-back (shared/runaside.h): the user's, told at every open.
constexpr const char* kAdded = "added";

// The longest name a folder entry can have.
constexpr std::size_t kNameMax = 255;

std::string satelliteStem(const std::string& name, const char* kind)
{
    const std::string tail = std::string(".") + kind + ".";
    if (2 + name.size() + tail.size() + 6 <= kNameMax)
        return ".~" + name + tail;
    // A name too long for the whole stem: its beginning (whole characters
    // only) and a hash of all of it, so that two long names sharing a
    // beginning keep apart, after ".~~": no scenario's name begins with
    // "~", so no shorter name's whole stem can be this one.
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(hash));
    std::size_t room = kNameMax - 6 - tail.size() - 3 - 9;
    while (room > 0 && (static_cast<unsigned char>(name[room]) & 0xC0) == 0x80)
        --room;
    return ".~~" + name.substr(0, room) + "." + hex + tail;
}

// Their full paths, exact names only (a scenario whose name differs in case
// is another one); links and files of such names are not the scenario's.
// From a listing of the project folder, which an open makes once for them all.
std::vector<std::string> satellites(const std::string& projectDir, const FolderListing& listing,
                                    const std::string& name, const char* kind)
{
    const std::string stem = satelliteStem(name, kind);
    std::vector<std::string> found;
    for (const FolderEntry& e : listing.Entries()) {
        const std::string& entry = e.name;
        if (entry.size() != stem.size() + 6 || entry.compare(0, stem.size(), stem) != 0)
            continue;
        if (!std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(stem.size()), entry.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
            continue;
        const std::string path = JoinPath(projectDir, entry);
        if (IsRealFolder(path))
            found.push_back(path);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Written first into every backup: the folder "~" + name is the
// workbench's own. A folder of that name without it may be a scenario an
// earlier version let the user call "~<name>", which nothing here touches.
constexpr const char* kBackupMark = ".working-backup";

// Written into a backup the open left under its name (it could not be
// kept aside) once the scenario is saved over it: its files are older than
// the saved ones, which every later open says.
constexpr const char* kSavedOverMark = ".saved-since";

// Written into a folder kept aside once its user chose to keep it: the
// open asks about it no more.
constexpr const char* kKeptAnsweredMark = ".kept-by-choice";

} // namespace

// A real folder with its mark, or, made before backups carried one, with
// the journal space that marked a whole backup or the journal of a discard
// cut short (no scenario folder holds either at its top).
bool IsWorkbenchBackup(const std::string& b)
{
    return IsRealFolder(b) && (EntryPresent(JoinPath(b, kBackupMark)) ||
                               EntryPresent(JoinPath(b, kMoveJournalSpace)) || HasMoveJournal(b));
}

namespace {

// A real folder that holds nothing but temporaries of its mark's write, or
// nothing at all: a backup whose making was cut before its mark was in
// place (earlier versions made it under its own name), holding nothing of
// anyone's.
bool isCutBackup(const std::string& folder)
{
    if (!IsRealFolder(folder))
        return false;
    const std::string markTemporary = std::string(kBackupMark) + ".tmp";
    for (const std::string& entry : FindFilesToList(folder, "*", FindKind::Both))
        if (entry != "." && entry != ".." &&
            !(IsWriteTemporaryName(entry) && entry.compare(0, markTemporary.size(), markTemporary) == 0))
            return false;
    return true;
}

// A backup's hidden folder of the making name that the workbench made: its
// mark is in, or the making was cut before it.
bool isOwnBuild(const std::string& folder)
{
    return IsRealFolder(folder) && (EntryPresent(JoinPath(folder, kBackupMark)) || isCutBackup(folder));
}

// A backup that is not whole would give back a cut scenario: it goes.
FileResult dropCutBackup(const std::string& build, FileResult why)
{
    if (const FileResult gone = DeleteFolderTree(build); !gone.ok)
        why.error += "\n" + gone.error;
    return why;
}

} // namespace

FileResult MakeScenarioBackup(const std::string& projectDir, const std::string& name,
                              std::vector<std::string>* leftOut)
{
    if (leftOut)
        leftOut->clear();
    if (name.empty())
        return {true, {}};
    const std::string s = FindPathNoCase(JoinPath(projectDir, name));
    if (s.empty() || !IsDirectory(s))
        return {false, JoinPath(projectDir, name) + ": no such folder"};
    if (FileResult gone = DeleteScenarioBackup(projectDir, name); !gone.ok)
        return gone;
    const std::string b = BackupFolder(projectDir, name);
    if (EntryPresent(b))
        return {false, b + ": this is not a working backup made by the workbench, and it stands where the backup of "
                           "the scenario \"" + name + "\" goes. It was left as it is: it may be a scenario whose name "
                           "begins with \"~\", which the project does not list. Move or rename it to let the "
                           "workbench keep a backup of \"" + name + "\"."};
    // Made whole under a hidden name of its own and renamed into place last:
    // a crash at any step leaves no "~" folder that is not a whole backup,
    // and the scenario's next open removes the unfinished one.
    std::string build;
    if (FileResult made = MakeUniqueFolder(projectDir, satelliteStem(name, kMaking), build); !made.ok)
        return made;
    if (FileResult r = WriteFileAtomic(JoinPath(build, kBackupMark), "NIVOR2 working backup of the scenario \"" +
                                                                         name + "\": the workbench removes it.\n");
        !r.ok)
        return dropCutBackup(build, r);
    std::set<std::string> others;
    for (const std::string& file : patternFiles(s, &others))
        if (FileResult r = CopyOneFile(JoinPath(s, file), JoinPath(build, file), false, TargetName::Exact); !r.ok)
            return dropCutBackup(build, r);
    if (leftOut)
        for (const std::string& other : others)
            leftOut->push_back(JoinPath(s, other));
    const std::string pest = PestFolder(s);
    if (IsDirectory(pest) && calibrationFinished(s)) {
        // Under its own spelling: the control file names its files so.
        if (FileResult r = CopyFolderTree(pest, JoinPath(build, PathName(pest)), {}, FileSync::Durable, leftOut); !r.ok)
            return dropCutBackup(build, r);
        const std::string comp = FindPathNoCase(JoinPath(s, "comp2exp.out"));
        if (!comp.empty())
            if (FileResult r = CopyOneFile(comp, JoinPath(build, PathName(comp)), false, TargetName::Exact); !r.ok)
                return dropCutBackup(build, r);
    }
    // Putting the backup back needs no space: its journal's is kept now,
    // last, so that it also marks the backup whole.
    if (FileResult r = ReserveMoveJournal(build); !r.ok)
        return dropCutBackup(build, r);
    // Its files are on the disk already; their names and the mark's go
    // there once now, before the backup takes its name.
    if (const std::string pestCopy = JoinPath(build, PathName(pest)); IsDirectory(pest) && IsRealFolder(pestCopy))
        SyncFolder(pestCopy);
    SyncFolder(build);
    if (!StepRename(build, b))
        return dropCutBackup(build, FailedWithErrno(build, "cannot rename to " + b));
    SyncFolder(projectDir);
    return {true, {}};
}

FileResult DeleteScenarioBackup(const std::string& projectDir, const std::string& name)
{
    if (name.empty())
        return {true, {}};
    // Only the "~" copy by its exact name: a scenario folder can never be
    // reached from here, and a link in its place is removed, never followed.
    const std::string b = BackupFolder(projectDir, name);
    if (IsLink(b))
        return DeleteFolderTree(b);
    if (!IsWorkbenchBackup(b)) {
        // An empty one (a removal cut after its mark), or one whose making
        // was cut before its mark was in, holds nothing of anyone's.
        if (isCutBackup(b))
            return DeleteFolderTree(b);
        return {true, {}};
    }
    // A discard that a crash cut holds the only copies of some entries.
    if (HasMoveJournal(b))
        return {false, b + ": holds a discard of changes that was interrupted; not deleted"};
    // Out of its name in one rename (over an empty folder of a unique
    // name), so that a removal cut short leaves no part of a backup that
    // could pass for a whole one.
    std::string removal;
    if (MakeUniqueFolder(projectDir, satelliteStem(name, kRemoving), removal).ok) {
        if (StepRename(b, removal)) {
            SyncFolder(projectDir);
            // What stays is cleared at the scenario's next open, which tells when it cannot.
            (void)DeleteFolderTree(removal);
            return {true, {}};
        }
        ::rmdir(removal.c_str());
    }
    // No removal name to be had (a full disk, a name too long): its journal
    // space goes first, so that what a cut leaves reads as a backup cut
    // short, and the workbench's mark last, so that it is still known as
    // the workbench's own.
    const std::string space = JoinPath(b, kMoveJournalSpace);
    if (!StepUnlink(space) && errno != ENOENT)
        return FailedWithErrno(space, "cannot delete");
    SyncFolder(b);
    for (const std::string& entry : FindFilesToList(b, "*", FindKind::Both))
        if (entry != "." && entry != ".." && entry != kBackupMark)
            if (FileResult r = DeleteFolderTree(JoinPath(b, entry)); !r.ok)
                return r;
    return DeleteFolderTree(b);
}

FileResult NoteSaveOverLeftBackup(const std::string& projectDir, const std::string& name)
{
    const std::string b = BackupFolder(projectDir, name);
    if (name.empty() || !IsWorkbenchBackup(b))
        return {false, b + ": not a working backup made by the workbench; it was left as it is"};
    if (EntryPresent(JoinPath(b, kSavedOverMark)))
        return {true, {}};
    return WriteFileAtomic(JoinPath(b, kSavedOverMark), "The scenario \"" + name + "\" was saved after these files "
                                                         "were left here: they are older than its saved files.\n");
}

bool HoldsFilesOlderThanASave(const std::string& folder)
{
    return IsRealFolder(folder) && EntryPresent(JoinPath(folder, kSavedOverMark));
}

bool IsHiddenBackupName(const std::string& entry)
{
    if (entry.compare(0, 2, ".~") != 0)
        return false;
    for (const char* kind : {kRemoving, kMaking}) {
        const std::string tail = std::string(".") + kind + ".";
        if (entry.size() > 2 + tail.size() + 6 && entry.compare(entry.size() - 6 - tail.size(), tail.size(), tail) == 0)
            return true;
    }
    return false;
}

namespace {

std::vector<std::string> keptAsideFolders(const std::string& projectDir, const FolderListing& listing,
                                          const std::string& name)
{
    if (name.empty())
        return {};
    // Each is a whole backup moved aside, mark and all: a folder of such a
    // name without one is not the workbench's.
    std::vector<std::string> kept = satellites(projectDir, listing, name, kKeptAside);
    std::erase_if(kept, [](const std::string& folder) { return !IsWorkbenchBackup(folder); });
    return kept;
}

} // namespace

std::vector<std::string> KeptAsideFolders(const std::string& projectDir, const std::string& name)
{
    return keptAsideFolders(projectDir, FolderListing(projectDir), name);
}

std::string KeptAsideWhere(const std::string& kept)
{
    // A file chooser does not show a folder whose name begins with ".":
    // the words say so, and how to make it show one. The workbench's own
    // choosers take Ctrl+H, as the desktop's do.
    return kept + " (a hidden folder of the project, its name beginning with \".\": a file chooser shows it once "
                  "it shows hidden files, with Ctrl+H in the workbench's and in most others, or \"Show hidden "
                  "files\" in the menu of its file list's right mouse button)";
}

std::vector<std::string> KeptAsideToAsk(const std::string& projectDir, const std::string& name)
{
    std::vector<std::string> kept = KeptAsideFolders(projectDir, name);
    std::erase_if(kept, [](const std::string& folder) { return EntryPresent(JoinPath(folder, kKeptAnsweredMark)); });
    return kept;
}

std::string KeptAsideQuestion(const std::string& name, const std::string& kept)
{
    return "The files the scenario \"" + name + "\" held " +
           (HoldsFilesOlderThanASave(kept)
                ? std::string("before the workbench stopped, older than a save made since,")
                : std::string("when it was opened or last saved, before a session that ended with changes that may "
                              "not have been saved,")) +
           " are kept in " + KeptAsideWhere(kept) +
           ".\n\nKeep them? " + kKeptAsideKeep +
           " keeps the folder, and this is not asked again: delete it when its files are no longer needed (Delete "
           "Scenario removes it with the scenario). " +
           kKeptAsideRemove + " removes the folder and its files now. " + kKeptAsideAskLater +
           ", Escape or closing this box leaves the folder as it is, and the next open asks again.";
}

FileResult AnswerKeptAside(const std::string& projectDir, const std::string& name, const std::string& kept, bool keep)
{
    // Only a folder an open kept aside for this scenario, mark and all: the
    // working backup itself, or anything else, is not the answer's to touch.
    const std::vector<std::string> keptAside = KeptAsideFolders(projectDir, name);
    if (std::find(keptAside.begin(), keptAside.end(), kept) == keptAside.end())
        return {false, kept + ": not a folder the workbench kept aside for the scenario \"" + name +
                           "\"; it was left as it is"};
    if (keep)
        return WriteFileAtomic(JoinPath(kept, kKeptAnsweredMark), "Kept by the user's choice: the scenario's open "
                                                                  "asks about this folder no more.\n");
    return DeleteFolderTree(kept);
}

std::vector<std::string> ScenarioSatellites(const std::string& projectDir, const std::string& name)
{
    if (name.empty())
        return {};
    const FolderListing listing(projectDir);
    std::vector<std::string> folders = satellites(projectDir, listing, name, kRemoving);
    for (const std::string& kept : keptAsideFolders(projectDir, listing, name))
        folders.push_back(kept);
    for (const std::string& build : satellites(projectDir, listing, name, kMaking))
        if (isOwnBuild(build))
            folders.push_back(build);
    for (const std::string& added : satellites(projectDir, listing, name, kAdded))
        folders.push_back(added);
    const std::string runStem = RunFolderStem(JoinPath(projectDir, name));
    for (const FolderEntry& e : listing.Entries())
        if (IsHiddenCopyName(e.name, runStem) && IsRunFolderOf(JoinPath(projectDir, e.name), name))
            folders.push_back(JoinPath(projectDir, e.name));
    // The scenario goes whole: a discard its backup holds goes with it.
    const std::string b = BackupFolder(projectDir, name);
    if (IsWorkbenchBackup(b) || isCutBackup(b) || IsLink(b))
        folders.push_back(b);
    return folders;
}

FileResult DeleteScenarioSatellites(const std::string& projectDir, const std::string& name)
{
    // A run's folder goes mark last, so that a removal cut short leaves one
    // the next open of the name still knows for a run's.
    for (const std::string& folder : ScenarioSatellites(projectDir, name))
        if (FileResult r = IsRunFolderOf(folder, name) ? RemoveRunFolderOf(folder, name) : DeleteFolderTree(folder);
            !r.ok)
            return r;
    return {true, {}};
}

namespace {

// Files pages make from the records when the scenario has none: the
// erosion page's "Grisel.dat" and the Irrigation page's rule grids. One that
// appeared since the backup restates the records, so it is no edit.
bool MadeFromTheRecords(const std::string& file)
{
    if (file == "Grisel.dat")
        return true;
    for (int kind = 1; kind <= kIrrigationKinds; ++kind)
        if (file == IrrigationGridFile(kind))
            return true;
    return false;
}

} // namespace

bool ScenarioMatchesBackup(const std::string& projectDir, const std::string& name)
{
    const std::string b = BackupFolder(projectDir, name);
    const std::string s = FindPathNoCase(JoinPath(projectDir, name));
    if (name.empty() || s.empty() || !IsWorkbenchBackup(b))
        return false;
    std::set<std::string> inScenario = patternFiles(s);
    std::set<std::string> inBackup = patternFiles(b);
    inScenario.erase(kScenarioFileName);
    inBackup.erase(kScenarioFileName);
    std::erase_if(inScenario, [&inBackup](const std::string& f) { return !inBackup.count(f) && MadeFromTheRecords(f); });
    if (inScenario != inBackup)
        return false;
    for (const std::string& file : inScenario)
        if (!FilesHoldSameBytes(JoinPath(s, file), JoinPath(b, file)))
            return false;
    return true;
}

FileResult FinishCutStepsOf(const std::string& projectDir, const std::string& name, std::vector<std::string>& notes,
                            const RunFolderNames* runFolders)
{
    const std::string s = FindPathNoCase(JoinPath(projectDir, name));
    if (name.empty() || s.empty() || !IsRealFolder(s))
        return {true, {}};
    // A run's program that may still write there would undo what is put back.
    if (std::string going = RunStillGoingIn(s); !going.empty())
        return {false, std::move(going)};
    // Group writes first: a discard that was cut cannot have followed one
    // in the same session, and the open compares what they leave. The
    // calibration folder by its own name: a link there is named, never
    // cleaned through.
    FileResult writes{true, {}};
    for (const std::string& folder : {s, PestFolder(s)})
        if (const FileResult r = FinishCutSteps(folder, notes); !r.ok)
            writes = {false, writes.ok ? r.error : writes.error + "\n\n" + r.error};
    if (!writes.ok)
        return writes;
    const std::string b = BackupFolder(projectDir, name);
    if (IsRealFolder(b) && HasMoveJournal(b)) {
        if (FileResult r = FinishMoveEntriesIn(b, s); !r.ok) {
            r.error = "The workbench stopped while the changes to the scenario \"" + name +
                      "\" were being discarded, and the discard could not be finished:\n" + r.error +
                      "\nThe scenario's saved files that are not back in its folder are in " + b +
                      ", which is kept.";
            return r;
        }
        notes.push_back("The workbench stopped while the changes to the scenario \"" + name +
                        "\" were being discarded. The discard has been finished: the scenario holds its last "
                        "saved files.");
    }
    // Runs set aside what they change inside the folder they change: the
    // scenario folder, and the calibration folder for its own files.
    // A run in a folder of its own: a publish a crash cut is finished, and
    // the folder of a run that did not complete goes.
    FileResult back = FinishLeftRunFolders(s, notes, runFolders);
    if (const FileResult r = RunAside::PutBackLeftAside(s, s, notes); !r.ok)
        back = {false, back.ok ? r.error : back.error + "\n\n" + r.error};
    if (const std::string pest = PestFolder(s); IsRealFolder(pest))
        if (const FileResult r = RunAside::PutBackLeftAside(pest, s, notes); !r.ok)
            back = {false, back.ok ? r.error : back.error + "\n\n" + r.error};
    return back;
}

namespace {

// Every entry below `folder` (relative path -> what it is: "file" for a
// regular file, whose bytes are compared where they lie, a link with its
// target, a folder); links are never followed. Empty when it cannot be
// listed.
std::map<std::string, std::string> treeOf(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> tree;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string& held = tree[fs::relative(it->path(), folder, ec).string()];
        const fs::file_status st = it->symlink_status(ec);
        held = fs::is_regular_file(st) ? "file"
               : fs::is_symlink(st)    ? "link " + fs::read_symlink(it->path(), ec).string()
               : fs::is_directory(st)  ? "folder"
                                       : "other";
    }
    return ec ? std::map<std::string, std::string>{} : tree;
}

// A folder kept aside that holds what the backup holds, byte for byte: its
// saved files are kept already. "" when there is none. Files are compared
// a piece at a time: a huge one costs no memory of its size.
std::string keptAlready(const std::string& backup, const std::vector<std::string>& keptAside)
{
    if (keptAside.empty())
        return {};
    const std::map<std::string, std::string> held = treeOf(backup);
    if (held.empty())
        return {};
    const auto sameFiles = [&](const std::string& kept) {
        for (const auto& [rel, what] : held)
            if (what == "file" && !FilesHoldSameBytes(JoinPath(backup, rel), JoinPath(kept, rel)))
                return false;
        return true;
    };
    for (const std::string& kept : keptAside) {
        std::map<std::string, std::string> tree = treeOf(kept);
        tree.erase(kKeptAnsweredMark); // the user's answer is no saved file
        if (tree == held && sameFiles(kept))
            return kept;
    }
    return {};
}

// Moves the backup out of its name to a fresh one beside it in one
// rename, which needs no new folder and so no space on the disk; `kept`
// receives the new name.
FileResult keepAside(const std::string& projectDir, const std::string& name, const std::string& backup,
                     std::string& kept)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 pick(seed());
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    const std::string stem = satelliteStem(name, kKeptAside);
    int error = EEXIST;
    for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
        std::string unique = stem;
        for (int k = 0; k < 6; ++k)
            unique += kLetters[letter(pick)];
        kept = JoinPath(projectDir, unique);
        if (EntryPresent(kept))
            continue;
        if (StepRename(backup, kept))
            return {true, {}};
        error = errno == ENOTEMPTY ? EEXIST : errno;
    }
    return {false, backup + ": cannot move to " + kept + " (" + std::strerror(error) + ")"};
}

} // namespace

FileResult FinishInterruptedSteps(const std::string& projectDir, const std::string& name,
                                  std::vector<std::string>& notes, bool* backupLeftInPlace)
{
    if (backupLeftInPlace)
        *backupLeftInPlace = false;
    const std::string s = FindPathNoCase(JoinPath(projectDir, name));
    if (name.empty() || s.empty())
        return {true, {}};
    // The project folder listed once for every kind of folder beside the scenario.
    const FolderListing beside(projectDir);
    // Not told again here: the window asks once what to do with each
    // (KeptAsideToAsk), and one kept by choice is not named again.
    const std::vector<std::string> keptBefore = keptAsideFolders(projectDir, beside, name);
    // The folders of files that appeared during a run are named once, by the
    // put-back that made them, and after that only in what Delete takes.
    // Every cut step is finished before the backup is judged.
    FileResult cut = FinishCutStepsOf(projectDir, name, notes);
    // Named as they go: the folder is the workbench's by its name and mark
    // only, which anyone could give a folder. An empty one holds nothing to
    // tell of.
    const auto leftOfABackup = [&notes, &name](const std::string& path, const FileResult& gone) {
        notes.push_back(gone.ok ? "What an earlier session left of a working backup of the scenario \"" + name +
                                      "\" was removed: " + path + "."
                                : "What was left of an earlier working backup of the scenario \"" + name +
                                      "\" could not be removed:\n" + gone.error);
    };
    for (const std::string& removal : satellites(projectDir, beside, name, kRemoving))
        if (::rmdir(removal.c_str()) != 0)
            leftOfABackup(removal, DeleteFolderTree(removal));
    // A backup whose making a crash cut: hidden under its making name, or,
    // made by an earlier version under its own name, holding nothing yet.
    // A folder of that name that is not the workbench's stays.
    const std::string b = BackupFolder(projectDir, name);
    if (IsLink(b)) {
        const FileResult gone = DeleteFolderTree(b);
        notes.push_back(gone.ok ? "A link stood in place of the working backup of the scenario \"" + name + "\"; the link " +
                                      b + " was removed, and what it pointed to was not touched."
                                : gone.error);
    }
    std::vector<std::string> unfinished = satellites(projectDir, beside, name, kMaking);
    if (isCutBackup(b) && ::rmdir(b.c_str()) != 0) // an empty one holds nothing to tell of
        unfinished.push_back(b);
    for (const std::string& build : unfinished) {
        if (!isOwnBuild(build))
            notes.push_back(build + " has the name of a working backup of the scenario \"" + name +
                            "\" being made, but it is not one the workbench made; it was left as it is.");
        else if (const FileResult gone = DeleteFolderTree(build); !gone.ok)
            notes.push_back("A working backup of the scenario \"" + name + "\" that the workbench was making when it "
                            "stopped could not be removed:\n" + gone.error);
        else
            notes.push_back("A working backup of the scenario \"" + name + "\" that the workbench was making when it "
                            "stopped was removed: " + build + ".");
    }
    // A whole backup left by a session that ended with changes unsaved (or
    // closed with changes it could neither save nor discard), or beside a
    // step that could not be finished: the saved files in it are kept, out
    // of the way of the new backup.
    if (!IsRealFolder(b) || HasMoveJournal(b))
        return cut;
    // One cut short, or holding nothing the folder does not: no saved files
    // of its own to keep, so it goes, named (one that is not the
    // workbench's stays, and the new backup is not made over it).
    if (!PathExists(JoinPath(b, kMoveJournalSpace)) || (cut.ok && ScenarioMatchesBackup(projectDir, name))) {
        if (IsWorkbenchBackup(b))
            leftOfABackup(b, DeleteScenarioBackup(projectDir, name));
        return cut;
    }
    // Saved over since an open left them here: they are older than the saved files.
    const bool older = HoldsFilesOlderThanASave(b);
    const std::string heldFiles =
        older ? "files it held before the workbench stopped, older than a save made since,"
              : "files it held when it was opened or last saved";
    // Kept once: an open that finds the same saved files kept aside already
    // (a step it cannot finish stays from one open to the next) leaves the
    // backup to be made again.
    std::string kept = keptAlready(b, keptBefore);
    if (kept.empty()) {
        if (const FileResult r = keepAside(projectDir, name, b, kept); !r.ok) {
            // Under its name they stay, and the window makes no backup over them.
            if (backupLeftInPlace)
                *backupLeftInPlace = true;
            const std::string told =
                "The scenario \"" + name + "\" may hold changes that were not saved: the workbench stopped, or "
                "was closed, before they could be saved or discarded. Its folder keeps them. The " + heldFiles +
                " could not be kept aside:\n" + r.error + "\nThey stay in " + b +
                ". This window makes no working backup of its own, so changes cannot be discarded: Exit and New "
                "Scenario only offer to save them. Copy that folder elsewhere if its files are needed; the next "
                "open keeps them aside again.";
            return {false, cut.ok ? told : cut.error + "\n\n" + told};
        }
        SyncFolder(projectDir);
    }
    if (!cut.ok)
        return {false, cut.error + "\nThe files the scenario \"" + name + "\" held " +
                           (older ? "before the workbench stopped, older than a save made since," : "when last saved") +
                           " are in " + KeptAsideWhere(kept) + "."};
    if (older) {
        notes.push_back("The files the scenario \"" + name + "\" held before the workbench stopped, older than a save "
                        "made since, are now kept in " + KeptAsideWhere(kept) + ". Its folder holds what was saved, "
                        "and any change made after that save.");
        return cut;
    }
    // A Save cut between its files and the new backup comes here too:
    // whether the changes were saved cannot be told, so both are kept.
    notes.push_back("The scenario \"" + name + "\" holds changes that may not have been saved: the workbench "
                    "stopped, or was closed, before they could be saved or discarded. Its folder keeps them; the " +
                    heldFiles + " are in " + KeptAsideWhere(kept) + ".");
    return cut;
}

bool RunTimesMakeStale(int64_t backupRun, int64_t scenarioRun)
{
    return backupRun < scenarioRun - 15 || backupRun > scenarioRun;
}

// Removes the empty aside folder of a put-back that moved nothing; "" when
// it went, else a line naming it, so that a folder left behind is told.
static std::string RemovedEmptyAside(const std::string& aside)
{
    std::error_code ec;
    if (std::filesystem::remove(aside, ec) || !ec)
        return {};
    return "\n(The empty folder " + aside + " could not be removed: " + ec.message() + ")";
}

FileResult RestoreScenarioBackup(const std::string& projectDir, const std::string& name, bool& stale)
{
    if (name.empty())
        return {false, "no scenario named"};
    const std::string b = BackupFolder(projectDir, name);
    const std::string s = FindPathNoCase(JoinPath(projectDir, name));
    if (!IsRealFolder(b))
        return {false, b + ": no such folder"};
    if (!IsWorkbenchBackup(b))
        return {false, b + ": not a working backup made by the workbench; it was left as it is"};
    if (s.empty() || !IsDirectory(s))
        return {false, JoinPath(projectDir, name) + ": no such folder"};
    bool haveB = false, haveS = false;
    const std::string lb = runTimeLine(b, haveB);
    const std::string ls = runTimeLine(s, haveS);
    const bool nowStale = haveB && haveS && RunTimesMakeStale(StampToTime(lb), StampToTime(ls));

    // The backup's entries are moved in by renames, which a full disk cannot
    // cut short; what they replace, and the scenario's pattern files that
    // the backup does not hold, move into a folder inside the backup, which
    // closing deletes. A move that fails puts every entry back where it was.
    // When the backup was made: its folder has not changed since.
    const int64_t madeAt = FileModTimeNs(b);
    std::string aside;
    if (FileResult r = MakeUniqueFolder(b, ".replaced.", aside); !r.ok)
        return r;
    // Only files and folders go in: the backup holds no link of its own
    // making, so one found there is left where it is, never put back.
    std::vector<std::string> names;
    for (const std::string& entry : FindFilesToList(b, "*", FindKind::Both))
        if (entry != "." && entry != ".." && entry.rfind(".replaced.", 0) != 0 && entry != kMoveJournalName &&
            entry != kMoveJournalSpace && entry != kBackupMark && entry != kSavedOverMark &&
            !IsWriteTemporaryName(entry) && !IsLink(JoinPath(b, entry)))
            names.push_back(entry);
    const std::set<std::string> held(names.begin(), names.end());
    // Put back once already (its entries are in the scenario): a second time
    // would take the scenario's files out and put nothing in.
    if (std::none_of(names.begin(), names.end(), [](const std::string& n) { return EqualsNoCase(n, kScenarioFileName); })) {
        return {false, b + ": holds no saved scenario to put back" + RemovedEmptyAside(aside)};
    }
    std::vector<std::string> drop;
    // The engine's control file of a run made since stays with that run's
    // outputs: its time is what the results check compares the inputs with.
    // One a legacy import copied in keeps the old scenario's time, from
    // before the backup was made: it goes with the import.
    for (const std::string& file : patternFiles(s))
        if (!held.count(file) && !(EqualsNoCase(file, "cntrl.dat") && FileModTimeNs(JoinPath(s, file)) > madeAt))
            drop.push_back(file);
    // The calibration folder comes back whole, whatever its spelling was.
    if (IsDirectory(PestFolder(b)) && IsDirectory(PestFolder(s)) && !held.count(PestFolderName(s)))
        drop.push_back(PestFolderName(s));
    FileResult moved = MoveEntriesIn(b, names, s, drop, aside);
    if (!moved.ok) {
        // The backup is whole still: the journal's space, which the moves
        // took, marks it so again for an open after a crash.
        if (!HasMoveJournal(b))
            (void)ReserveMoveJournal(b);
        // Nothing went aside: the empty folder is no part of the backup.
        moved.error = "The scenario " + s + " was not changed:\n" + moved.error + RemovedEmptyAside(aside);
        return moved;
    }
    if (nowStale)
        stale = true;
    return {true, {}};
}

} // namespace nivor
