#include "shared/filesteps.h"

#include "shared/entrykind.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace nivor {

// --- Seams -------------------------------------------------------------------

namespace {
RenameFaults g_renameFaults;
int g_renameCount = 0;
int g_unlinkCount = 0;
std::vector<int> g_failUnlinks;
int g_stepCount = 0;
int g_crashAtStep = 0;

void countStep()
{
    if (++g_stepCount == g_crashAtStep)
        ::_exit(kCrashSeamExit);
}
} // namespace

void SetRenameFaultsForTests(const RenameFaults& faults)
{
    g_renameFaults = faults;
    g_renameCount = 0;
    g_unlinkCount = 0;
    g_stepCount = 0;
}

void SetUnlinkFaultsForTests(const std::vector<int>& numbers)
{
    g_failUnlinks = numbers;
    g_unlinkCount = 0;
}

void SetCrashAtStepForTests(int k)
{
    g_crashAtStep = k;
    g_stepCount = 0;
}

void CountStepForTests() { countStep(); }

int StepsCountedForTests() { return g_stepCount; }

bool StepRename(const std::string& from, const std::string& to)
{
    countStep();
    const int number = ++g_renameCount;
    for (int n : g_renameFaults.failRenames)
        if (n == number) {
            errno = EIO;
            return false;
        }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool StepExchange(const std::string& a, const std::string& b)
{
#ifdef RENAME_EXCHANGE
    if (g_renameFaults.refuseSwaps) {
        errno = EINVAL;
        return false;
    }
    countStep();
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
#else
    (void)a;
    (void)b;
    errno = EINVAL;
    return false;
#endif
}

bool StepLink(const std::string& existing, const std::string& newName)
{
    if (g_renameFaults.refuseLinks) {
        errno = EPERM;
        return false;
    }
    countStep();
    return ::link(existing.c_str(), newName.c_str()) == 0;
}

bool StepUnlink(const std::string& path)
{
    countStep();
    const int number = ++g_unlinkCount;
    for (int n : g_failUnlinks)
        if (n == number) {
            errno = EBUSY;
            return false;
        }
    return ::unlink(path.c_str()) == 0;
}

// --- Journals ----------------------------------------------------------------

namespace {

constexpr const char* kStepJournalStem = ".nivor-step.";
// A group write's journal of an earlier version, which named paths: read
// as no journal of ours, so kept and named, never followed.
constexpr const char* kOldGroupJournalStem = ".nivor-group.";

FileResult ok() { return {true, {}}; }
FileResult fail(const std::string& path, const std::string& what) { return {false, path + ": " + what}; }

std::string folderOrDot(const std::string& folder) { return folder.empty() ? std::string(".") : folder; }

struct stat lstatOf(const std::string& path, bool& there)
{
    struct stat st {};
    there = ::lstat(path.c_str(), &st) == 0;
    return st;
}

bool hasId(const std::string& path, const FileIdentity& id)
{
    FileIdentity have;
    return IdentityOf(path, have) && have == id;
}

// The journalled file and a regular one: what a step puts in place under a
// file's name is never a link, a FIFO or a folder, whatever a record says.
bool isFileWithId(const std::string& path, const FileIdentity& id)
{
    bool there = false;
    const struct stat st = lstatOf(path, there);
    return there && S_ISREG(st.st_mode) && IdentityOf(st) == id;
}

std::string linkTarget(const std::string& path)
{
    char buf[4096];
    const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string("?");
}

// Every name in the folder, sorted; links and all, nothing followed (not
// FolderListing, which stats a link's target to tell a folder).
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folderOrDot(folder).c_str());
    if (!dir)
        return names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// What an entry is now, for a message: "name (1234 bytes, changed 2024-05-01 10:00:00)".
std::string describe(const std::string& folder, const std::string& name)
{
    bool there = false;
    const struct stat st = lstatOf(JoinPath(folder, name), there);
    if (!there)
        return name + " (missing)";
    if (S_ISLNK(st.st_mode))
        return name + " (a link to " + linkTarget(JoinPath(folder, name)) + ")";
    if (S_ISDIR(st.st_mode))
        return name + " (a folder)";
    char when[32] = "?";
    const time_t t = st.st_mtim.tv_sec;
    struct tm local {};
    if (::localtime_r(&t, &local))
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    return name + " (" + std::to_string(st.st_size) + " bytes, changed " + when + ")";
}

// Opens the workbench's space mark for writing, only when it is a regular
// file of its own: never a link, and never waiting on a FIFO (whose open
// for writing waits for a reader). -1 with errno set otherwise (EINVAL for
// an entry of another kind). `create` adds O_CREAT.
int openMark(const std::string& path, int create)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | create, 0644);
    if (fd < 0) {
        // A FIFO that no one reads, or a link.
        if (errno == ENXIO || errno == ELOOP)
            errno = EINVAL;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// The sentence every refusal ends with: nothing was changed, the record stays.
std::string keptRecord(const std::string& journal)
{
    return " Nothing was changed, and the record " + journal +
           " is kept: remove it once the folder holds what it should.";
}

} // namespace

