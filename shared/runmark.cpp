/*
 * Marks a folder as in use by creating a file in it and keeping that file locked, and later tells
 * from the lock whether the folder's run still lives. Hold creates and locks the mark, and the
 * descriptor it keeps carries the lock until Release or destruction. RunMarkOf and
 * RemoveDeadRunFolders open the same file and try the same lock: winning it means no run holds the
 * folder. The removal keeps the lock it won while RemoveMarkedFolder empties the folder.
 */
#include "shared/runmark.h"

#include "shared/filelock.h"
#include "shared/fileops.h"
#include "shared/filesteps.h" // EntryPresent, IsRealFolder
#include "shared/paths.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nivor {

namespace {

constexpr char kMarkText[] = "A run of NIVOR2 works in this folder while this file is locked.\n";

// The mark opened without following a link; -1 when there is no regular
// file of its name.
int openMark(const std::string& folder)
{
    // O_NONBLOCK keeps the open from waiting when a FIFO bears the mark's name; the fstat below
    // then turns it away.
    const int fd = ::open(JoinPath(folder, kRunMarkName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

FileResult HeldRunMark::Hold(const std::string& folder)
{
    // An earlier mark's lock goes first, so it is lost even when this call then fails.
    Release();
    const std::string path = JoinPath(folder, kRunMarkName);
    // O_EXCL makes an existing mark an error, even a dead run's: the folder must carry none yet.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return {false, path + ": " + std::strerror(errno)};
    const ssize_t n = ::write(fd, kMarkText, sizeof kMarkText - 1);
    int error = 0;
    const LockTry lock = TryLockExclusive(fd, error);
    // Unlocked, it is left as the mark of a run whose state cannot be told:
    // no later look takes it for a dead run's.
    if (n != static_cast<ssize_t>(sizeof kMarkText - 1) || (lock != LockTry::Taken && lock != LockTry::NotSupported)) {
        const int why = n < 0 ? errno : lock != LockTry::Taken ? error : ENOSPC;
        ::close(fd);
        return {false, path + ": " + std::strerror(why)};
    }
    // Reached with LockTry::NotSupported too: the run may start, and later looks that cannot lock
    // either report Unknown.
    m_fd = fd;
    return {true, {}};
}

void HeldRunMark::Release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

RunMarkState RunMarkOf(const std::string& folder)
{
    if (!IsRealFolder(folder))
        return RunMarkState::Unmarked;
    const int fd = openMark(folder);
    if (fd < 0)
        return RunMarkState::Unmarked;
    int error = 0;
    // A lock won here only answers the question and goes with the close, so the state is that of
    // this moment.
    const LockTry lock = TryLockExclusive(fd, error);
    ::close(fd);
    switch (lock) {
    case LockTry::Taken:
        return RunMarkState::Dead;
    case LockTry::HeldElsewhere:
        return RunMarkState::Live;
    default:
        return RunMarkState::Unknown;
    }
}

FileResult RemoveMarkedFolder(const std::string& folder)
{
    FileResult r{true, {}};
    for (const std::string& entry : FindFilesToList(folder, "*", FindKind::Both)) {
        if (entry == "." || entry == ".." || entry == kRunMarkName)
            continue;
        const std::string path = JoinPath(folder, entry);
        // A failure does not stop the loop: the other entries still go, and the first error is the
        // one returned.
        const FileResult gone = IsRealFolder(path) ? DeleteFolderTree(path, "Scenario.qvp") : DeleteOneFile(path);
        if (!gone.ok && r.ok)
            r = gone;
    }
    if (r.ok && EntryPresent(JoinPath(folder, kRunMarkName)) && ::unlink(JoinPath(folder, kRunMarkName).c_str()) != 0)
        r = {false, JoinPath(folder, kRunMarkName) + ": " + std::strerror(errno)};
    if (r.ok && ::rmdir(folder.c_str()) != 0)
        r = {false, folder + ": " + std::strerror(errno)};
    return r;
}

void RemoveDeadRunFolders(const std::string& parent, const std::string& stem, std::vector<std::string>& removed,
                          std::vector<std::string>& failed, std::vector<std::string>& unknown)
{
    for (const std::string& name : FindFilesToList(parent, stem + "*", FindKind::Folders)) {
        // The stem must match exactly, case included: with stem "run", "run7" passes and "Run7"
        // does not.
        if (name.compare(0, stem.size(), stem) != 0)
            continue;
        const std::string folder = JoinPath(parent, name);
        if (!IsRealFolder(folder))
            continue;
        // Held while it goes: a look of another workbench meanwhile finds it
        // held, never free.
        const int fd = openMark(folder);
        if (fd < 0) {
            (void)::rmdir(folder.c_str());
            continue;
        }
        int error = 0;
        const LockTry lock = TryLockExclusive(fd, error);
        if (lock != LockTry::Taken) {
            // A mark held elsewhere belongs to a live run, so its folder is passed over without a
            // report.
            if (lock != LockTry::HeldElsewhere)
                unknown.push_back(folder);
            ::close(fd);
            continue;
        }
        // Unlinking the mark inside this call leaves the open file locked until the close below.
        const FileResult r = RemoveMarkedFolder(folder);
        ::close(fd);
        if (r.ok)
            removed.push_back(folder);
        else
            failed.push_back(r.error);
    }
}

} // namespace nivor
