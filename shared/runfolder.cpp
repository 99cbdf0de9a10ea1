#include "shared/runfolder.h"

#include "shared/entrykind.h"
#include "shared/filelock.h"
#include "shared/filesteps.h"
#include "shared/fileops.h"
#include "shared/hiddencopy.h"
#include "shared/paths.h"
#include "shared/runlock.h"
#include "shared/treesync.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace nivor {

namespace {

constexpr const char* kBookkeeping = ".~run";
constexpr const char* kMarkName = "mark";
constexpr const char* kJournalName = "publish";
constexpr const char* kMarkHeader = "NIVOR2 run folder\n";
constexpr const char* kPublishedName = ".~run-published";
constexpr const char* kBesideSuffix = ".from-run";
// More than a record of a folder's published files takes.
constexpr std::size_t kMostRecordBytes = 8u << 20;
constexpr std::size_t kNamesShown = 12;

std::string inFolder(const std::string& folder, const std::string& name)
{
    return WithoutTrailingSlash(folder) + "/" + name;
}

std::string below(const std::string& base, const std::vector<std::string>& comps)
{
    std::string path = WithoutTrailingSlash(base);
    for (const std::string& c : comps)
        path += "/" + c;
    return path;
}

// The components of `relative` ("pest", "a/b"); false unless each is plain.
bool componentsOf(const std::string& relative, std::vector<std::string>& comps)
{
    comps.clear();
    std::size_t start = 0;
    const std::string r = NativePath(relative);
    while (start <= r.size()) {
        const std::size_t slash = r.find('/', start);
        const std::string c = r.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!c.empty()) {
            if (!IsPlainName(c))
                return false;
            comps.push_back(c);
        }
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return true;
}

long long nsOf(const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

// The names of a run's own bookkeeping, never copied in nor published as
// the run's files: ".~run", ".~run-published" and anything else of ".~".
bool workbenchOwn(const std::string& name) { return name.size() >= 2 && name[0] == '.' && name[1] == '~'; }

// "a, b, c and 4 more".
std::string namesShown(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t k = 0; k < names.size() && k < kNamesShown; ++k)
        text += (k == 0 ? "" : ", ") + names[k];
    if (names.size() > kNamesShown)
        text += " and " + std::to_string(names.size() - kNamesShown) + " more";
    return text;
}

// Who holds the lock of a run's leftover folder, as far as /proc tells: a
// program of the run that did not finish, or another one (a user's own
// `flock` on the folder), which is named and not called the run's.
std::string heldLeftoverNote(const std::string& runDir)
{
    std::vector<std::string> others;
    for (const RunLockHolder& h : RunLockHolders(runDir)) {
        if (h.ofRun)
            return "A program of a run that did not finish still holds " + runDir +
                   "; the folder is removed at a later open. Nothing it writes there reaches the scenario.";
        others.push_back(h.command + " (process " + std::to_string(h.pid) + ")");
    }
    return "A program holds a lock on " + runDir +
           (others.empty() ? std::string(" (it could not be told which)") : ": " + namesShown(others)) +
           ". The folder is removed at a later open, once it is let go; nothing written there reaches the scenario.";
}

// Every entry of `folder` with what lstat says of it (no link followed);
// false when the folder cannot be read.
bool listFolder(const std::string& folder, std::vector<std::pair<std::string, struct stat>>& out)
{
    out.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            out.emplace_back(name, st);
    }
    ::closedir(dir);
    return true;
}

FileResult failed(const std::string& path, const std::string& what) { return {false, path + ": " + what}; }

