#include "shared/hiddencopy.h"

#include "shared/filelock.h"
#include "shared/filesteps.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/treesync.h"

#include <cctype>
#include <vector>
#include <fcntl.h>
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

// `text` with every `from` read as `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); !from.empty() && at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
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
    // Its files, its folders' names and their own on the disk: a crash
    // after the rename must not find it empty or cut short.
    if (r.ok)
        r = SyncFolderTree(copy);
    bool placed = false;
    if (r.ok) {
        // Into place whole, never over a folder made or filled meanwhile
        // (rename(2) takes the place of an empty folder only).
        if (taken())
            r = {false, target + ": already exists"};
        else if (!StepRename(copy, target))
            r = FailedWithErrno(copy, "cannot move to " + target);
        else
            placed = true;
    }
    if (placed) {
        // Until the parent's new entry is on the disk a crash may lose the
        // copy: it is not told as made before.
        if (const FileResult synced = SyncEntry(parent); !synced.ok)
            r = {false, target + ": the copy is in place, but its name could not be written to the disk: " +
                            synced.error + "\nA crash before the disk writes it could lose the copy."};
    } else if (!r.ok) {
        // The user knows the copy by the name it was to have: the hidden
        // folder it was built in goes below.
        r.error = Replaced(r.error, copy, target);
    }
    const FileResult gone = DeleteFolderTree(work);
    if (!r.ok && !placed) {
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
