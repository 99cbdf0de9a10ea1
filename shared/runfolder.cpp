#include "shared/runfolder.h"

#include "shared/entrykind.h"
#include "shared/filelock.h"
#include "shared/filesteps.h"
#include "shared/fileops.h"
#include "shared/hiddencopy.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/runfilelist.h"
#include "shared/runlock.h"
#include "shared/treesync.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace nivor {

namespace {

constexpr const char* kBookkeeping = ".~run";
constexpr const char* kMarkName = "mark";
constexpr const char* kJournalName = "publish";
constexpr const char* kPublishedName = ".~run-published";
constexpr const char* kScenarioIdName = ".~scenario-id";
constexpr const char* kBesideSuffix = ".from-run";
// More than a record of a folder's published files takes.
constexpr std::size_t kMostRecordBytes = 8u << 20;
// More than a mark, an identity or a run-file list takes.
constexpr std::size_t kMostMarkBytes = 4096;
constexpr std::size_t kMostListBytes = 1u << 20;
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
std::string heldLeftoverNote(const std::string& runDir, const std::string& scenarioDir)
{
    std::vector<std::string> others;
    for (const RunLockHolder& h : RunLockHolders(runDir)) {
        if (h.ofRun)
            return "A program of a run that did not finish still holds " + runDir +
                   "; the folder is removed at a later open. Nothing it writes there reaches " + scenarioDir + ".";
        others.push_back(h.command + " (process " + std::to_string(h.pid) + ")");
    }
    return "A program holds a lock on " + runDir +
           (others.empty() ? std::string(" (it could not be told which)") : ": " + namesShown(others)) +
           ". The folder is removed at a later open, once it is let go; nothing written there reaches " + scenarioDir + ".";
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

// The names in `folder` that begin with `stem`, from one listing that
// looks at nothing else (no lstat of every entry: a project folder holds
// every scenario's).
std::vector<std::string> namesWithStem(const std::string& folder, const std::string& stem)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* e = ::readdir(dir))
        if (std::strncmp(e->d_name, stem.c_str(), stem.size()) == 0)
            names.emplace_back(e->d_name);
    ::closedir(dir);
    return names;
}

FileResult failed(const std::string& path, const std::string& what) { return {false, path + ": " + what}; }

