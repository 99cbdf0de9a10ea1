#include "shared/treesync.h"

#include "shared/casepool.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace nivor {
namespace {

// Syncs waiting at once: the disk then takes their cache flushes together
// rather than one per file (a hundred scenarios' 1,400 files wait 0.37 s
// this way, 2.6 s one after the other; more than 8 gained nothing).
constexpr int kSyncsInFlight = 8;

FsyncCall& callForTests()
{
    static FsyncCall call = nullptr;
    return call;
}

struct TreeEntries {
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

FileResult listTree(const std::string& folder, TreeEntries& out)
{
    namespace fs = std::filesystem;
    out.folders.push_back(folder);
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status st = it->symlink_status(ec);
        if (fs::is_regular_file(st))
            out.files.push_back(it->path().string());
        else if (fs::is_directory(st))
            out.folders.push_back(it->path().string());
    }
    if (ec)
        return {false, folder + ": cannot be written to the disk (" + ec.message() + ")"};
    return {true, {}};
}

int openEntry(const std::string& path)
{
    // Not following a link, and never waiting on what is no regular file.
    return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
}

// The files' dirty pages handed to the disk without waiting, so that the
// syncs after find them written or on their way together. Only a hint: a
// file system without it still has every byte synced after.
FileResult startWriting(const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        const int fd = openEntry(file);
        if (fd < 0)
            return FailedWithErrno(file, "cannot be written to the disk");
        (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        ::close(fd);
    }
    return {true, {}};
}

FileResult syncOne(const std::string& entry, FsyncCall call)
{
    const int fd = openEntry(entry);
    if (fd < 0)
        return FailedWithErrno(entry, "cannot be written to the disk");
    // fsync(2) gives EINVAL or EROFS for an entry whose file system does not
    // sync (a special file, some read-only or virtual file systems): both
    // cost only the assurance, as the header says.
    const bool synced = call(fd) == 0 || errno == EINVAL || errno == EROFS;
    const int error = errno;
    ::close(fd);
    if (!synced)
        return {false, entry + ": cannot be written to the disk (" + std::strerror(error) + ")"};
    return {true, {}};
}

// Every entry synced, the first failure in their order told.
FileResult syncEach(const TreeEntries& tree)
{
    const FsyncCall call = callForTests() ? callForTests() : ::fsync;
    const std::size_t files = tree.files.size();
    const std::vector<FileResult> results =
        TakeValues(RunCases<FileResult>(files + tree.folders.size(), kSyncsInFlight, [&](std::size_t k, int) {
            return syncOne(k < files ? tree.files[k] : tree.folders[k - files], call);
        }));
    for (const FileResult& r : results)
        if (!r.ok)
            return r;
    return {true, {}};
}

} // namespace

void SetFsyncCallForTests(FsyncCall call) { callForTests() = call; }

FileResult SyncEntry(const std::string& path)
{
    return syncOne(path, callForTests() ? callForTests() : ::fsync);
}

FileResult SyncEntries(const std::vector<std::string>& files, const std::vector<std::string>& folders)
{
    const TreeEntries entries{files, folders};
    FileResult r = startWriting(entries.files);
    if (r.ok)
        r = syncEach(entries);
    return r;
}

FileResult SyncFolderTree(const std::string& folder)
{
    TreeEntries tree;
    FileResult r = listTree(folder, tree);
    if (r.ok)
        r = startWriting(tree.files);
    if (r.ok)
        r = syncEach(tree);
    return r;
}

} // namespace nivor