bool EntryPresent(const std::string& path)
{
    bool there = false;
    (void)lstatOf(path, there);
    return there;
}

bool IsRealFolder(const std::string& path)
{
    bool there = false;
    const struct stat st = lstatOf(path, there);
    return there && S_ISDIR(st.st_mode);
}

bool IsLink(const std::string& path)
{
    bool there = false;
    const struct stat st = lstatOf(path, there);
    return there && S_ISLNK(st.st_mode);
}

bool IsRealFile(const std::string& path)
{
    bool there = false;
    const struct stat st = lstatOf(path, there);
    return there && S_ISREG(st.st_mode);
}

FileIdentity IdentityOf(const struct stat& st)
{
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

bool IdentityOf(const std::string& path, FileIdentity& id)
{
    bool there = false;
    const struct stat st = lstatOf(path, there);
    if (there)
        id = IdentityOf(st);
    return there;
}

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folderOrDot(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

FileResult WriteStepJournal(const std::string& folder, const StepJournal& journal, std::string& path)
{
    path.clear();
    const std::string dir = folderOrDot(folder);
    const std::string text = StepJournalText(journal);
    StepJournal again;
    if (text.size() > kStepJournalMostBytes)
        return fail(dir, "this step names too many entries to be recorded; nothing was changed");
    if (!ParseStepJournal(text, again) || !(again == journal))
        return fail(dir, "the names of this step cannot be recorded (each must be one plain name in this folder); "
                         "nothing was changed");
    int fd = -1;
    bool reserved = false;
    std::string name;
    if (journal.kind == StepKind::Move) {
        // In the space kept for it where there is some.
        name = JoinPath(dir, kMoveJournalName);
        fd = openMark(JoinPath(dir, kMoveJournalSpace), 0);
        reserved = fd >= 0;
        if (!reserved)
            fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    } else {
        name = JoinPath(dir, std::string(kStepJournalStem) + "XXXXXX");
        fd = ::mkstemp(name.data());
    }
    if (fd < 0)
        return FailedWithErrno(name, "cannot record the step");
    bool written = ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) &&
                   ::ftruncate(fd, static_cast<off_t>(text.size())) == 0 && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (written && reserved)
        written = std::rename(JoinPath(dir, kMoveJournalSpace).c_str(), name.c_str()) == 0;
    if (!written) {
        if (!reserved)
            ::unlink(name.c_str());
        errno = error;
        return FailedWithErrno(name, "cannot record the step");
    }
    SyncFolder(dir);
    path = name;
    return ok();
}

void EndStepJournal(const std::string& path)
{
    if (!path.empty() && StepUnlink(path))
        SyncFolder(PathFolder(path));
}

// --- Moving entries in -------------------------------------------------------

namespace {

// One undoable step of a move.
struct MoveStep {
    enum Kind { Rename, Exchange, Link } kind;
    std::string a, b; // Rename a -> b; Exchange a <-> b; Link: b made as a second name of a
};

FileResult movedFailed(const std::string& a, const std::string& b)
{
    return FailedWithErrno(a, "cannot move to " + b);
}

// Puts `from` at `to`, the entry `to` held going to `aside`; the target's
// entry is never absent where the file system can swap names or link
// files. Each step is recorded for an undo.
FileResult putEntry(const std::string& from, const std::string& to, const std::string& aside,
                    std::vector<MoveStep>& done)
{
    if (!EntryPresent(to)) {
        if (!StepRename(from, to))
            return movedFailed(from, to);
        done.push_back({MoveStep::Rename, from, to});
        return ok();
    }
    if (StepExchange(from, to)) {
        done.push_back({MoveStep::Exchange, from, to});
        if (!StepRename(from, aside))
            return movedFailed(from, aside);
        done.push_back({MoveStep::Rename, from, aside});
        return ok();
    }
    if (!IsRealFolder(to) && StepLink(to, aside)) {
        done.push_back({MoveStep::Link, to, aside});
        if (!StepRename(from, to))
            return movedFailed(from, to);
        done.push_back({MoveStep::Rename, from, to});
        return ok();
    }
    // A folder on a file system that cannot swap names: for a moment the
    // entry is only in the aside folder; the journal covers that moment.
    if (!StepRename(to, aside))
        return movedFailed(to, aside);
    done.push_back({MoveStep::Rename, to, aside});
    if (!StepRename(from, to))
        return movedFailed(from, to);
    done.push_back({MoveStep::Rename, from, to});
    return ok();
}

bool sameEntry(const std::string& a, const std::string& b)
{
    FileIdentity x, y;
    return IdentityOf(a, x) && IdentityOf(b, y) && x == y;
}

// Back as they were, last first; false with the lines of what stays.
bool undoMoves(const std::vector<MoveStep>& done, std::string& notBack)
{
    bool allBack = true;
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        bool back = true;
        switch (it->kind) {
        case MoveStep::Rename: back = StepRename(it->b, it->a); break;
        case MoveStep::Exchange: back = StepExchange(it->a, it->b); break;
        case MoveStep::Link:
            // The entry's second name; its first one back if a rename took it.
            back = EntryPresent(it->a) && sameEntry(it->a, it->b) ? StepUnlink(it->b) : StepRename(it->b, it->a);
            break;
        }
        if (!back) {
            allBack = false;
            notBack += "\n" + it->b + " could not be put back as " + it->a;
        }
    }
    return allBack;
}

// Whether a journal could not be written for want of space only.
bool noSpace(const FileResult& r)
{
    return r.error.find(std::strerror(ENOSPC)) != std::string::npos ||
           r.error.find(std::strerror(EDQUOT)) != std::string::npos;
}

// The move's folders, as its journal relates them to the journal's own.
struct MovePlaces {
    std::string from, to, aside;
};

// Where a journal in `from` moves to: the folder `from` is in, or the one
// beside it; `expected`, when given, must be that folder.
FileResult movePlaces(const std::string& from, const StepJournal& j, const std::string& expected,
                      const std::string& journal, MovePlaces& places)
{
    const std::string parent = PathFolder(from);
    places.from = from;
    places.to = j.target.empty() ? folderOrDot(parent) : JoinPath(parent, j.target);
    places.aside = JoinPath(from, j.aside);
    FileIdentity want, have;
    if (!IsRealFolder(places.to) || !IdentityOf(places.to, have) || sameEntry(places.to, from))
        return {false, "The record " + journal + " of a move the workbench did not finish names " + places.to +
                           " as the folder to move into, which is no folder here." + keptRecord(journal)};
    if (!expected.empty() && !(IdentityOf(expected, want) && want == have))
        return {false, "The record " + journal + " of a move the workbench did not finish names " + places.to +
                           " as the folder to move into, not " + expected + "." + keptRecord(journal)};
    if (EntryPresent(places.aside) && !IsRealFolder(places.aside))
        return {false, "The record " + journal + " of a move the workbench did not finish names " + places.aside +
                           " as its aside folder, which is not a folder of its own." + keptRecord(journal)};
    return ok();
}

} // namespace