// Whether a folder (or its bookkeeping) is the user's own, and nobody
// else can write into it: what the open carries out comes only from such.
bool ownedByTheUser(const struct stat& st)
{
    return st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool runFolderOwnedByTheUser(const std::string& runDir)
{
    struct stat st {};
    if (::lstat(runDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !ownedByTheUser(st))
        return false;
    const std::string own = inFolder(runDir, kBookkeeping);
    return ::lstat(own.c_str(), &st) != 0 || (S_ISDIR(st.st_mode) && ownedByTheUser(st));
}

// The run's bookkeeping folder opened and locked for as long as the run's
// folder is its run's: no other workbench's open takes a folder a run still
// works in for one a crash left. -1 when it cannot be held (a file system
// without locks: the mark then says so, and names the process).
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

enum class Hold { Free, Held, CannotTell };

// Whether a live run (of this workbench or another) still holds the run's
// folder `runDir`; CannotTell where the lock cannot be taken at all.
Hold holdOf(const std::string& runDir)
{
    const int fd = ::open(inFolder(runDir, kBookkeeping).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Hold::Free;
    int error = 0;
    const LockTry got = TryLockExclusive(fd, error);
    ::close(fd);
    return got == LockTry::Taken ? Hold::Free : got == LockTry::HeldElsewhere ? Hold::Held : Hold::CannotTell;
}

std::string newScenarioId()
{
    std::random_device random;
    std::string id;
    static constexpr char kHex[] = "0123456789abcdef";
    for (int k = 0; k < 4; ++k)
        for (unsigned v = random(), n = 0; n < 8; ++n, v >>= 4)
            id += kHex[v & 15];
    return id;
}

// The random identity the scenario folder keeps in its own record; "" when
// it has none (no run published there yet) or the record is no such.
std::string scenarioIdOf(const std::string& scenarioDir)
{
    const std::string path = inFolder(scenarioDir, kScenarioIdName);
    std::string text, id;
    if (!IsRealFile(path) || !ReadFileBytes(path, text, {kMostMarkBytes, ReadLinks::Refuse}).ok ||
        !ParseScenarioId(text, id))
        return {};
    return id;
}

// One word of what the kernel gives ("-" when none).
std::string oneWord(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    const bool plain = !text.empty() && text.size() < 100 &&
                       std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7f; });
    return plain ? text : "-";
}

// The mark of a run's folder this process makes: the scenario, by name and
// identity, and this process, as an open on the same computer can look
// for it (the boot, the process namespace and the number).
RunMark markOf(const std::string& scenarioName, const std::string& id, bool held)
{
    RunMark m{scenarioName, id};
    std::string text;
    if (ReadFileBytes("/proc/sys/kernel/random/boot_id", text, {kMostMarkBytes, ReadLinks::Refuse}).ok)
        m.boot = oneWord(text);
    char link[256] = {};
    const ssize_t n = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
    m.space = oneWord(n > 0 ? std::string(link, static_cast<std::size_t>(n)) : std::string());
    m.pid = ::getpid();
    m.held = held;
    return m;
}

// Whether the process that made a run's folder is gone for certain: only
// an open on the same computer since the same boot, in the same process
// namespace, can tell (a number taken by another process since counts as
// alive: the folder waits for a later open).
bool madeByAProcessNowGone(const RunMark& m)
{
    const RunMark here = markOf(m.scenario, m.id, false);
    if (m.boot == "-" || m.space == "-" || m.boot != here.boot || m.space != here.space || m.pid <= 0 ||
        m.pid > 0x7fffffff)
        return false;
    return ::kill(static_cast<pid_t>(m.pid), 0) != 0 && errno == ESRCH;
}

bool readMark(const std::string& runDir, RunMark& m)
{
    const std::string own = inFolder(runDir, kBookkeeping);
    std::string text;
    return IsRealFolder(own) &&
           ReadFileBytes(inFolder(own, kMarkName), text, {kMostMarkBytes, ReadLinks::Refuse}).ok &&
           ParseRunMark(text, m);
}

bool carriesMark(const std::string& runDir, const std::string& scenarioName)
{
    RunMark m;
    return readMark(runDir, m) && m.scenario == scenarioName;
}

// Why a run does not start in a folder that is a symbolic link.
std::string linkRefused(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path to = std::filesystem::read_symlink(path, ec);
    return "is a symbolic link" + (ec ? std::string() : " (to " + to.string() + ")") +
           ": a run works only on a real folder of the project (its own folder is made beside it, and its publish "
           "never writes through a link). Put the folder itself in place of the link, then run again; the run was "
           "not started";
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

// A folder a publish writes into, and what may be done there.
struct Place {
    std::vector<std::string> into; // components from the folder the run's folder is in
    // Made when it is missing (a folder the run wrote into for the first
    // time); a folder that was there at the run's start is never made again.
    bool mayMake = false;
    // Whether the last run's files may be taken away (by the folder's record).
    bool mayRemove = true;
    // The only name put there ("" any): the analysis file of the scenario.
    std::string onlyName;
};

// The folder of a place: every component a real folder (no link followed),
// the last made when the place allows it and it is missing.
FileResult resolveInto(const std::string& project, const Place& place, std::string& path)
{
    path = WithoutTrailingSlash(project);
    for (std::size_t k = 0; k < place.into.size(); ++k) {
        path += "/" + place.into[k];
        if (!EntryPresent(path) && k + 1 == place.into.size()) {
            if (!place.mayMake)
                return failed(path, "is gone (renamed or deleted outside the workbench?): it was there when the run "
                                    "began, and is not made again; nothing was published into it");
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

// Whether the user's file `name` of target `t` (0-based), as lstat sees it
// now, is still as the publish judged it when it planned the step.
using StillAsPlanned = std::function<bool(std::size_t t, const std::string& name, const struct stat& now)>;

// Carries out a publish's journal, from the start or from where a crash
// cut it, into `places` (one for each of the journal's targets): each step
// is done only when its entry is still where the journal left it (and,
// given `asPlanned`, the user's file is as the publish judged it, looked at
// just before its own step). A "remove" takes away only a file the
// folder's record of the last publish lists as the run's with that
// identity, size and times. Safe to repeat. `besides` receives the files
// put beside others.
bool asRecorded(const PublishedFile& f, const struct stat& st);
FileResult applyPublish(const std::string& runDir, const PublishJournal& j, const std::vector<Place>& places,
                        std::vector<std::string>& besides, const StillAsPlanned& asPlanned = {})
{
    const auto stillAsPlanned = [&asPlanned](std::size_t t, const std::string& name, const std::string& path) {
        struct stat now {};
        return !asPlanned || (::lstat(path.c_str(), &now) == 0 && asPlanned(t, name, now));
    };
    const std::string project = PathFolder(WithoutTrailingSlash(runDir));
    std::vector<std::string> into(j.targets.size()), from(j.targets.size());
    std::vector<bool> touched(j.targets.size(), false), recordRead(j.targets.size(), false);
    std::vector<std::map<std::string, PublishedFile>> records(j.targets.size());
    if (places.size() != j.targets.size())
        return failed(runDir, "the record of the run's publish does not name the folders it was made for");
    for (std::size_t k = 0; k < j.targets.size(); ++k) {
        from[k] = below(runDir, j.targets[k].from);
        if (!IsRealFolder(from[k]))
            return failed(from[k], "is not the run's copy of a folder (a link, or missing)");
    }
    for (const PublishEntry& e : j.entries) {
        const std::size_t t = e.target - 1;
        if (into[t].empty())
            if (FileResult r = resolveInto(project, places[t], into[t]); !r.ok)
                return r;
        touched[t] = true;
        FileIdentity id;
        if (e.op == "remove") {
            // Read before this target's new record is put: it follows its removes.
            if (!recordRead[t])
                records[t] = lastPublished(into[t]);
            recordRead[t] = true;
            const std::string gone = inFolder(into[t], e.name);
            const auto listed = records[t].find(e.name);
            struct stat st {};
            if (listed == records[t].end() || listed->second.kind == PublishedFile::Kind::Kept ||
                !(listed->second.id == e.id) || ::lstat(gone.c_str(), &st) != 0 || !asRecorded(listed->second, st) ||
                !stillAsPlanned(t, e.name, gone))
                continue; // gone already, or not the last run's untouched file: it stays
            if (!StepUnlink(gone))
                return FailedWithErrno(gone, "could not be removed");
            continue;
        }
        const std::string src = inFolder(from[t], e.name);
        std::string dst = inFolder(into[t], e.dest);
        if (!(IdentityOf(src, id) && id == e.id && IsRealFile(src)))
            continue; // moved already (or gone): nothing left to do
        if (FileIdentity there;
            IdentityOf(dst, there) && (!(there == e.replaces && IsRealFile(dst)) || !stillAsPlanned(t, e.dest, dst))) {
            // Someone put a file there since the publish was planned: it stays.
            const std::string other = besideName(into[t], e.dest, {});
            if (other.empty())
                return failed(dst, "was changed while the run's version of it was published, and no name beside "
                                   "it is free for the run's version");
            besides.push_back(inFolder(into[t], other) + " (beside " + dst + ": changed while the run's files were "
                                                                               "published)");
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

// The components of a folder of the project from a path ("" none).
bool projectComponents(const std::string& project, const std::string& folder, std::vector<std::string>& comps)
{
    const std::string p = WithoutTrailingSlash(project) + "/";
    return folder.compare(0, p.size(), p) == 0 && componentsOf(folder.substr(p.size()), comps) && !comps.empty();
}

// The analysis file of the scenario's run-file list, as its folder's
// components from the project and its name: line 8 read as a run reads it,
// and only in the folder where a run may write it (the project's analysis
// folder). false when the list names no such file.
bool analysisFileOf(const std::string& scenarioDir, std::vector<std::string>& comps, std::string& name)
{
    const std::string list = FindPathNoCase(inFolder(scenarioDir, "ipnames.dat"));
    std::string text;
    if (list.empty() || !IsRealFile(list) || !ReadFileBytes(list, text, {kMostListBytes, ReadLinks::Refuse}).ok)
        return false;
    const std::string project = PathFolder(scenarioDir);
    const std::string folder = RunFileListAnalysisFolder(text, scenarioDir, project);
    if (folder.empty())
        return false;
    name = PathName(RunFileListPath(SplitLines(text)[kRunFileListAnalysisLine - 1], scenarioDir));
    return IsPlainName(name) && projectComponents(project, folder, comps);
}

// The places of a found journal's targets, each taken from the scenario:
// false, with `why` saying what it names, when a target is none of them.
bool placesOfScenario(const std::string& scenarioDir, const PublishJournal& j, std::vector<Place>& places,
                      std::string& why)
{
    const std::string name = PathName(scenarioDir);
    const std::string pest = PestFolderName(scenarioDir);
    std::vector<std::string> analysisFolder;
    std::string analysisName;
    bool analysisRead = false, hasAnalysis = false;
    places.clear();
    for (const PublishTarget& t : j.targets) {
        Place place{t.into, false, true, {}};
        const bool ownCopy = t.from.size() == 1 && !workbenchOwn(t.from.front());
        if (t.into.size() == 1 && t.into[0] == name && t.from.empty()) {
            places.push_back(place); // the scenario itself
            continue;
        }
        if (t.into.size() == 2 && t.into[0] == name && ownCopy && !workbenchOwn(t.into[1])) {
            place.mayMake = t.into[1] == pest; // its calibration folder; others were there
            places.push_back(place);
            continue;
        }
        if (!analysisRead)
            hasAnalysis = analysisFileOf(scenarioDir, analysisFolder, analysisName);
        analysisRead = true;
        if (ownCopy && hasAnalysis && t.into == analysisFolder) {
            place.mayRemove = false;
            place.onlyName = analysisName;
            places.push_back(place);
            continue;
        }
        why = "it names " + below(PathFolder(scenarioDir), t.into) + ", which is no folder of the scenario's runs";
        return false;
    }
    for (const PublishEntry& e : j.entries) {
        const Place& place = places[e.target - 1];
        const std::string& dest = e.op == "put" ? e.dest : e.name;
        const std::string where = below(PathFolder(scenarioDir), place.into);
        if (e.op == "remove" && !place.mayRemove)
            why = "it would remove " + inFolder(where, e.name) + ", where no run takes anything away";
        else if (!place.onlyName.empty() && dest != place.onlyName &&
                 dest.rfind(place.onlyName + kBesideSuffix, 0) != 0)
            why = "it would put " + inFolder(where, dest) + ", where a run of the scenario writes only " +
                  place.onlyName;
        else if (workbenchOwn(dest) && !(e.op == "put" && dest == kPublishedName && place.mayRemove))
            why = "it names " + inFolder(where, dest) + ", a file of the workbench's own bookkeeping";
        else
            continue;
        return false;
    }
    return true;
}

// Whether `st` (lstat) is the file a record's entry names, as it was then:
// a regular file of that identity, size and times (the change time too,
// when the record knows it: a same-size edit with its times put back).
bool asRecorded(const PublishedFile& f, const struct stat& st)
{
    return S_ISREG(st.st_mode) && f.id == IdentityOf(st) && f.size == st.st_size && f.mtimeNs == nsOf(st.st_mtim) &&
           (f.ctimeNs < 0 || f.ctimeNs == nsOf(st.st_ctim));
}

// Whether `name` is one of the names besideName gives for `of`.
bool isBesideNameOf(const std::string& name, const std::string& of)
{
    const std::string stem = of + kBesideSuffix;
    if (name.compare(0, stem.size(), stem) != 0)
        return false;
    const std::string rest = name.substr(stem.size());
    return rest.empty() || (rest.size() > 1 && rest[0] == '-' &&
                            std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

// The record a publish put into `folder` (of identity `put`), given the
// change times its files have now that they are in place (a rename changes
// them): written in the run's copy `copy` and renamed over it. A record that
// cannot be so completed stays as it is, judged without change times.
void completeRecord(const std::string& folder, const std::string& copy, const FileIdentity& put)
{
    const std::string path = inFolder(folder, kPublishedName);
    FileIdentity now;
    std::string text;
    std::vector<PublishedFile> files;
    if (!IdentityOf(path, now) || !(now == put) || !IsRealFile(path) ||
        !ReadFileBytes(path, text, {kMostRecordBytes, ReadLinks::Refuse}).ok || !ParsePublishedRecord(text, files))
        return;
    bool filled = false;
    for (PublishedFile& f : files) {
        struct stat st {};
        if (f.ctimeNs < 0 && ::lstat(inFolder(folder, f.name).c_str(), &st) == 0 && asRecorded(f, st)) {
            f.ctimeNs = nsOf(st.st_ctim);
            filled = true;
        }
    }
    const std::string completed = inFolder(copy, kPublishedName);
    if (!filled || !WriteFileAtomic(completed, PublishedRecordText(files)).ok)
        return;
    if (IdentityOf(path, now) && now == put)
        (void)StepRename(completed, path);
    SyncFolder(folder);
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
    std::vector<std::string> found;
    for (const std::string& name : namesWithStem(project, stem))
        if (const std::string path = inFolder(project, name);
            IsHiddenCopyName(name, stem) && IsRealFolder(path) && carriesMark(path, PathName(dir)))
            found.push_back(path);
    return found;
}

bool IsRunFolderOf(const std::string& dir, const std::string& scenarioName)
{
    const std::string d = WithoutTrailingSlash(NativePath(dir));
    return !scenarioName.empty() && IsPlainName(scenarioName) &&
           IsHiddenCopyName(PathName(d), RunFolderStem(scenarioName)) && runFolderOwnedByTheUser(d) &&
           carriesMark(d, scenarioName);
}

FileResult RemoveRunFolderOf(const std::string& dir, const std::string& scenarioName)
{
    if (!IsRunFolderOf(dir, scenarioName))
        return failed(dir, "is no folder of a run of \"" + scenarioName + "\"; it was left as it is");
    return removeRunFolder(WithoutTrailingSlash(NativePath(dir)));
}

RunFolderNames ListRunFolderNames(const std::string& projectDir)
{
    RunFolderNames listed;
    listed.project = WithoutTrailingSlash(NativePath(projectDir));
    listed.names = namesWithStem(listed.project, ".~");
    // ".~<scenario>.run." and six letters and digits.
    std::erase_if(listed.names, [](const std::string& n) {
        return n.size() < 2 + 5 + 6 || n.compare(n.size() - 11, 5, ".run.") != 0;
    });
    std::sort(listed.names.begin(), listed.names.end());
    return listed;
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
    if (IsLink(m_scenarioDir))
        return failed(m_scenarioDir, linkRefused(m_scenarioDir));
    struct stat scenarioStat {};
    if (name.empty() || ::lstat(m_scenarioDir.c_str(), &scenarioStat) != 0 || !S_ISDIR(scenarioStat.st_mode))
        return failed(m_scenarioDir, "is not a scenario folder of its own (missing, or a file); the run was not started");
    m_scenarioIdentity = IdentityOf(scenarioStat);
    m_ownerId = scenarioIdOf(m_scenarioDir);
    m_ownerIdKept = !m_ownerId.empty();
    if (!m_ownerIdKept)
        m_ownerId = newScenarioId();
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
    if (FileResult r = MakeUniqueFolder(project, RunFolderStem(m_scenarioDir), made, FolderAccess::Private); !r.ok)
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
    m_held = m_hold >= 0;
    const std::string mark = RunMarkText(markOf(name, m_ownerId, m_held));
    if (mark.empty())
        return undo(failed(m_scenarioDir, "its name cannot be recorded in the run's folder; the run was not started"));
    if (FileResult r = WriteFileAtomic(inFolder(own, kMarkName), mark); !r.ok)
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
        if (IsLink(folder))
            return undo(failed(folder, linkRefused(folder)));
        if (!IsRealFolder(folder))
            return undo(failed(folder, "is not a folder of its own (a file); the run was not started"));
        std::vector<std::pair<std::string, struct stat>> entries;
        if (!listFolder(folder, entries))
            return undo(FailedWithErrno(folder, "could not be listed; the run was not started"));
        // A version an earlier run put beside a file, as it put it, is no
        // input: the next publish puts its own there again, or takes it away.
        const std::map<std::string, PublishedFile> last = lastPublished(folder);
        for (const auto& [file, st] : entries) {
            if ((!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) || workbenchOwn(file) || IsWriteTemporaryName(file))
                continue;
            // A link comes in as the regular file it reaches, which is what
            // the run's programs would read there; a link to anything else
            // (nothing, a folder) does not come in.
            struct stat reached {};
            if (S_ISLNK(st.st_mode) &&
                (::stat(inFolder(folder, file).c_str(), &reached) != 0 || !S_ISREG(reached.st_mode)))
                continue;
            t.before[file] = {IdentityOf(st), st.st_size, nsOf(st.st_mtim), nsOf(st.st_ctim)};
            bool skip = !t.spec.copyIn;
            for (const std::string& pattern : t.spec.notCopied)
                skip = skip || MatchPattern(pattern, file);
            if (const auto f = last.find(file);
                f != last.end() && f->second.kind == PublishedFile::Kind::Beside && asRecorded(f->second, st))
                skip = true;
            if (skip)
                continue;
            const std::string to = inFolder(copy, file);
            // Opened without waiting and copied only when it is a regular
            // file that fits where it goes (CopyOneFile's checks), links too.
            if (FileResult r = CopyOneFile(inFolder(folder, file), to, false, TargetName::Exact, FileSync::NoSync); !r.ok)
                return undo(r);
            if (S_ISLNK(st.st_mode))
                t.linked[file] = {IdentityOf(reached), reached.st_size, nsOf(reached.st_mtim), nsOf(reached.st_ctim)};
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

void RunFolder::NotAnInput(const std::string& folder, const std::string& name)
{
    const std::string f = WithoutTrailingSlash(NativePath(folder));
    for (Target& t : m_targets)
        if (WithoutTrailingSlash(NativePath(t.spec.folder)) == f)
            t.notInputs.insert(name);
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

PublishResult RunFolder::Publish()
{
    m_told.clear();
    PublishResult out;
    const auto refused = [&out](const FileResult& r) {
        out = {};
        out.error = r.error;
        return out;
    };
    if (m_path.empty())
        return refused({false, m_scenarioDir + ": the run has no folder of its own to publish"});
    if (ProbeRunLock(m_path) == RunLockProbe::Held)
        return refused({false, "The run's files were not published: a program of the run still holds the run lock of " +
                                   m_path + " and may write there. Nothing in the scenario was changed."});
    const std::string project = PathFolder(m_scenarioDir);
    // A folder that was there at the start and is gone is not made again:
    // the scenario was renamed or deleted outside the workbench meanwhile.
    std::vector<Place> places;
    for (const Target& t : m_targets) {
        places.push_back({t.into, !t.existed, true, {}});
        const std::string folder = below(project, t.into);
        if (!IsRealFolder(folder) && (t.existed || EntryPresent(folder) || !IsRealFolder(PathFolder(folder))))
            return refused(failed(folder, (t.existed ? "was there when the run began and is gone now (renamed, moved or "
                                               "deleted outside the workbench?), or is no longer a folder of its own"
                                             : "cannot be made: the folder it would be in is gone") +
                                      std::string("; the run's files were not published, and nothing was made "
                                                  "again in its place")));
    }
    const auto stampOf = [](const struct stat& st) {
        return Stamp{IdentityOf(st), st.st_size, nsOf(st.st_mtim), nsOf(st.st_ctim)};
    };
    // The run's files, and which of them it wrote: on the disk before any
    // file of the user's is judged, so that the judging is close to the steps.
    std::vector<std::vector<std::pair<std::string, struct stat>>> runFiles(m_targets.size());
    std::vector<std::set<std::string>> wrote(m_targets.size());
    std::vector<std::string> toSync, folders;
    for (std::size_t k = 0; k < m_targets.size(); ++k) {
        const Target& t = m_targets[k];
        const std::string copy = below(m_path, t.from);
        folders.push_back(copy);
        if (!listFolder(copy, runFiles[k]))
            return refused(FailedWithErrno(copy, "could not be listed; nothing was published"));
        for (const auto& [name, st] : runFiles[k]) {
            if (!S_ISREG(st.st_mode) || workbenchOwn(name) || IsWriteTemporaryName(name) || t.scratch.count(name))
                continue;
            const auto copied = t.copied.find(name);
            if (copied == t.copied.end() || !(copied->second == stampOf(st))) {
                wrote[k].insert(name);
                toSync.push_back(inFolder(copy, name));
            }
        }
    }
    if (!toSync.empty())
        if (FileResult r = SyncEntries(toSync, folders); !r.ok)
            return refused(r);

    PublishJournal journal;
    // How each file of the user's that a step replaces or removes was judged:
    // judged again just before that step.
    std::map<std::pair<std::size_t, std::string>, Stamp> judged;
    std::vector<std::pair<std::size_t, FileIdentity>> records;
    for (std::size_t k = 0; k < m_targets.size(); ++k) {
        const Target& t = m_targets[k];
        journal.targets.push_back({t.into, t.from});
        const std::string folder = below(project, t.into);
        const std::string copy = below(m_path, t.from);
        const std::map<std::string, PublishedFile> last =
            t.spec.replacesLastRun && IsRealFolder(folder) ? lastPublished(folder) : std::map<std::string, PublishedFile>{};
        // Whether the file now in the folder is the one the last complete
        // run recorded there as `kind`, untouched since.
        const auto lastRuns = [&last](const std::string& name, const struct stat& st, PublishedFile::Kind kind) {
            const auto f = last.find(name);
            return f != last.end() && f->second.kind == kind && asRecorded(f->second, st);
        };
        std::set<std::string> taken, inRunCopy, putBeside;
        for (const auto& [name, st] : runFiles[k])
            inRunCopy.insert(name);
        std::vector<PublishedFile> record;
        std::size_t puts = 0;
        for (const auto& [name, st] : runFiles[k]) {
            if (!S_ISREG(st.st_mode) || workbenchOwn(name) || IsWriteTemporaryName(name))
                continue;
            const Stamp now = stampOf(st);
            struct stat there {};
            const bool present = ::lstat(inFolder(folder, name).c_str(), &there) == 0;
            if (!wrote[k].count(name)) {
                // Still the run's output when the last run's and untouched.
                if (present && lastRuns(name, there, PublishedFile::Kind::File))
                    record.push_back(last.at(name));
                continue;
            }
            std::string dest = name;
            FileIdentity replaces;
            if (present) {
                const auto start = t.before.find(name);
                const bool asStarted =
                    S_ISREG(there.st_mode) && start != t.before.end() && start->second == stampOf(there);
                std::string why;
                if (S_ISLNK(there.st_mode))
                    why = "a symbolic link, which a publish never writes through";
                else if (!S_ISREG(there.st_mode))
                    why = "not a file (a folder, or another kind of entry), which a publish never replaces";
                else if (!t.copied.count(name) && lastRuns(name, there, PublishedFile::Kind::Kept))
                    why = "the version kept when an earlier run's was put beside it, which no run replaces";
                else if (asStarted || lastRuns(name, there, PublishedFile::Kind::File))
                    replaces = IdentityOf(there);
                else
                    why = "changed while the run went"; // the user's since the run began: never overwritten
                if (!why.empty()) {
                    // Over the last run's version beside it when nobody changed that one.
                    dest.clear();
                    for (const auto& [other, f] : last) {
                        struct stat was {};
                        if (f.kind == PublishedFile::Kind::Beside && isBesideNameOf(other, name) && !taken.count(other) &&
                            !inRunCopy.count(other) && ::lstat(inFolder(folder, other).c_str(), &was) == 0 &&
                            asRecorded(f, was)) {
                            dest = other;
                            replaces = f.id;
                            judged[{k, other}] = stampOf(was);
                            break;
                        }
                    }
                    if (dest.empty()) {
                        std::set<std::string> busy = taken;
                        busy.insert(inRunCopy.begin(), inRunCopy.end());
                        dest = besideName(folder, name, busy);
                    }
                    if (dest.empty())
                        return refused(failed(inFolder(folder, name), why + ", and no name beside it is free for the "
                                                                            "run's version; nothing was published"));
                    out.besides.push_back(inFolder(folder, dest) + " (beside " + inFolder(folder, name) + ": " + why + ")");
                    putBeside.insert(name);
                    record.push_back({dest, now.id, now.size, now.mtimeNs, -1, PublishedFile::Kind::Beside});
                    if (S_ISREG(there.st_mode))
                        record.push_back({name, IdentityOf(there), there.st_size, nsOf(there.st_mtim),
                                          nsOf(there.st_ctim), PublishedFile::Kind::Kept});
                } else {
                    judged[{k, name}] = stampOf(there);
                }
            }
            taken.insert(dest);
            journal.entries.push_back({"put", k + 1, now.id, name, dest, replaces});
            ++puts;
            if (dest == name)
                record.push_back({name, now.id, now.size, now.mtimeNs});
        }
        // What the run read and the user changed or removed while it went
        // (told once: a file put beside is told as such).
        for (const auto& [name, was] : t.before) {
            if (!t.copied.count(name) || t.notInputs.count(name) || putBeside.count(name))
                continue;
            const std::string path = inFolder(folder, name);
            struct stat st {}, reached {};
            const auto link = t.linked.find(name);
            if (::lstat(path.c_str(), &st) != 0)
                out.inputsChanged.push_back(path + " (removed while the run went)");
            else if (!(stampOf(st) == was))
                out.inputsChanged.push_back(path + " (changed while the run went)");
            else if (link != t.linked.end() &&
                     (::stat(path.c_str(), &reached) != 0 || !(stampOf(reached) == link->second)))
                out.inputsChanged.push_back(path + " (the file its link reaches changed while the run went)");
        }
        if (!t.spec.replacesLastRun)
            continue;
        std::size_t removes = 0;
        for (const auto& [name, f] : last) {
            if (taken.count(name) || t.scratch.count(name) || f.kind == PublishedFile::Kind::Kept)
                continue;
            struct stat there {};
            if (::lstat(inFolder(folder, name).c_str(), &there) != 0 || !lastRuns(name, there, f.kind))
                continue;
            // Kept when the run still had it, unchanged, in its copy.
            const std::string& lastName = name;
            if (std::any_of(record.begin(), record.end(), [&lastName](const PublishedFile& r) { return r.name == lastName; }))
                continue;
            journal.entries.push_back({"remove", k + 1, f.id, name, {}, {}});
            judged[{k, name}] = stampOf(there);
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
            return refused(r);
        FileIdentity recordId, replaces;
        (void)IdentityOf(recordPath, recordId);
        (void)IdentityOf(target, replaces);
        journal.entries.push_back({"put", k + 1, recordId, kPublishedName, kPublishedName, replaces});
        records.emplace_back(k, recordId);
    }
    if (journal.entries.empty()) {
        out.ok = true;
    } else {
        const std::string own = inFolder(m_path, kBookkeeping);
        const std::string journalPath = inFolder(own, kJournalName);
        const std::string text = PublishJournalText(journal);
        if (PublishJournal again; !ParsePublishJournal(text, again) || !(again == journal))
            return refused(failed(m_path, "the run's files cannot be recorded for their publish (too many, or names "
                                          "that are not plain); nothing was published"));
        // From the journal on the publish is due: the next open finishes it.
        CountStepForTests();
        if (FileResult r = ownScenario(); !r.ok)
            return refused(r);
        if (FileResult r = WriteFileAtomic(journalPath, text); !r.ok)
            return refused({false, "The run's files were not published: " + r.error +
                                       "\nNothing in the scenario was changed."});
        SyncFolder(own);
        const StillAsPlanned asPlanned = [&judged, &stampOf](std::size_t t, const std::string& name,
                                                             const struct stat& now) {
            const auto j = judged.find({t, name});
            return j == judged.end() || j->second == stampOf(now);
        };
        if (FileResult r = applyPublish(m_path, journal, places, out.besides, asPlanned); !r.ok) {
            // The rest is the next open's, even in this workbench.
            m_path.clear();
            m_targets.clear();
            release();
            return refused({false, "The run's files could not all be published: " + r.error + "\nThey wait in " +
                                       PathFolder(own) + ", and the scenario's next open publishes the rest."});
        }
        EndStepJournal(journalPath);
        out.ok = true;
        for (const auto& [k, id] : records)
            completeRecord(below(project, m_targets[k].into), below(m_path, m_targets[k].from), id);
    }
    // Made: a clean-up that fails now is the next open's, and only a warning.
    if (const FileResult gone = Discard(); !gone.ok)
        out.warning = gone.error + "\nThe run's files were published all the same; the scenario's next open removes "
                                   "that folder.";
    std::string& told = m_told;
    const auto add = [&told](const std::string& text) { told += (told.empty() ? "" : "\n\n") + text; };
    if (!out.besides.empty())
        add("The run's versions of these files were put beside them, as the files there were not the run's to "
            "replace (" + std::to_string(out.besides.size()) + "): " + namesShown(out.besides) + ".");
    if (!out.inputsChanged.empty())
        add("These files the run read were changed while it went, so its results are not of them as they are now (" +
            std::to_string(out.inputsChanged.size()) + "): " + namesShown(out.inputsChanged) + ".");
    if (!out.AllPublished())
        told += "\nThe results are therefore not current. Keep the version you want of each file under its own "
                "name (a version put beside is never read as the file), then run again.";
    if (!out.warning.empty())
        add(out.warning);
    return out;
}

FileResult RunFolder::ownScenario()
{
    // The journal belongs to the scenario folder the run was made for: it is
    // still that folder, and its record names the identity the mark names
    // (its first publish writes it, before the journal).
    struct stat st {};
    const std::string now = scenarioIdOf(m_scenarioDir);
    if (::lstat(m_scenarioDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !(IdentityOf(st) == m_scenarioIdentity) ||
        (m_ownerIdKept && now != m_ownerId))
        return failed(m_scenarioDir, "is no longer the folder the run was made for (renamed, replaced or deleted "
                                     "outside the workbench?); the run's files were not published");
    if (m_ownerIdKept)
        return {true, {}};
    m_ownerIdKept = true;
    if (now.empty()) {
        const std::string path = inFolder(m_scenarioDir, kScenarioIdName);
        if (FileResult r = WriteFileAtomic(path, ScenarioIdText(m_ownerId)); !r.ok)
            return {false, "The run's files were not published: " + r.error};
        SyncFolder(m_scenarioDir);
        return {true, {}};
    }
    // Another run's publish gave the scenario its identity meanwhile.
    m_ownerId = now;
    const std::string own = inFolder(m_path, kBookkeeping);
    if (FileResult r = WriteFileAtomic(inFolder(own, kMarkName),
                                       RunMarkText(markOf(PathName(m_scenarioDir), m_ownerId, m_held)));
        !r.ok)
        return {false, "The run's files were not published: " + r.error + "\nNothing in the scenario was changed."};
    SyncFolder(own);
    return {true, {}};
}

FileResult FinishLeftRunFolders(const std::string& scenarioDir, std::vector<std::string>& notes,
                                const RunFolderNames* listed)
{
    const std::string dir = WithoutTrailingSlash(NativePath(scenarioDir));
    const std::string project = PathFolder(dir), name = PathName(dir), stem = RunFolderStem(dir);
    FileResult result{true, {}};
    const auto refuse = [&result](const std::string& text) {
        result = {false, result.ok ? text : result.error + "\n\n" + text};
    };
    std::vector<std::string> candidates;
    if (listed && listed->project == project) {
        for (auto it = std::lower_bound(listed->names.begin(), listed->names.end(), stem);
             it != listed->names.end() && it->compare(0, stem.size(), stem) == 0; ++it)
            candidates.push_back(*it);
    } else {
        candidates = namesWithStem(project, stem);
    }
    std::string scenarioId;
    bool idRead = false;
    for (const std::string& entry : candidates) {
        if (!IsHiddenCopyName(entry, stem))
            continue;
        const std::string runDir = inFolder(project, entry);
        struct stat st {};
        if (::lstat(runDir.c_str(), &st) != 0)
            continue;
        if (!S_ISDIR(st.st_mode)) {
            notes.push_back(runDir + " has the name of a folder a run works in, but is not a folder of its own (a "
                                     "link or a file); it was left alone.");
            continue;
        }
        // What another user made, or others can write into, is carried out
        // by no open: anyone who can write into a shared project folder could
        // have made it.
        if (!runFolderOwnedByTheUser(runDir)) {
            notes.push_back(runDir + " has the name of a folder a run works in, but it is not yours alone (another "
                                     "user owns it, or others may write into it): nothing it holds was carried out, "
                                     "and it was left as it is.");
            continue;
        }
        // A run of a workbench that still goes (a second workbench on the
        // same project, or this one) is no crash's leftover.
        const Hold hold = holdOf(runDir);
        if (hold == Hold::Held) {
            notes.push_back("A run of a workbench that is still open works in " + runDir +
                            "; the folder was left to it.");
            continue;
        }
        RunMark mark;
        if (!readMark(runDir, mark) || mark.scenario != name) {
            if (!removeEmptyShell(runDir))
                notes.push_back(runDir + " has the name of a folder a run works in, but the workbench did not mark "
                                         "it: it was left as it is.");
            continue;
        }
        // A lock this file system cannot take, or one the run could not take,
        // tells nothing: the folder is a leftover only once the process that
        // made it is known to be gone.
        if ((hold == Hold::CannotTell || !mark.held) && !madeByAProcessNowGone(mark)) {
            notes.push_back("The workbench cannot tell whether a run still works in " + runDir +
                            ": its file system does not lock folders, and the workbench that made it is not known to "
                            "have ended (it may run on another computer). The folder was left as it is; the next "
                            "open looks again.");
            continue;
        }
        if (!idRead)
            scenarioId = scenarioIdOf(dir);
        idRead = true;
        const std::string journalPath = inFolder(inFolder(runDir, kBookkeeping), kJournalName);
        // A publish is carried out only into the scenario folder it was made
        // for: its first publish wrote that folder's identity before the
        // journal, and a folder made again under the name has another.
        const bool journalled = EntryPresent(journalPath), ofThisFolder = mark.id == scenarioId;
        bool finished = false;
        if (journalled && ofThisFolder) {
            std::string text;
            PublishJournal journal;
            if (!ReadFileBytes(journalPath, text, {kStepJournalMostBytes, ReadLinks::Refuse}).ok ||
                !ParsePublishJournal(text, journal)) {
                refuse(journalPath + " could not be read as the record of a run's publish: it is kept with " + runDir +
                       ", and nothing it names was changed.");
                continue;
            }
            std::vector<Place> places;
            std::string why;
            if (!placesOfScenario(dir, journal, places, why)) {
                refuse(journalPath + " is no publish of a run of " + dir + ": " + why +
                       ". Nothing it names was changed, and it is kept with " + runDir + ".");
                continue;
            }
            std::vector<std::string> besides;
            if (const FileResult r = applyPublish(runDir, journal, places, besides); !r.ok) {
                refuse("The workbench stopped while a complete run's files were being published into " + dir +
                       ", and the publish could not be finished:\n" + r.error + "\nThe run's files wait in " + runDir +
                       ", which is kept.");
                continue;
            }
            EndStepJournal(journalPath);
            finished = true;
            notes.push_back("The workbench stopped while a complete run's files were being published into " + dir +
                            ". The publish has been finished: the files that run wrote are in place now, but the "
                            "run's end was never told, so its results are not marked current.");
            if (!besides.empty())
                notes.push_back("Files that changed meanwhile were kept as they are; the run's versions were put "
                                "beside them (" + std::to_string(besides.size()) + "): " + namesShown(besides) + ".");
        }
        if (ProbeRunLock(runDir) == RunLockProbe::Held) {
            notes.push_back(heldLeftoverNote(runDir, dir));
            continue;
        }
        if (const FileResult gone = removeRunFolder(runDir); !gone.ok)
            notes.push_back("A folder left by a run could not be removed:\n" + gone.error);
        else if (journalled && !ofThisFolder)
            notes.push_back("A folder left by a run of an earlier folder named " + dir + " (deleted or replaced "
                            "since) was removed: " + runDir + ". Nothing of that run reached " + dir + ".");
        else if (!finished)
            notes.push_back("A folder left by a run that did not finish was removed: " + runDir + ". Nothing of that "
                            "run reached " + dir + ", which holds what its last complete run left.");
    }
    return result;
}

} // namespace nivor
