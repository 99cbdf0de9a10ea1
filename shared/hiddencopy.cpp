#include "shared/hiddencopy.h"

#include "shared/filelock.h"
#include "shared/filesteps.h"
#include "shared/fileops.h"
#include "shared/paths.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nivor {

HiddenFolderLock::HiddenFolderLock(const std::string& folder)
    : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))
{
    int error = 0;
    if (m_fd >= 0 && TryLockExclusive(m_fd, error) != LockTry::Taken) {
        ::close(m_fd);
        m_fd = -1;
    }
}

HiddenFolderLock::~HiddenFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace {

std::vector<std::string> foldersIn(const std::string& folder)
{
    std::vector<std::string> out;
    for (const std::string& entry : FindFilesToList(folder, "*", FindKind::Folders))
        if (entry != "." && entry != ".." && IsRealFolder(JoinPath(folder, entry)))
            out.push_back(entry);
    return out;
}

// Each regular file and folder below `folder` (links not followed) synced
// one at a time: the way to the disk where the file system refuses syncfs.
FileResult syncEachEntry(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> entries{folder};
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status st = it->symlink_status(ec);
        if (fs::is_regular_file(st) || fs::is_directory(st))
            entries.push_back(it->path().string());
    }
    if (ec)
        return {false, folder + ": cannot be written to the disk (" + ec.message() + ")"};
    for (const std::string& entry : entries) {
        const int fd = ::open(entry.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return FailedWithErrno(entry, "cannot be written to the disk");
        const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
        const int error = errno;
        ::close(fd);
        if (!synced)
            return {false, entry + ": cannot be written to the disk (" + std::strerror(error) + ")"};
    }
    return {true, {}};
}

// The whole copy on the disk before it takes its place, with one wait:
// its files (copied without a wait each, FileSync::NoSync), its folders'
// names, and their own, which a crash after the rename would otherwise
// find empty or cut short. syncfs(2) writes out the file system the copy is
// on, which costs what "sync" after a "cp -a" costs; a sync per file
// would wait on the disk once per file, which is what a file system that
// refuses syncfs gets. One that reports a failed write refuses the copy.
FileResult syncCopy(const std::string& copy)
{
    const int fd = ::open(copy.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return FailedWithErrno(copy, "cannot be written to the disk");
    const bool synced = ::syncfs(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (synced)
        return {true, {}};
    if (error == ENOSYS || error == EINVAL || error == EOPNOTSUPP)
        return syncEachEntry(copy);
    return {false, copy + ": cannot be written to the disk (" + std::strerror(error) + ")"};
}

bool isEmptyRealFolder(const std::string& path)
{
    if (!IsRealFolder(path))
        return false;
    for (const std::string& e : FindFilesToList(path, "*", FindKind::Both))
        if (e != "." && e != "..")
            return false;
    return true;
}

} // namespace

FileResult MakeFolderWhole(const std::string& parent, const std::string& name, const std::string& stem,
                           const FolderFill& fill, bool intoEmptyFolder)
{
    const std::string target = JoinPath(parent, name);
    const auto taken = [&] {
        const std::string existing = FindPathNoCase(target);
        return !existing.empty() && !(intoEmptyFolder && PathName(existing) == name && isEmptyRealFolder(existing));
    };
    if (taken())
        return {false, target + ": already exists"};
    std::string work;
    if (FileResult made = MakeUniqueFolder(parent, stem, work); !made.ok)
        return made;
    const HiddenFolderLock lock(work);
    const std::string copy = JoinPath(work, name);
    FileResult r = MakeDirectory(copy);
    if (r.ok)
        r = fill(copy);
    if (r.ok)
        r = syncCopy(copy);
    if (r.ok) {
        // Into place whole, never over a folder made or filled meanwhile
        // (rename(2) takes the place of an empty folder only).
        if (taken())
            r = {false, target + ": already exists"};
        else if (!StepRename(copy, target))
            r = FailedWithErrno(copy, "cannot move to " + target);
        else
            SyncFolder(parent);
    }
    const FileResult gone = DeleteFolderTree(work);
    if (!r.ok) {
        r.error += gone.ok ? "\nNothing of the copy was kept."
                           : "\nWhat was copied could not be removed: " + gone.error +
                                 "\nDelete that folder before trying again.";
    }
    return r;
}

bool IsHiddenCopyName(const std::string& entry, const std::string& stem)
{
    if (entry.size() != stem.size() + 6 || entry.compare(0, stem.size(), stem) != 0)
        return false;
    for (std::size_t k = stem.size(); k < entry.size(); ++k)
        if (!std::isalnum(static_cast<unsigned char>(entry[k])))
            return false;
    return true;
}

std::vector<CutCopy> RemoveCutCopies(const std::string& parent, const std::string& stem, const std::string& ownFile)
{
    std::vector<CutCopy> found;
    for (const std::string& entry : FindFilesToList(parent, stem + "*", FindKind::Both)) {
        if (!IsHiddenCopyName(entry, stem))
            continue;
        CutCopy cut;
        cut.path = JoinPath(parent, entry);
        if (IsLink(cut.path)) {
            cut.link = true;
            found.push_back(cut);
            continue;
        }
        if (!IsRealFolder(cut.path))
            continue;
        if (!ownFile.empty() && !FindPathNoCase(JoinPath(cut.path, ownFile)).empty())
            continue;
        const HiddenFolderLock lock(cut.path);
        if (!lock.held())
            continue; // a copy still going
        const std::vector<std::string> inside = foldersIn(cut.path);
        if (!inside.empty())
            cut.inside = inside.front();
        cut.removed = DeleteFolderTree(cut.path);
        found.push_back(cut);
    }
    return found;
}

} // namespace nivor