FileResult MoveEntriesIn(const std::string& fromFolder, const std::vector<std::string>& names,
                         const std::string& toFolder, const std::vector<std::string>& drop,
                         const std::string& asideFolder)
{
    const std::string& from = fromFolder;
    const std::string& to = toFolder;
    const std::string& aside = asideFolder;
    StepJournal journal;
    journal.kind = StepKind::Move;
    // The journal relates the folders to its own: the target is the folder
    // it is in or one beside it, the aside folder one inside it.
    if (PathFolder(aside) != from)
        return fail(aside, "is not a folder inside " + from + "; nothing was moved");
    journal.aside = PathName(aside);
    if (to == PathFolder(from) || (to == "." && PathFolder(from).empty()))
        journal.target.clear();
    else if (PathFolder(to) == PathFolder(from))
        journal.target = PathName(to);
    else
        return fail(to, "is neither the folder " + from + " is in nor one beside it; nothing was moved");
    for (const std::string& name : drop) {
        FileIdentity id;
        if (IdentityOf(JoinPath(to, name), id))
            journal.entries.push_back({"drop", id, name, {}});
    }
    for (const std::string& name : names) {
        FileIdentity id;
        if (!IdentityOf(JoinPath(from, name), id))
            return FailedWithErrno(JoinPath(from, name), "cannot be moved");
        journal.entries.push_back({"move", id, name, {}});
    }
    // Before the first rename: the next open finishes what a crash cuts.
    // Without space for it (a full disk with no space kept) the moves, which
    // need none, still go ahead: a discard must not need space. Names that
    // cannot be journalled stop the step here.
    std::string journalPath;
    if (const FileResult r = WriteStepJournal(from, journal, journalPath); !r.ok && !noSpace(r))
        return r;

    std::vector<MoveStep> done;
    FileResult r = ok();
    for (const StepEntry& e : journal.entries) {
        const std::string t = JoinPath(to, e.name), a = JoinPath(aside, e.name);
        if (e.op == "drop") {
            if (!StepRename(t, a)) {
                r = movedFailed(t, a);
                break;
            }
            done.push_back({MoveStep::Rename, t, a});
        } else if (r = putEntry(JoinPath(from, e.name), t, a, done); !r.ok) {
            break;
        }
    }
    if (!r.ok) {
        std::string notBack;
        // A cut undo stays journalled, so that the next open finishes the move.
        if (undoMoves(done, notBack))
            EndStepJournal(journalPath);
        r.error += notBack;
        return r;
    }
    SyncFolder(to);
    SyncFolder(aside);
    SyncFolder(from);
    EndStepJournal(journalPath);
    return ok();
}

