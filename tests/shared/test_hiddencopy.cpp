// A folder built whole under a hidden name is on the disk, each of its
// files and folders, before it takes its place; a write the disk refuses
// refuses the copy, and a file system that cannot sync still gets it.

#include "shared/fileops.h"
#include "shared/hiddencopy.h"
#include "shared/paths.h"
#include "shared/treesync.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

using namespace nivor;
namespace fs = std::filesystem;

namespace {

// What the stand-in sync call saw, by the path of each descriptor; it is
// called from several threads at once.
std::mutex syncedMutex;
std::vector<std::string>& synced()
{
    static std::vector<std::string> paths;
    return paths;
}
std::string& failing() // the name whose sync fails with EIO
{
    static std::string name;
    return name;
}

std::string pathOf(int fd) { return fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).string(); }

int recordingSync(int fd)
{
    const std::string path = pathOf(fd);
    {
        const std::lock_guard<std::mutex> lock(syncedMutex);
        synced().push_back(path);
    }
    if (!failing().empty() && PathName(path) == failing()) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

struct SyncSeam {
    explicit SyncSeam(FsyncCall call, const std::string& failOn = {})
    {
        synced().clear();
        failing() = failOn;
        SetFsyncCallForTests(call);
    }
    ~SyncSeam() { SetFsyncCallForTests(nullptr); }
};

// A copy of files, folders (one empty) and links, as a Save Project As fills.
FileResult fillTree(const std::string& copy)
{
    FileResult r = WriteFileAtomic(JoinPath(copy, "a.txt"), "a", FileSync::NoSync);
    for (const char* folder : {"sub/deeper", "Empty"})
        if (r.ok)
            r = MakeDirectory(JoinPath(copy, folder));
    if (r.ok)
        r = WriteFileAtomic(JoinPath(copy, "sub/b.txt"), "b", FileSync::NoSync);
    if (r.ok)
        r = WriteFileAtomic(JoinPath(copy, "sub/deeper/c.txt"), "c", FileSync::NoSync);
    std::error_code ec;
    fs::create_symlink("a.txt", JoinPath(copy, "link"), ec);
    fs::create_symlink("nowhere", JoinPath(copy, "sub/dangling"), ec);
    return ec ? FileResult{false, ec.message()} : r;
}

std::vector<std::string> listing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.push_back(e.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(HiddenCopy, EachFileAndFolderOfTheCopyIsSyncedBeforeItTakesItsPlace)
{
    TempDir dir;
    const SyncSeam seam(recordingSync);
    ASSERT_TRUE(MakeFolderWhole(dir.path(), "Copy", ".copy.", fillTree).ok);

    const std::vector<std::string> expected = {"", "Empty", "a.txt", "sub", "sub/b.txt", "sub/deeper",
                                               "sub/deeper/c.txt"};
    // Synced in the hidden folder, under the copy's own name there; then,
    // the copy in place, the folder that holds its new name.
    ASSERT_FALSE(synced().empty());
    EXPECT_EQ(synced().back(), dir.path());
    synced().pop_back();
    std::vector<std::string> seen;
    for (const std::string& path : synced()) {
        const std::size_t at = path.find("/Copy");
        ASSERT_NE(at, std::string::npos) << path;
        ASSERT_NE(path.substr(0, at), dir.path()) << "synced after it took its place: " << path;
        seen.push_back(path.size() == at + 5 ? "" : path.substr(at + 6));
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, expected); // once each; the links are not followed
    EXPECT_EQ(listing(dir.file("Copy")),
              (std::vector<std::string>{"Empty", "a.txt", "link", "sub", "sub/b.txt", "sub/dangling", "sub/deeper",
                                        "sub/deeper/c.txt"}));
    for (const auto& e : fs::directory_iterator(dir.path())) // no hidden folder left
        EXPECT_EQ(e.path().filename(), "Copy");
}

TEST(HiddenCopy, AWriteTheDiskRefusesRefusesTheCopyAndNamesTheFileAndTheReason)
{
    TempDir dir;
    const SyncSeam seam(recordingSync, "b.txt");
    const FileResult r = MakeFolderWhole(dir.path(), "Copy", ".copy.", fillTree);
    ASSERT_FALSE(r.ok);
    // Named as the copy the user asked for, not by the hidden folder it
    // was built in, which is gone.
    EXPECT_EQ(r.error, dir.file("Copy/sub/b.txt") + ": cannot be written to the disk (Input/output error)\n"
                                                   "Nothing of the copy was kept.");
    EXPECT_TRUE(fs::is_empty(dir.path())); // neither the copy nor its hidden folder
}

// The copy is in place, but the folder's new name could not be put on the
// disk: a crash could still lose it, so it is not told as made.
TEST(HiddenCopy, ACopyWhoseNameCannotBeSyncedIsNotToldAsMade)
{
    TempDir dir;
    const std::string parent = dir.file("parent");
    ASSERT_TRUE(MakeDirectory(parent).ok);
    const SyncSeam seam(recordingSync, "parent");
    const FileResult r = MakeFolderWhole(parent, "Copy", ".copy.", fillTree);
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.error.rfind(dir.file("parent/Copy") + ": the copy is in place, but its name could not be written "
                                                      "to the disk: " + parent +
                                ": cannot be written to the disk (Input/output error)",
                            0),
              0u)
        << r.error;
    EXPECT_EQ(r.error.find("Nothing of the copy was kept"), std::string::npos) << r.error;
    EXPECT_EQ(listing(parent).size(), 9u); // the copy and its 8 entries, and no hidden folder
}

// A file system that has no sync for an entry (fsync's EINVAL or EROFS)
// costs only that assurance.
TEST(HiddenCopy, AFileSystemThatCannotSyncStillGetsTheWholeCopy)
{
    for (int error : {EINVAL, EROFS}) {
        TempDir dir;
        static int refusal;
        refusal = error;
        const SyncSeam seam([](int) {
            errno = refusal;
            return -1;
        });
        const FileResult r = MakeFolderWhole(dir.path(), "Copy", ".copy.", fillTree);
        ASSERT_TRUE(r.ok) << error << ": " << r.error;
        EXPECT_EQ(dir.read("Copy/sub/deeper/c.txt"), "c");
        EXPECT_EQ(listing(dir.file("Copy")).size(), 8u);
    }
}