// The run's bookkeeping folder opened and locked for as long as the run's
// folder is its run's: no other workbench's open takes a folder a run still
// works in for one a crash left. -1 when it cannot be held (a file system
// without locks: the folder is then as any other run's).
int holdRunFolder(const std::string& own)
{
    const int fd = ::open(own.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int error = 0;
    if (TryLockExclusive(fd, error) != LockTry::Taken) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether a live run (of this workbench or another) still holds the run's
// folder `runDir`.
bool heldByALiveRun(const std::string& runDir)
{
    const int fd = ::open(inFolder(runDir, kBookkeeping).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    int error = 0;
    const bool held = TryLockExclusive(fd, error) == LockTry::HeldElsewhere;
    ::close(fd);
    return held;
}

// The mark a run's folder carries, naming the scenario it belongs to.
std::string markText(const std::string& scenarioName) { return std::string(kMarkHeader) + scenarioName + "\n"; }

bool carriesMark(const std::string& runDir, const std::string& scenarioName)
{
    const std::string own = inFolder(runDir, kBookkeeping);
    std::string text;
    return IsRealFolder(own) && ReadFileBytes(inFolder(own, kMarkName), text, {4096, ReadLinks::Refuse}).ok &&
           text == markText(scenarioName);
}

// Removes a folder of a run's name that holds nothing of anyone's: at most
// an empty ".~run" or one holding a cut write of the mark. rmdir never
// removes a folder that holds anything.
bool removeEmptyShell(const std::string& runDir)
{
    const std::string own = inFolder(runDir, kBookkeeping);
    std::vector<std::pair<std::string, struct stat>> entries;
    if (IsRealFolder(own) && listFolder(own, entries)) {
        for (const auto& [name, st] : entries)
            if (!S_ISREG(st.st_mode) || !IsWriteTemporaryName(name) || name.rfind(std::string(kMarkName) + ".tmp", 0) != 0)
                return false;
        for (const auto& [name, st] : entries)
            (void)StepUnlink(inFolder(own, name));
        (void)::rmdir(own.c_str());
    }
    return ::rmdir(runDir.c_str()) == 0;
}

// Removes a run's folder: its copies first, then its bookkeeping, the mark
// last, so that a removal cut short leaves a folder that still carries the
// mark (removed by the next open) or an empty shell.
FileResult removeRunFolder(const std::string& runDir)
{
    std::vector<std::pair<std::string, struct stat>> entries;
    if (!IsRealFolder(runDir))
        return {true, {}};
    std::string first;
    const auto note = [&first](const FileResult& r) {
        if (!r.ok && first.empty())
            first = r.error;
    };
    // Every entry of `folder` but `kept`, folders with all they hold.
    const auto removeAllBut = [&](const std::string& folder, const char* kept) {
        for (const auto& [name, st] : entries)
            if (name != kept)
                note(S_ISDIR(st.st_mode) ? DeleteFolderTree(inFolder(folder, name))
                                         : (StepUnlink(inFolder(folder, name))
                                                ? FileResult{true, {}}
                                                : FailedWithErrno(inFolder(folder, name), "could not be removed")));
    };
    if (listFolder(runDir, entries))
        removeAllBut(runDir, kBookkeeping);
    const std::string own = inFolder(runDir, kBookkeeping);
    if (first.empty() && listFolder(own, entries)) {
        removeAllBut(own, kMarkName);
        if (first.empty() && EntryPresent(inFolder(own, kMarkName)) && !StepUnlink(inFolder(own, kMarkName)))
            note(FailedWithErrno(inFolder(own, kMarkName), "could not be removed"));
        if (first.empty() && ::rmdir(own.c_str()) != 0)
            note(FailedWithErrno(own, "could not be removed"));
    }
    if (first.empty() && ::rmdir(runDir.c_str()) != 0)
        note(FailedWithErrno(runDir, "could not be removed"));
    SyncFolder(PathFolder(runDir));
    if (!first.empty())
        return {false, "The folder the run worked in could not be removed: " + first};
    return {true, {}};
}

// A name beside `name` in `folder` that nothing holds: "<name>.from-run",
// then "-2", "-3"...; "" when none fits in a name.
std::string besideName(const std::string& folder, const std::string& name, const std::set<std::string>& taken)
{
    for (int n = 1; n < 1000; ++n) {
        const std::string candidate = name + kBesideSuffix + (n == 1 ? std::string() : "-" + std::to_string(n));
        if (candidate.size() > 255)
            return {};
        if (!taken.count(candidate) && !EntryPresent(inFolder(folder, candidate)))
            return candidate;
    }
    return {};
}


// The folder a publish's target names, made when only its last component
// is missing (a folder the run wrote into for the first time).
FileResult resolveInto(const std::string& project, const std::vector<std::string>& comps, std::string& path)
{
    path = WithoutTrailingSlash(project);
    for (std::size_t k = 0; k < comps.size(); ++k) {
        path += "/" + comps[k];
        if (!EntryPresent(path) && k + 1 == comps.size()) {
            CountStepForTests();
            if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
                return FailedWithErrno(path, "could not be made");
            SyncFolder(PathFolder(path));
        }
        if (!IsRealFolder(path))
            return failed(path, "is not a folder of its own (a link, or a file): nothing was published into it");
    }
    return {true, {}};
}

// Carries out a publish's journal, from the start or from where a crash
// cut it: each step is done only when its entry is still where the journal
// left it. Safe to repeat. `besides` receives the files put beside others.
FileResult applyPublish(const std::string& runDir, const PublishJournal& j, std::vector<std::string>& besides)
{
    const std::string project = PathFolder(WithoutTrailingSlash(runDir));
    std::vector<std::string> into(j.targets.size()), from(j.targets.size());
    std::vector<bool> touched(j.targets.size(), false);
    for (std::size_t k = 0; k < j.targets.size(); ++k) {
        from[k] = below(runDir, j.targets[k].from);
        if (!IsRealFolder(from[k]))
            return failed(from[k], "is not the run's copy of a folder (a link, or missing)");
    }
    for (const PublishEntry& e : j.entries) {
        const std::size_t t = e.target - 1;
        if (into[t].empty())
            if (FileResult r = resolveInto(project, j.targets[t].into, into[t]); !r.ok)
                return r;
        touched[t] = true;
        FileIdentity id;
        if (e.op == "remove") {
            const std::string gone = inFolder(into[t], e.name);
            if (IdentityOf(gone, id) && id == e.id && IsRealFile(gone) && !StepUnlink(gone))
                return FailedWithErrno(gone, "could not be removed");
            continue;
        }
        const std::string src = inFolder(from[t], e.name);
        std::string dst = inFolder(into[t], e.dest);
        if (!(IdentityOf(src, id) && id == e.id && IsRealFile(src)))
            continue; // moved already (or gone): nothing left to do
        if (FileIdentity there; IdentityOf(dst, there) && !(there == e.replaces && IsRealFile(dst))) {
            // Someone put a file there since the publish was planned: it stays.
            const std::string other = besideName(into[t], e.dest, {});
            if (other.empty())
                return failed(dst, "was changed while the run's version of it was published, and no name beside "
                                   "it is free for the run's version");
            besides.push_back(inFolder(into[t], other) + " (beside " + dst + ")");
            dst = inFolder(into[t], other);
        }
        if (!StepRename(src, dst))
            return FailedWithErrno(src, "could not be moved to " + dst);
    }
    for (std::size_t k = 0; k < j.targets.size(); ++k)
        if (touched[k])
            SyncFolder(into[k]);
    return {true, {}};
}

// The record of what the last complete run published into `folder`; empty
// when there is none or it is not one (a file of another kind, damaged).
std::map<std::string, PublishedFile> lastPublished(const std::string& folder)
{
    std::map<std::string, PublishedFile> last;
    const std::string path = inFolder(folder, kPublishedName);
    std::string text;
    std::vector<PublishedFile> files;
    if (IsRealFile(path) && ReadFileBytes(path, text, {kMostRecordBytes, ReadLinks::Refuse}).ok &&
        ParsePublishedRecord(text, files))
        for (PublishedFile& f : files)
            last[f.name] = std::move(f);
    return last;
}

} // namespace

std::string RunFolderStem(const std::string& scenarioDir)
{
    return ".~" + PathName(WithoutTrailingSlash(NativePath(scenarioDir))) + ".run.";
}

std::vector<std::string> RunFoldersLeftBeside(const std::string& scenarioDir)
{
    const std::string dir = WithoutTrailingSlash(NativePath(scenarioDir));
    const std::string project = PathFolder(dir), stem = RunFolderStem(dir);
    std::vector<std::pair<std::string, struct stat>> entries;
    std::vector<std::string> found;
    if (listFolder(project, entries))
        for (const auto& [name, st] : entries)
            if (S_ISDIR(st.st_mode) && IsHiddenCopyName(name, stem) && carriesMark(inFolder(project, name), PathName(dir)))
                found.push_back(inFolder(project, name));
    return found;
}

bool IsRunFolderOf(const std::string& dir, const std::string& scenarioName)
{
    const std::string d = WithoutTrailingSlash(NativePath(dir));
    return !scenarioName.empty() && IsPlainName(scenarioName) &&
           IsHiddenCopyName(PathName(d), RunFolderStem(scenarioName)) && IsRealFolder(d) && carriesMark(d, scenarioName);
}

RunFolder::~RunFolder()
{
    // A run that ended without a word changes nothing of the user's; what
    // cannot be removed here the next open removes and names.
    (void)Discard();
}

std::string RunFolder::PathOf(const std::string& folder) const
{
    const std::string f = WithoutTrailingSlash(NativePath(folder));
    for (const Target& t : m_targets)
        if (WithoutTrailingSlash(NativePath(t.spec.folder)) == f)
            return below(m_path, t.from);
    return {};
}

FileResult RunFolder::Make(const std::string& scenarioDir, const std::vector<std::string>& notCopied,
                           const std::vector<RunTarget>& more)
{
    if (!m_path.empty())
        if (FileResult r = Discard(); !r.ok)
            return r;
    m_told.clear();
    m_targets.clear();
    m_scenarioDir = WithoutTrailingSlash(NativePath(scenarioDir));
    const std::string project = PathFolder(m_scenarioDir), name = PathName(m_scenarioDir);
    if (!IsRealFolder(m_scenarioDir) || name.empty())
        return failed(m_scenarioDir, "is not a scenario folder of its own (a link, or missing); the run was not started");
    std::vector<RunTarget> specs{{m_scenarioDir, "", notCopied}};
    specs.insert(specs.end(), more.begin(), more.end());
    std::set<std::string> places;
    for (const RunTarget& spec : specs) {
        Target t;
        t.spec = spec;
        const std::string folder = WithoutTrailingSlash(NativePath(spec.folder));
        if (folder.compare(0, project.size() + 1, project + "/") != 0 ||
            !componentsOf(folder.substr(project.size() + 1), t.into) || t.into.empty())
            return failed(folder, "is not a folder of the scenario's project; the run was not started");
        if (!componentsOf(spec.inRun, t.from) || (!t.from.empty() && workbenchOwn(t.from.front())) ||
            (t.from.empty() && !m_targets.empty()) || !places.insert(below("", t.from)).second)
            return failed(spec.inRun, "is no place of its own in the run's folder; the run was not started");
        m_targets.push_back(std::move(t));
    }

    std::string made;
    if (FileResult r = MakeUniqueFolder(project, RunFolderStem(m_scenarioDir), made); !r.ok)
        return r;
    m_path = made;
    const auto undo = [this](FileResult r) {
        if (const FileResult gone = Discard(); !gone.ok)
            r.error += "\n" + gone.error;
        return r;
    };
    // Marked before anything is copied in: a folder of this name that
    // holds more than an empty shell carries the mark.
    const std::string own = inFolder(m_path, kBookkeeping);
    if (::mkdir(own.c_str(), 0700) != 0)
        return undo(FailedWithErrno(own, "could not be made"));
    m_hold = holdRunFolder(own);
    if (FileResult r = WriteFileAtomic(inFolder(own, kMarkName), markText(name)); !r.ok)
        return undo(r);
    SyncFolder(own);

    for (Target& t : m_targets) {
        const std::string folder = WithoutTrailingSlash(NativePath(t.spec.folder));
        const std::string copy = below(m_path, t.from);
        if (!t.from.empty())
            if (FileResult r = MakeDirectory(copy); !r.ok)
                return undo(r);
        t.existed = EntryPresent(folder);
        if (!t.existed)
            continue;
        if (!IsRealFolder(folder))
            return undo(failed(folder, "is not a folder of its own (a link, or a file); the run was not started"));
        std::vector<std::pair<std::string, struct stat>> entries;
        if (!listFolder(folder, entries))
            return undo(FailedWithErrno(folder, "could not be listed; the run was not started"));
        for (const auto& [file, st] : entries) {
            if (!S_ISREG(st.st_mode) || workbenchOwn(file) || IsWriteTemporaryName(file))
                continue;
            t.before[file] = {IdentityOf(st), st.st_size, nsOf(st.st_mtim), nsOf(st.st_ctim)};
            bool skip = !t.spec.copyIn;
            for (const std::string& pattern : t.spec.notCopied)
                skip = skip || MatchPattern(pattern, file);
            if (skip)
                continue;
            const std::string to = inFolder(copy, file);
            if (FileResult r = CopyOneFile(inFolder(folder, file), to, false, TargetName::Exact, FileSync::NoSync); !r.ok)
                return undo(r);
            struct stat cst {};
            if (::lstat(to.c_str(), &cst) != 0)
                return undo(FailedWithErrno(to, "could not be read back"));
            t.copied[file] = {IdentityOf(cst), cst.st_size, nsOf(cst.st_mtim), nsOf(cst.st_ctim)};
        }
    }
    return {true, {}};
}

FileResult RunFolder::WriteInput(const std::string& folder, const std::string& name, const std::string& bytes)
{
    const std::string f = WithoutTrailingSlash(NativePath(folder));
    for (Target& t : m_targets) {
        if (WithoutTrailingSlash(NativePath(t.spec.folder)) != f)
            continue;
        if (m_path.empty() || !IsPlainName(name) || workbenchOwn(name))
            break;
        const std::string path = inFolder(below(m_path, t.from), name);
        if (FileResult r = WriteFileAtomic(path, bytes, FileSync::NoSync); !r.ok)
            return r;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            return FailedWithErrno(path, "could not be read back");
        t.copied[name] = {IdentityOf(st), st.st_size, nsOf(st.st_mtim), nsOf(st.st_ctim)};
        return {true, {}};
    }
    return failed(JoinPath(f, name), "is no file of the run's folder");
}

bool RunFolder::Wrote(const std::string& folder, const std::string& name) const
{
    const std::string f = WithoutTrailingSlash(NativePath(folder));
    for (const Target& t : m_targets) {
        if (WithoutTrailingSlash(NativePath(t.spec.folder)) != f)
            continue;
        struct stat st {};
        const std::string path = inFolder(below(m_path, t.from), name);
        if (m_path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        const auto in = t.copied.find(name);
        return in == t.copied.end() ||
               !(in->second == Stamp{IdentityOf(st), st.st_size, nsOf(st.st_mtim), nsOf(st.st_ctim)});
    }
    return false;
}

void RunFolder::KeepFromPublish(const std::string& folder, const std::string& name)
{
    const std::string f = WithoutTrailingSlash(NativePath(folder));
    for (Target& t : m_targets)
        if (WithoutTrailingSlash(NativePath(t.spec.folder)) == f)
            t.scratch.insert(name);
}

void RunFolder::KeepLastRunsFiles(const std::string& folder)
{
    const std::string f = WithoutTrailingSlash(NativePath(folder));
    for (Target& t : m_targets)
        if (WithoutTrailingSlash(NativePath(t.spec.folder)) == f)
            t.spec.replacesLastRun = false;
}

FileResult RunFolder::Discard()
{
    const std::string path = std::exchange(m_path, {});
    m_targets.clear();
    const FileResult r = removeRunFolder(path);
    release();
    return r;
}

void RunFolder::release()
{
    if (m_hold >= 0)
        ::close(m_hold);
    m_hold = -1;
}

FileResult RunFolder::Publish()
{
    m_told.clear();
    if (m_path.empty())
        return {false, m_scenarioDir + ": the run has no folder of its own to publish"};
    if (ProbeRunLock(m_path) == RunLockProbe::Held)
        return {false, "The run's files were not published: a program of the run still holds the run lock of " +
                           m_path + " and may write there. Nothing in the scenario was changed."};
    const std::string project = PathFolder(m_scenarioDir);
    PublishJournal journal;
    std::vector<std::string> toSync, besidesPlanned;
    for (std::size_t k = 0; k < m_targets.size(); ++k) {
        const Target& t = m_targets[k];
        journal.targets.push_back({t.into, t.from});
        const std::string folder = below(project, t.into);
        const std::string copy = below(m_path, t.from);
        std::vector<std::pair<std::string, struct stat>> runFiles;
        if (!listFolder(copy, runFiles))
            return FailedWithErrno(copy, "could not be listed; nothing was published");
        const std::map<std::string, PublishedFile> last =
            t.spec.replacesLastRun && IsRealFolder(folder) ? lastPublished(folder) : std::map<std::string, PublishedFile>{};
        // Whether the file now in the folder is the one the last complete
        // run published there, untouched since.
        const auto lastRunsUntouched = [&last](const std::string& name, const struct stat& st) {
            const auto f = last.find(name);
            return f != last.end() && S_ISREG(st.st_mode) && f->second.id == IdentityOf(st) &&
                   f->second.size == st.st_size && f->second.mtimeNs == nsOf(st.st_mtim);
        };
        std::set<std::string> taken, inRunCopy;
        for (const auto& [name, st] : runFiles)
            inRunCopy.insert(name);
        std::vector<PublishedFile> record;
        std::size_t puts = 0;
        for (const auto& [name, st] : runFiles) {
            if (!S_ISREG(st.st_mode) || workbenchOwn(name) || IsWriteTemporaryName(name))
                continue;
            const Stamp now{IdentityOf(st), st.st_size, nsOf(st.st_mtim), nsOf(st.st_ctim)};
            const auto copied = t.copied.find(name);
            const bool changed = !t.scratch.count(name) && (copied == t.copied.end() || !(copied->second == now));
            struct stat there {};
            const bool present = ::lstat(inFolder(folder, name).c_str(), &there) == 0;
            if (!changed) {
                // Still the run's output when the last run's and untouched.
                if (present && lastRunsUntouched(name, there))
                    record.push_back(last.at(name));
                continue;
            }
            std::string dest = name;
            FileIdentity replaces;
            if (present) {
                const auto start = t.before.find(name);
                const bool asStarted = S_ISREG(there.st_mode) && start != t.before.end() &&
                                       start->second == Stamp{IdentityOf(there), there.st_size, nsOf(there.st_mtim),
                                                              nsOf(there.st_ctim)};
                if (asStarted || lastRunsUntouched(name, there)) {
                    replaces = IdentityOf(there);
                } else {
                    // The user's since the run began: never overwritten.
                    std::set<std::string> busy = taken;
                    busy.insert(inRunCopy.begin(), inRunCopy.end());
                    dest = besideName(folder, name, busy);
                    if (dest.empty())
                        return failed(inFolder(folder, name), "changed while the run went, and no name beside it is "
                                                              "free for the run's version; nothing was published");
                    besidesPlanned.push_back(inFolder(folder, dest) + " (beside " + inFolder(folder, name) + ")");
                }
            }
            taken.insert(dest);
            journal.entries.push_back({"put", k + 1, now.id, name, dest, replaces});
            toSync.push_back(inFolder(copy, name));
            ++puts;
            if (dest == name)
                record.push_back({name, now.id, now.size, now.mtimeNs});
        }
        if (!t.spec.replacesLastRun)
            continue;
        std::size_t removes = 0;
        for (const auto& [name, f] : last) {
            if (taken.count(name) || t.scratch.count(name))
                continue;
            struct stat there {};
            if (::lstat(inFolder(folder, name).c_str(), &there) != 0 || !lastRunsUntouched(name, there))
                continue;
            // Kept when the run still had it, unchanged, in its copy.
            const std::string& lastName = name;
            if (std::any_of(record.begin(), record.end(), [&lastName](const PublishedFile& r) { return r.name == lastName; }))
                continue;
            journal.entries.push_back({"remove", k + 1, f.id, name, {}, {}});
            ++removes;
        }
        if (puts == 0 && removes == 0)
            continue;
        // The new record goes with the run's files, in the same publish.
        const std::string recordPath = inFolder(copy, kPublishedName);
        const std::string target = inFolder(folder, kPublishedName);
        if (EntryPresent(target) && !IsRealFile(target))
            continue; // not ours to replace; the next run removes nothing
        if (FileResult r = WriteFileAtomic(recordPath, PublishedRecordText(record)); !r.ok)
            return r;
        FileIdentity recordId, replaces;
        (void)IdentityOf(recordPath, recordId);
        (void)IdentityOf(target, replaces);
        journal.entries.push_back({"put", k + 1, recordId, kPublishedName, kPublishedName, replaces});
    }
    if (journal.entries.empty())
        return Discard();
    // The run's files and their folders are on the disk before the journal
    // that publishes them: every write starts before the first wait.
    std::vector<std::string> folders;
    for (const Target& t : m_targets)
        folders.push_back(below(m_path, t.from));
    if (FileResult r = SyncEntries(toSync, folders); !r.ok)
        return r;

    const std::string own = inFolder(m_path, kBookkeeping);
    const std::string journalPath = inFolder(own, kJournalName);
    const std::string text = PublishJournalText(journal);
    if (PublishJournal again; !ParsePublishJournal(text, again) || !(again == journal))
        return failed(m_path, "the run's files cannot be recorded for their publish (too many, or names that are "
                              "not plain); nothing was published");
    // From the journal on the publish is due: the next open finishes it.
    CountStepForTests();
    if (FileResult r = WriteFileAtomic(journalPath, text); !r.ok)
        return {false, "The run's files were not published: " + r.error + "\nNothing in the scenario was changed."};
    SyncFolder(own);
    std::vector<std::string> besides = besidesPlanned;
    if (FileResult r = applyPublish(m_path, journal, besides); !r.ok) {
        // The rest is the next open's, even in this workbench.
        m_path.clear();
        m_targets.clear();
        release();
        return {false, "The run's files could not all be published: " + r.error + "\nThey wait in " +
                           PathFolder(own) + ", and the scenario's next open publishes the rest."};
    }
    EndStepJournal(journalPath);
    if (!besides.empty())
        m_told = "Files that changed while the run went were kept as they are; the run's versions were put beside "
                 "them (" + std::to_string(besides.size()) + "): " + namesShown(besides) + ".";
    return Discard();
}

FileResult FinishLeftRunFolders(const std::string& scenarioDir, std::vector<std::string>& notes)
{
    const std::string dir = WithoutTrailingSlash(NativePath(scenarioDir));
    const std::string project = PathFolder(dir), name = PathName(dir), stem = RunFolderStem(dir);
    std::vector<std::pair<std::string, struct stat>> entries;
    FileResult result{true, {}};
    const auto refuse = [&result](const std::string& text) {
        result = {false, result.ok ? text : result.error + "\n\n" + text};
    };
    if (!listFolder(project, entries))
        return {true, {}};
    for (const auto& [entry, st] : entries) {
        if (!IsHiddenCopyName(entry, stem))
            continue;
        const std::string runDir = inFolder(project, entry);
        if (!S_ISDIR(st.st_mode)) {
            notes.push_back(runDir + " has the name of a folder a run works in, but is not a folder of its own (a "
                                     "link or a file); it was left alone.");
            continue;
        }
        // A run of a workbench that still goes (a second workbench on the
        // same project, or this one) is no crash's leftover.
        if (heldByALiveRun(runDir)) {
            notes.push_back("A run of a workbench that is still open works in " + runDir +
                            "; the folder was left to it.");
            continue;
        }
        if (!carriesMark(runDir, name)) {
            if (!removeEmptyShell(runDir))
                notes.push_back(runDir + " has the name of a folder a run works in, but the workbench did not mark "
                                         "it: it was left as it is.");
            continue;
        }
        const std::string journalPath = inFolder(inFolder(runDir, kBookkeeping), kJournalName);
        bool finished = false;
        if (EntryPresent(journalPath)) {
            std::string text;
            PublishJournal journal;
            if (!ReadFileBytes(journalPath, text, {kStepJournalMostBytes, ReadLinks::Refuse}).ok ||
                !ParsePublishJournal(text, journal)) {
                refuse(journalPath + " could not be read as the record of a run's publish: it is kept with " + runDir +
                       ", and nothing it names was changed.");
                continue;
            }
            std::vector<std::string> besides;
            if (const FileResult r = applyPublish(runDir, journal, besides); !r.ok) {
                refuse("The workbench stopped while a complete run's files were being published into " + dir +
                       ", and the publish could not be finished:\n" + r.error + "\nThe run's files wait in " + runDir +
                       ", which is kept.");
                continue;
            }
            EndStepJournal(journalPath);
            finished = true;
            notes.push_back("The workbench stopped while a complete run's files were being published into " + dir +
                            ". The publish has been finished: the scenario holds that run's results.");
            if (!besides.empty())
                notes.push_back("Files that changed meanwhile were kept as they are; the run's versions were put "
                                "beside them (" + std::to_string(besides.size()) + "): " + namesShown(besides) + ".");
        }
        if (ProbeRunLock(runDir) == RunLockProbe::Held) {
            notes.push_back(heldLeftoverNote(runDir));
            continue;
        }
        if (const FileResult gone = removeRunFolder(runDir); !gone.ok)
            notes.push_back("A folder left by a run could not be removed:\n" + gone.error);
        else if (!finished)
            notes.push_back("A folder left by a run that did not finish was removed: " + runDir +
                            ". The scenario's files are those of its last complete run.");
    }
    return result;
}

} // namespace nivor