bool HasMoveJournal(const std::string& fromFolder) { return EntryPresent(JoinPath(fromFolder, kMoveJournalName)); }

FileResult ReserveMoveJournal(const std::string& fromFolder)
{
    const std::string space = JoinPath(fromFolder, kMoveJournalSpace);
    const int fd = openMark(space, O_CREAT);
    if (fd < 0)
        return errno == EINVAL ? fail(space, "is not a file of the workbench's own; no space was kept")
                               : FailedWithErrno(space, "cannot keep space");
    const int error = ::posix_fallocate(fd, 0, 64 * 1024);
    ::close(fd);
    return error ? fail(space, std::strerror(error)) : ok();
}

namespace {

// Reads a journal found in a folder: a regular file of its own (no link
// followed, no FIFO waited on) of a journal's size, holding a journal of ours.
FileResult readJournal(const std::string& path, StepJournal& j)
{
    bool there = false;
    const struct stat st = lstatOf(path, there);
    if (there && S_ISLNK(st.st_mode))
        return {false, path + " is a link to " + linkTarget(path) +
                           ", where a record of a step the workbench did not finish was looked for; it was not "
                           "followed, and nothing was changed."};
    const auto refused = [&path](const std::string& why) {
        return FileResult{false, "The record " + path + " of a step the workbench did not finish " + why + "." +
                                     keptRecord(path)};
    };
    if (there && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return refused(NotAFileText(st.st_mode, "it was not read"));
    // Another user's record in a shared folder speaks for none of ours.
    if (there && S_ISREG(st.st_mode) && st.st_uid != ::geteuid())
        return refused("belongs to another user");
    if (there && S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > kStepJournalMostBytes)
        return refused("is " + std::to_string(st.st_size) + " bytes, more than such a record can be; it was not read");
    std::string text;
    if (!there || !S_ISREG(st.st_mode) ||
        !ReadFileBytes(path, text, {kStepJournalMostBytes, ReadLinks::Refuse}).ok || !ParseStepJournal(text, j))
        return refused("cannot be read, or names something other than plain entries of its own folder");
    return ok();
}

FileResult finishMove(const std::string& from, const std::string& journal, const StepJournal& j,
                      const std::string& expected)
{
    MovePlaces p;
    if (FileResult r = movePlaces(from, j, expected, journal, p); !r.ok)
        return r;
    // First what the folders hold, against what the journal says: nothing
    // is moved unless every entry is one the move journalled.
    std::vector<std::string> strange;
    for (const StepEntry& e : j.entries) {
        const std::string f = JoinPath(from, e.name), t = JoinPath(p.to, e.name), a = JoinPath(p.aside, e.name);
        // What goes into the target is a file or a folder of its own, never a link.
        const bool known = e.op == "drop" ? hasId(t, e.id) || hasId(a, e.id)
                                          : hasId(t, e.id) || isFileWithId(f, e.id) || (IsRealFolder(f) && hasId(f, e.id));
        if (!known)
            strange.push_back(e.op == "drop" ? describe(p.to, e.name) : describe(from, e.name));
    }
    if (!strange.empty())
        return {false, "A move of entries from " + from + " into " + p.to +
                           " was interrupted and cannot be finished here: these are not the entries it moved (the "
                           "folder may be a copy of the one it was made in): " + NamesListed(strange) + "." +
                           keptRecord(journal)};
    if (!EntryPresent(p.aside) && ::mkdir(p.aside.c_str(), 0755) != 0)
        return FailedWithErrno(p.aside, "cannot be made");
    for (const StepEntry& e : j.entries) {
        const std::string f = JoinPath(from, e.name), t = JoinPath(p.to, e.name), a = JoinPath(p.aside, e.name);
        if (e.op == "drop") {
            if (hasId(t, e.id) && !EntryPresent(a) && !StepRename(t, a))
                return movedFailed(t, a);
            continue;
        }
        if (hasId(t, e.id)) {
            // In place; after a swap the replaced entry still waits in `from`.
            if (EntryPresent(f) && !EntryPresent(a) && !StepRename(f, a))
                return movedFailed(f, a);
            continue;
        }
        std::vector<MoveStep> done;
        if (EntryPresent(t) && EntryPresent(a) && sameEntry(t, a)) {
            // Linked aside already: only the rename over it is left.
            if (!StepRename(f, t))
                return movedFailed(f, t);
        } else if (EntryPresent(t) && EntryPresent(a)) {
            return fail(t, "and " + a + " both exist; the move cannot be finished");
        } else if (FileResult r = putEntry(f, t, a, done); !r.ok) {
            return r;
        }
    }
    SyncFolder(p.to);
    SyncFolder(p.aside);
    SyncFolder(from);
    EndStepJournal(journal);
    return ok();
}

} // namespace

FileResult FinishMoveEntriesIn(const std::string& fromFolder, const std::string& toFolder)
{
    if (!IsRealFolder(fromFolder))
        return fail(fromFolder, IsLink(fromFolder) ? "is a link to " + linkTarget(fromFolder) + "; it was not followed"
                                                   : "no such folder");
    const std::string journal = JoinPath(fromFolder, kMoveJournalName);
    StepJournal j;
    if (FileResult r = readJournal(journal, j); !r.ok)
        return r;
    if (j.kind != StepKind::Move)
        return {false, "The record " + journal + " is no record of a move." + keptRecord(journal)};
    return finishMove(fromFolder, journal, j, toFolder);
}

// --- Replacing a folder --------------------------------------------------------

FileResult ReplaceFolder(const std::string& folder, const std::string& replacement, const std::string& aside)
{
    if (!IsRealFolder(replacement))
        return {false, replacement + ": no such folder"};
    if (!EntryPresent(folder))
        return RenameFile(replacement, folder);
    const std::string parent = PathFolder(folder);
    if (PathFolder(replacement) != parent || PathFolder(aside) != parent)
        return fail(folder, "and the folder to take its place are not in one folder; nothing was replaced");
    StepJournal j;
    j.kind = StepKind::Replace;
    j.aside = PathName(aside);
    FileIdentity was, now;
    if (!IdentityOf(folder, was) || !IdentityOf(replacement, now))
        return FailedWithErrno(folder, "cannot be replaced");
    j.entries = {{"folder", was, PathName(folder), {}}, {"new", now, PathName(replacement), {}}};
    std::string journal;
    if (FileResult r = WriteStepJournal(parent, j, journal); !r.ok)
        return r;
    FileResult r = ok();
    std::string old = replacement;
    if (!StepExchange(replacement, folder)) {
        old = aside;
        if (!StepRename(folder, aside)) {
            r = FailedWithErrno(folder, "cannot move to " + aside);
        } else if (!StepRename(replacement, folder)) {
            r = FailedWithErrno(replacement, "cannot move to " + folder);
            if (!StepRename(aside, folder))
                r.error += "\nThe earlier content waits in " + aside + ": " + std::strerror(errno);
        }
    }
    SyncFolder(parent);
    // The old content goes before the journal, which else would be all that
    // tells of it; one that stays is removed by the folder's next recovery.
    // A failure ends the journal only with the earlier folder back in place.
    if (r.ok ? DeleteFolderTree(old).ok : hasId(folder, was))
        EndStepJournal(journal);
    return r;
}

namespace {

FileResult finishReplace(const std::string& parent, const std::string& journal, const StepJournal& j,
                         std::vector<std::string>& notes)
{
    const StepEntry& was = j.entries[0].op == "folder" ? j.entries[0] : j.entries[1];
    const StepEntry& now = j.entries[0].op == "new" ? j.entries[0] : j.entries[1];
    const std::string folder = JoinPath(parent, was.name), replacement = JoinPath(parent, now.name),
                      aside = JoinPath(parent, j.aside);
    const auto removeIfIs = [](const std::string& path, const FileIdentity& id) {
        return !hasId(path, id) || !IsRealFolder(path) || DeleteFolderTree(path).ok;
    };
    std::string what;
    if (hasId(folder, now.id)) {
        // Made: only the old content is left to go.
        if (!removeIfIs(replacement, was.id) || !removeIfIs(aside, was.id))
            return fail(folder, "the earlier content it replaced cannot be removed");
        what = "The folder " + folder + " was being replaced when the workbench stopped; the replacement had been "
               "made, and the earlier content has been removed.";
    } else if (hasId(folder, was.id) || (!EntryPresent(folder) && IsRealFolder(aside) && hasId(aside, was.id))) {
        // Not made: the earlier folder stays (or comes back), the new one goes.
        if (!EntryPresent(folder) && !StepRename(aside, folder))
            return movedFailed(aside, folder);
        if (!removeIfIs(replacement, now.id))
            return fail(replacement, "cannot be removed");
        what = "The folder " + folder + " was being replaced when the workbench stopped; the replacement had not "
               "been made: the earlier content is kept, and the new one has been removed.";
    } else {
        return {false, "The folder " + folder + " was being replaced when the workbench stopped, and that cannot be "
                           "finished here (the folder may be a copy of the one it was made in); it now holds " +
                           NamesListed({describe(parent, was.name), describe(parent, now.name), describe(parent, j.aside)}) +
                           "." + keptRecord(journal)};
    }
    SyncFolder(parent);
    EndStepJournal(journal);
    notes.push_back(what);
    return ok();
}

} // namespace

// --- Old bytes kept aside -------------------------------------------------------

namespace {

FileResult finishAside(const std::string& folder, const std::string& journal, const StepJournal& j,
                       std::vector<std::string>& notes)
{
    const StepEntry& e = j.entries.front();
    const std::string path = JoinPath(folder, e.name), tmp = JoinPath(folder, e.other);
    if (hasId(tmp, e.id) && !isFileWithId(tmp, e.id))
        return {false, "A record of " + path + " set aside names " + describe(folder, e.other) +
                           ", which is no file the workbench set aside; nothing was put back." + keptRecord(journal)};
    if (hasId(tmp, e.id)) {
        if (EntryPresent(path))
            return {false, path + " had been set aside as " + tmp + " by a step the workbench did not finish, and "
                               "another " + e.name + " has taken its place since: the earlier one stays in " + tmp +
                               "." + keptRecord(journal)};
        if (!StepRename(tmp, path))
            return movedFailed(tmp, path);
        notes.push_back(path + " had been set aside by a step the workbench did not finish; it is back in place.");
    } else if (EntryPresent(tmp) && !hasId(path, e.id)) {
        // Neither is the file the step set aside: not this folder's step.
        return {false, "A step that set " + path + " aside was interrupted and cannot be finished here (the folder "
                           "may be a copy of the one it was made in); it now holds " +
                           NamesListed({describe(folder, e.name), describe(folder, e.other)}) + "." + keptRecord(journal)};
    }
    // Else it is back in place, or was removed for good before the stop.
    SyncFolder(folder);
    EndStepJournal(journal);
    return ok();
}

// --- A group write ---------------------------------------------------------------

FileResult finishGroup(const std::string& folder, const std::string& journal, const StepJournal& j,
                       std::vector<std::string>& notes)
{
    std::vector<std::string> missing, names, deleted;
    for (const StepEntry& e : j.entries) {
        names.push_back(e.name);
        if (e.op == "put" && !hasId(JoinPath(folder, e.name), e.id) && !isFileWithId(JoinPath(folder, e.other), e.id))
            missing.push_back(e.name);
    }
    if (!missing.empty()) {
        std::vector<std::string> holds;
        for (const std::string& n : names)
            holds.push_back(describe(folder, n));
        // A temporary that is there but no file of the save's is named too.
        for (const StepEntry& e : j.entries)
            if (e.op == "put" && EntryPresent(JoinPath(folder, e.other)))
                holds.push_back(describe(folder, e.other));
        return {false, "A save of " + NamesListed(names) + " in " + folderOrDot(folder) +
                           " was interrupted and cannot be finished here: the new bytes of " + NamesListed(missing) +
                           " that it had written are not in this folder (it may be a copy of the folder the save "
                           "was made in, or they were removed since). The folder now holds " + NamesListed(holds) +
                           "; each may hold its earlier bytes or its new ones." + keptRecord(journal)};
    }
    std::size_t now = 0;
    for (const StepEntry& e : j.entries) {
        const std::string path = JoinPath(folder, e.name), other = JoinPath(folder, e.other);
        if (e.op == "put" && !hasId(path, e.id)) {
            if (!StepRename(other, path))
                return FailedWithErrno(path, "cannot finish an interrupted save");
            ++now;
        } else if (e.op == "delete" && hasId(path, e.id)) {
            if (!StepRename(path, other))
                return FailedWithErrno(path, "cannot finish an interrupted save");
            ++now;
        }
    }
    SyncFolder(folder);
    // What the temporaries still hold: old bytes the save replaced or removed.
    for (const StepEntry& e : j.entries) {
        const std::string other = JoinPath(folder, e.other);
        bool there = false;
        const struct stat st = lstatOf(other, there);
        if (there && S_ISREG(st.st_mode) && (e.op == "delete" || !hasId(other, e.id)))
            (void)StepUnlink(other);
        if (e.op == "delete")
            deleted.push_back(e.name);
    }
    EndStepJournal(journal);
    notes.push_back("A save of " + NamesListed(names) + " in " + folderOrDot(folder) +
                    " was interrupted; it has been finished" +
                    (now == 0 ? std::string(".") : " (" + std::to_string(now) + " of them put in place now).") +
                    (deleted.empty() ? std::string() : " " + NamesListed(deleted) + (deleted.size() == 1 ? " was" : " were") +
                                                           " removed, as the save asked."));
    return ok();
}

} // namespace

// --- The recovery of a folder ----------------------------------------------------

namespace {

// Names that journals of ours take in a folder.
bool isJournalName(const std::string& name)
{
    return name == kMoveJournalName || name.rfind(kStepJournalStem, 0) == 0 ||
           name.rfind(kOldGroupJournalStem, 0) == 0;
}

// The most paragraphs one recovery's result tells in full.
constexpr std::size_t kProblemsTold = 10;

// What a recovery could not do or refused, one paragraph each: the first
// kProblemsTold in full, the rest counted, so that a folder from elsewhere
// holding thousands of records makes a message that can still be read.
class Problems {
public:
    void add(const std::string& what)
    {
        if (m_count++ < kProblemsTold)
            m_text += (m_text.empty() ? "" : "\n\n") + what;
    }
    FileResult result(const std::string& folder) const
    {
        if (m_count == 0)
            return ok();
        std::string text = m_text;
        if (m_count > kProblemsTold)
            text += "\n\nAnd " + std::to_string(m_count - kProblemsTold) + " more records or files in " +
                    folderOrDot(folder) + " as these: each is kept as it is.";
        return {false, text};
    }

private:
    std::string m_text;
    std::size_t m_count = 0;
};

// The refusal of a folder that is a link: nothing in it is looked at.
FileResult linkedFolder(const std::string& folder)
{
    return {false, folder + " is a link to " + linkTarget(folder) +
                       ": what a crash may have left there was not looked at, and nothing in it was changed."};
}

// The write temporaries no step still needs are removed (links named as
// temporaries are left and named); the notes name them, as one sentence
// per kind however many there are.
void removeTemporaries(const std::string& folder, const std::vector<std::string>& names,
                       const std::set<std::string>& needed, std::vector<std::string>& notes, Problems& problems)
{
    std::vector<std::string> removed, links;
    for (const std::string& name : names) {
        if (!IsWriteTemporaryName(name) || needed.count(name))
            continue;
        const std::string path = JoinPath(folder, name);
        bool there = false;
        const struct stat st = lstatOf(path, there);
        if (!there)
            continue; // a finished step's
        if (S_ISLNK(st.st_mode))
            links.push_back(name);
        else if (!S_ISREG(st.st_mode))
            continue;
        else if (StepUnlink(path))
            removed.push_back(name);
        else
            problems.add(path + ": cannot remove a leftover temporary file (" + std::strerror(errno) + ")");
    }
    if (links.size() == 1)
        notes.push_back(JoinPath(folder, links[0]) + " is a link to " + linkTarget(JoinPath(folder, links[0])) +
                        ", named as a write temporary; it was left as it is.");
    else if (!links.empty())
        notes.push_back("Links in " + folderOrDot(folder) + " named as write temporaries were left as they are: " +
                        NamesListed(links) + ".");
    if (removed.size() == 1)
        notes.push_back(JoinPath(folder, removed[0]) +
                        ", left by an interrupted write, was removed: it held bytes that were never put in place.");
    else if (!removed.empty())
        notes.push_back("Files left by interrupted writes in " + folderOrDot(folder) +
                        " were removed: they held bytes that were never put in place: " + NamesListed(removed) + ".");
}

} // namespace

FileResult FinishCutSteps(const std::string& folder, std::vector<std::string>& notes, Temporaries temporaries)
{
    if (IsLink(folder))
        return linkedFolder(folder);
    if (!IsRealFolder(folder))
        return ok();
    Problems problems;
    bool unread = false;
    std::set<std::string> needed; // temporaries a kept journal names
    const std::vector<std::string> names = namesIn(folder);
    for (const std::string& name : names) {
        if (!isJournalName(name))
            continue;
        const std::string journal = JoinPath(folder, name);
        StepJournal j;
        if (FileResult r = readJournal(journal, j); !r.ok) {
            unread = true;
            problems.add(r.error);
            continue;
        }
        FileResult r = ok();
        // A move is journalled only in the folder its entries leave (a
        // working backup, a folder of inputs set aside), never in one
        // recovered here: its own caller finishes it (FinishMoveEntriesIn),
        // knowing the folder it goes into.
        if (j.kind == StepKind::Move)
            r = {false, "The record " + journal + " is of a move, which is not finished here." + keptRecord(journal)};
        else if (name == kMoveJournalName)
            r = {false, "The record " + journal + " is no record of a move." + keptRecord(journal)};
        else if (j.kind == StepKind::Group)
            r = finishGroup(folder, journal, j, notes);
        else if (j.kind == StepKind::Replace)
            r = finishReplace(folder, journal, j, notes);
        else
            r = finishAside(folder, journal, j, notes);
        if (!r.ok) {
            problems.add(r.error);
            for (const StepEntry& e : j.entries)
                if (!e.other.empty())
                    needed.insert(e.other);
        }
    }
    // A journal that could not be read may need any of them.
    if (!unread && temporaries == Temporaries::Remove)
        removeTemporaries(folder, names, needed, notes, problems);
    return problems.result(folder);
}

FileResult FinishReplaceFolder(const std::string& folder, const std::string& replacementStem,
                               std::vector<std::string>& notes)
{
    const std::string parent = folderOrDot(PathFolder(folder));
    if (IsLink(parent))
        return linkedFolder(parent);
    if (!IsRealFolder(parent))
        return ok();
    // The caller's own replacement only: of this folder, by a folder and an
    // aside name of the caller's making. A record that names a scenario, or
    // any other step, is not this caller's to settle.
    const auto own = [&](const StepJournal& j) {
        if (j.kind != StepKind::Replace || replacementStem.empty() || j.aside.rfind(replacementStem, 0) != 0)
            return false;
        for (const StepEntry& e : j.entries)
            if (e.op == "folder" ? e.name != PathName(folder)
                                 : e.name.size() <= replacementStem.size() || e.name.rfind(replacementStem, 0) != 0)
                return false;
        return true;
    };
    Problems problems;
    std::vector<std::string> others;
    for (const std::string& name : namesIn(parent)) {
        if (!isJournalName(name))
            continue;
        const std::string journal = JoinPath(parent, name);
        StepJournal j;
        if (!readJournal(journal, j).ok || !own(j)) {
            others.push_back(name);
            continue;
        }
        if (FileResult r = finishReplace(parent, journal, j, notes); !r.ok)
            problems.add(r.error);
    }
    if (!others.empty())
        notes.push_back(parent + " holds " + (others.size() == 1 ? "a record" : "records") +
                        " of steps other than the replacement of " + PathName(folder) + ": " + NamesListed(others) +
                        ". " + (others.size() == 1 ? "It was" : "They were") +
                        " kept as found, and nothing named in them was changed.");
    return problems.result(parent);
}

} // namespace nivor
