#include "shared/entrykind.h"
#include "shared/filecompare.h"
#include "shared/filesteps.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/scenariofilecopy.h"

#include "smallfs.h"
#include "tempdir.h"
#include "unixsocket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace nivor;

TEST(FileOps, CopyFindsTheSourceAndReusesTheTargetSpelling)
{
    TempDir dir;
    dir.write("pest/main.pst", "new");
    dir.write("backup/MAIN.PST", "old");
    EXPECT_FALSE(CopyOneFile(dir.file("PEST\\Main.pst"), dir.file("Backup/main.pst"), false).ok);
    EXPECT_EQ(dir.read("backup/MAIN.PST"), "old");
    ASSERT_TRUE(CopyOneFile(dir.file("PEST\\Main.pst"), dir.file("Backup/main.pst"), true).ok);
    EXPECT_EQ(dir.read("backup/MAIN.PST"), "new");
    EXPECT_FALSE(fs::exists(dir.file("backup/main.pst")) && !fs::equivalent(dir.file("backup/main.pst"), dir.file("backup/MAIN.PST")));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("backup")), fs::directory_iterator()), 1);

    // An exact copy names its target itself, in a folder found whatever its case.
    ASSERT_TRUE(CopyOneFile(dir.file("pest/main.pst"), dir.file("Backup/main.pst"), true, TargetName::Exact).ok);
    EXPECT_EQ(dir.read("backup/main.pst"), "new");
    EXPECT_EQ(dir.read("backup/MAIN.PST"), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("backup")), fs::directory_iterator()), 2);

    const FileResult missing = CopyOneFile(dir.file("none.dat"), dir.file("x.dat"), true);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("none.dat"), std::string::npos);
}

TEST(FileOps, RenameRefusesAnExistingTargetButChangesCase)
{
    TempDir dir;
    dir.write("main2.pst", "2");
    dir.write("main.pst", "1");
    EXPECT_FALSE(RenameFile(dir.file("main2.pst"), dir.file("MAIN.PST")).ok);
    ASSERT_TRUE(DeleteOneFile(dir.file("Main.pst")).ok);
    ASSERT_TRUE(RenameFile(dir.file("MAIN2.pst"), dir.file("main.pst")).ok);
    EXPECT_EQ(dir.read("main.pst"), "2");
    ASSERT_TRUE(RenameFile(dir.file("main.pst"), dir.file("Main.PST")).ok);
    EXPECT_TRUE(fs::exists(dir.file("Main.PST")));
    EXPECT_FALSE(DeleteOneFile(dir.file("main2.pst")).ok);
}

TEST(FileOps, DeleteByPatternTakesFilesOnlyWithoutRegardToCase)
{
    TempDir dir;
    dir.write("a.cultemp", "");
    dir.write("B.CulTemp", "");
    dir.write("keep.cul", "");
    fs::create_directory(dir.file("folder.cultemp"));
    EXPECT_EQ(DeleteFilesByPattern(dir.path(), "*.CULTEMP"), 2);
    EXPECT_TRUE(fs::exists(dir.file("keep.cul")));
    EXPECT_TRUE(fs::is_directory(dir.file("folder.cultemp")));
    EXPECT_EQ(DeleteFilesByPattern(dir.path(), "*.cultemp"), 0);
    EXPECT_EQ(DeleteFilesByPattern(dir.file("missing"), "*.*"), 0);
}

// For what a program is about to write: every match goes, and one that
// stays (a folder) is named; none at all, or no folder, is fine.
TEST(FileOps, RemoveAllMatchingNamesWhatStays)
{
    TempDir dir;
    dir.write("case1.par", "");
    dir.write("CASE2.PAR", "");
    dir.write("keep.par", "");
    fs::create_directories(dir.file("case3.par/inside"));
    const FileResult r = RemoveAllMatching(dir.path(), "case*.par");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, dir.file("case3.par") + ": is a folder");
    EXPECT_FALSE(fs::exists(dir.file("case1.par")));
    EXPECT_FALSE(fs::exists(dir.file("CASE2.PAR")));
    EXPECT_TRUE(fs::exists(dir.file("keep.par")));
    fs::remove_all(dir.file("case3.par"));
    EXPECT_TRUE(RemoveAllMatching(dir.path(), "case*.par").ok);
    EXPECT_TRUE(RemoveAllMatching(dir.file("missing"), "*").ok);
    fs::remove(dir.file("keep.par"));
    EXPECT_TRUE(RemoveAllMatching(dir.path(), "*").ok) << "the folder's own entries are no matches";
}

TEST(FileOps, MakeDirectoryReusesExistingSpellings)
{
    TempDir dir;
    fs::create_directory(dir.file("Proj"));
    ASSERT_TRUE(MakeDirectory(dir.file("PROJ\\pest\\sub")).ok);
    EXPECT_TRUE(fs::is_directory(dir.file("Proj/pest/sub")));
    EXPECT_FALSE(fs::exists(dir.file("PROJ")));
    EXPECT_TRUE(MakeDirectory(dir.file("proj/PEST")).ok); // exists already
    dir.write("file", "");
    EXPECT_FALSE(MakeDirectory(dir.file("file/sub")).ok);
    EXPECT_TRUE(IsDirectory(dir.file("PROJ/Pest")));
    EXPECT_FALSE(IsDirectory(dir.file("file")));
    EXPECT_TRUE(PathExists(dir.file("FILE")));
}

TEST(FileOps, SizeAndModificationTimeBeyond2038)
{
    TempDir dir;
    const std::string p = dir.write("COMP2EXP.OUT", "12345");
    const int64_t y2100 = 4102444800; // 2100-01-01 00:00:00 UTC
    timespec times[2] = {{static_cast<time_t>(y2100), 0}, {static_cast<time_t>(y2100), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
    EXPECT_EQ(FileModTime(dir.file("Comp2Exp.out")), y2100);
    EXPECT_EQ(FileSize(dir.file("comp2exp.out")), 5);
    EXPECT_EQ(FileModTime(dir.file("none")), 0);
    EXPECT_EQ(FileSize(dir.file("none")), -1);
    // One look gives both; a name spelled otherwise says where it was found.
    const FileStamp exact = StampOfFile(p);
    EXPECT_TRUE(exact.found);
    EXPECT_EQ(exact.size, 5);
    EXPECT_EQ(exact.ModTimeNs(), y2100 * 1000000000);
    EXPECT_EQ(exact.otherPath, "");
    const FileStamp other = StampOfFile(dir.file("comp2exp.out"));
    EXPECT_EQ(other.otherPath, p);
    EXPECT_EQ(other.seconds, y2100);
    EXPECT_FALSE(StampOfFile(dir.file("none")).found);
    EXPECT_TRUE(StampOfFile(dir.path()).isFolder);
    EXPECT_EQ(FileSize(dir.path()), -1);
}

TEST(FileOps, FolderCopyMergesAndOverwritesKeepingEveryName)
{
    TempDir dir;
    dir.write("src/Scenario.qvp", "new");
    dir.write("src/pest/main.pst", "pst");
    dir.write("src/Meteorology/Example.met", "a year");
    dir.write("src/Meteorology/Example.MET", "three days");
    dir.write("src/empty/.keep", "");
    fs::create_symlink("Scenario.qvp", dir.file("src/link"));
    dir.write("dst/scenario.QVP", "old");
    dir.write("dst/Scenario.qvp", "replaced");
    dir.write("dst/other.txt", "kept");
    dir.write("dst/PEST/extra", "kept");
    ASSERT_TRUE(CopyFolderTree(dir.file("SRC"), dir.file("dst")).ok);
    // Names that differ only in case are different files: each is copied
    // under its own name, and the other spelling in the target is left alone.
    EXPECT_EQ(dir.read("dst/Scenario.qvp"), "new");
    EXPECT_EQ(dir.read("dst/scenario.QVP"), "old");
    EXPECT_EQ(dir.read("dst/Meteorology/Example.met"), "a year");
    EXPECT_EQ(dir.read("dst/Meteorology/Example.MET"), "three days");
    EXPECT_EQ(dir.read("dst/other.txt"), "kept");
    EXPECT_EQ(dir.read("dst/pest/main.pst"), "pst");
    EXPECT_FALSE(fs::exists(dir.file("dst/PEST/main.pst")));
    EXPECT_EQ(dir.read("dst/PEST/extra"), "kept");
    EXPECT_TRUE(fs::is_symlink(dir.file("dst/link")));
    EXPECT_TRUE(fs::exists(dir.file("dst/empty/.keep")));

    ASSERT_TRUE(CopyFolderTree(dir.file("src"), dir.file("new/copy")).ok);
    EXPECT_EQ(dir.read("new/copy/pest/main.pst"), "pst");
    // Into itself: refused instead of copying without end.
    EXPECT_FALSE(CopyFolderTree(dir.file("src"), dir.file("src/pest/again")).ok);
    EXPECT_FALSE(fs::exists(dir.file("src/pest/again/pest")));
}

// A pipe or a socket is never opened (a pipe's open would wait for a
// writer): a copy of one, alone or through a link, fails at once and says
// what it is. A tree copy that is asked for them leaves them out and lists
// them, and the note names each by its kind; one that is not fails naming
// the first. The rest of a tree is copied, and no temporary is left.
TEST(FileOps, PipesAndSocketsAreNamedAndNotCopied)
{
    TempDir dir;
    dir.write("src/a.dat", "a");
    ASSERT_EQ(::mkfifo(dir.file("src/pipe.dat").c_str(), 0644), 0);
    fs::create_directory(dir.file("src/sub"));
    const BoundSocket sock(dir.file("src/sub/talk.sock"));
    ASSERT_TRUE(sock.Bound());
    fs::create_symlink("pipe.dat", dir.file("src/link.dat"));
    fs::create_directory(dir.file("one"));
    const struct {
        const char* from;
        const char* said;
    } singles[] = {
        {"src/pipe.dat", "src/pipe.dat: is a FIFO (named pipe), not a file; it was not copied"},
        {"src/link.dat", "src/link.dat: is a FIFO (named pipe), not a file; it was not copied"},
        {"src/sub/talk.sock", "src/sub/talk.sock: is a socket, not a file; it was not copied"},
    };
    for (const auto& c : singles) {
        const FileResult r = CopyOneFile(dir.file(c.from), dir.file("one/copy.dat"), true, TargetName::Exact);
        EXPECT_FALSE(r.ok) << c.from;
        EXPECT_EQ(r.error, dir.file(c.said));
    }
    const FileResult refused = CopyFolderTree(dir.file("src"), dir.file("dst"));
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find(": is a"), std::string::npos) << refused.error;
    std::vector<std::string> leftOut;
    const FileResult tree = CopyFolderTree(dir.file("src"), dir.file("dst2"), {}, FileSync::NoSync, &leftOut);
    EXPECT_TRUE(tree.ok) << tree.error;
    std::sort(leftOut.begin(), leftOut.end());
    EXPECT_EQ(LeftOutNote("The copy", leftOut),
              "The copy leaves out these entries, which are not plain files and are never read:\n" +
                  dir.file("src/pipe.dat") + ": a FIFO (named pipe)\n" + dir.file("src/sub/talk.sock") + ": a socket");
    for (const char* folder : {"dst", "dst2"}) {
        EXPECT_EQ(dir.read(std::string(folder) + "/a.dat"), "a");
        EXPECT_TRUE(fs::is_symlink(dir.file(std::string(folder) + "/link.dat")));
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.file("dst2/pipe.dat"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.file("dst2/sub/talk.sock"))));
    for (const char* folder : {"one", "dst", "dst2"})
        for (const auto& e : fs::recursive_directory_iterator(dir.file(folder)))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// A tree copied over an older one on a disk that fills: each file that
// could not be copied keeps its old bytes whole, none is left cut short,
// no temporary is left, and the first failure is named with its reason. A
// crash's leftover temporary in the source is not copied.
TEST(FileOps, AFolderCopyCutShortLeavesNoFileHalfWritten)
{
    SmallFs fs;
    if (!fs.Mounted())
        GTEST_SKIP() << fs.Why();
    TempDir src;
    src.write("main.rec", std::string(200 * 1024, 'n'));
    src.write("sub/case.par", std::string(200 * 1024, 'p'));
    src.write("main.rec.tmpA1b2C3", "leftover");
    const std::string to = fs.file("copy");
    ASSERT_TRUE(MakeDirectory(to + "/sub").ok);
    for (const char* name : {"main.rec", "sub/case.par"})
        ASSERT_TRUE(WriteFileAtomic(to + "/" + name, std::string("old ") + name).ok);
    fs.Fill(64 * 1024);
    const FileResult r = CopyFolderTree(src.path(), to);
    ASSERT_FALSE(r.ok);
    // The reason is the space left, not the "Input/output error" of a copy
    // by sendfile that stops short, which reads as a failing disk.
    EXPECT_EQ(r.error.rfind(src.path() + "/", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(": not copied, as the file is larger than the free space where it would go"),
              std::string::npos)
        << r.error;
    EXPECT_NE(r.error.find(" bytes are free in " + to), std::string::npos) << r.error;
    std::string bytes;
    for (const char* name : {"main.rec", "sub/case.par"}) {
        ASSERT_TRUE(ReadFileBytes(to + "/" + name, bytes).ok);
        EXPECT_EQ(bytes, std::string("old ") + name);
    }
    for (const auto& e : fs::recursive_directory_iterator(to))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

namespace {
// A sparse file of `size` bytes holding `head` at its start and `tail` at
// `at`, the rest holes.
void makeSparse(const std::string& path, off_t size, const std::string& head, off_t at, const std::string& tail)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), ssize_t(head.size()));
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), at), ssize_t(tail.size()));
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

int64_t freeOn(const std::string& folder)
{
    struct statvfs vs {};
    return ::statvfs(folder.c_str(), &vs) == 0 ? int64_t(vs.f_bavail) * int64_t(vs.f_frsize) : -1;
}
} // namespace

// A file longer than the space free where it would go (a sparse file of a
// terabyte in a scenario) is refused before a byte is written, naming the
// file, the reason and both sizes; in a folder copy the rest is copied.
// Nothing fills the disk, no temporary stays.
TEST(FileOps, AFileLargerThanTheFreeSpaceIsRefusedUnwritten)
{
    TempDir dir;
    const int64_t room = freeOn(dir.path());
    ASSERT_GT(room, 0);
    const off_t size = std::max<off_t>(off_t(1) << 40, room + (off_t(1) << 30));
    dir.write("s/a.dat", "a");
    makeSparse(dir.file("s/big.dat"), size, "few", 4096, "bytes");
    fs::create_directory(dir.file("one"));
    // The file the user knows first, said to be larger than the free space
    // (the disk is not full, so no "No space left on device").
    const std::string why = ": not copied, as the file is larger than the free space where it would go: it is " +
                            std::to_string(size) + " bytes, and ";
    const FileResult one = CopyOneFile(dir.file("s/big.dat"), dir.file("one/big.dat"), true, TargetName::Exact);
    ASSERT_FALSE(one.ok);
    EXPECT_EQ(one.error.rfind(dir.file("s/big.dat") + why, 0), 0u) << one.error;
    EXPECT_NE(one.error.find(" bytes are free in " + dir.file("one") + "; nothing was copied"), std::string::npos)
        << one.error;
    EXPECT_EQ(one.error.find("No space left"), std::string::npos) << one.error;
    const FileResult tree = CopyFolderTree(dir.file("s"), dir.file("copy"));
    ASSERT_FALSE(tree.ok);
    EXPECT_EQ(tree.error.rfind(dir.file("s/big.dat") + why, 0), 0u) << tree.error;
    EXPECT_NE(tree.error.find(" bytes are free in " + dir.file("copy") + ";"), std::string::npos) << tree.error;
    EXPECT_EQ(dir.read("copy/a.dat"), "a");
    // Into a folder of the workbench's own (a copy built under a hidden
    // name, removed when it fails): the free space is told of the folder
    // above it, which the user can still look at.
    const FileResult hidden = CopyFolderTree(dir.file("s"), dir.file(".~copy.a1B2c3/Field/sub"));
    ASSERT_FALSE(hidden.ok);
    EXPECT_NE(hidden.error.find(" bytes are free in " + dir.path() + "; nothing was copied"), std::string::npos)
        << hidden.error;
    for (const char* folder : {"one", "copy"})
        for (const auto& e : fs::directory_iterator(dir.file(folder)))
            EXPECT_NE(e.path().filename(), "big.dat") << e.path();
    // Nothing of its length was written (other writers may move the figure a little).
    EXPECT_GT(freeOn(dir.path()), room - (int64_t(64) << 20));
}

// A sparse file is copied as one: its holes stay holes (they cost no space
// on the disk of the copy), its data and length are kept, and a
// comparison of two such files reads them a piece at a time.
TEST(FileOps, HolesAreCopiedAsHoles)
{
    TempDir dir;
    const off_t size = off_t(256) << 20;
    if (freeOn(dir.path()) < 2 * size)
        GTEST_SKIP() << "less than 512 MiB free in " << dir.path();
    fs::create_directory(dir.file("s"));
    makeSparse(dir.file("s/big.dat"), size, "head", size / 2 + 5, "middle");
    ASSERT_TRUE(CopyFolderTree(dir.file("s"), dir.file("copy"), {}, FileSync::NoSync).ok);
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("copy/big.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, size);
    EXPECT_LT(int64_t(st.st_blocks) * 512, int64_t(1) << 20) << "the holes were written out";
    const int fd = ::open(dir.file("copy/big.dat").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    char head[4], middle[6], last = 'x';
    EXPECT_EQ(::pread(fd, head, 4, 0), 4);
    EXPECT_EQ(::pread(fd, middle, 6, size / 2 + 5), 6);
    EXPECT_EQ(::pread(fd, &last, 1, size - 1), 1);
    ::close(fd);
    EXPECT_EQ(std::string(head, 4), "head");
    EXPECT_EQ(std::string(middle, 6), "middle");
    EXPECT_EQ(last, '\0');
    EXPECT_TRUE(FilesHoldSameBytes(dir.file("s/big.dat"), dir.file("copy/big.dat")));
    makeSparse(dir.file("copy/big.dat"), size, "head", size / 2 + 5, "midd1e");
    EXPECT_FALSE(FilesHoldSameBytes(dir.file("s/big.dat"), dir.file("copy/big.dat")));
    EXPECT_FALSE(FilesHoldSameBytes(dir.file("s/big.dat"), dir.file("s")));
}

TEST(FileOps, UniqueFoldersAreNewEachTime)
{
    TempDir dir;
    std::string one, two;
    ASSERT_TRUE(MakeUniqueFolder(dir.path(), "backup", one).ok);
    ASSERT_TRUE(MakeUniqueFolder(dir.path(), "backup", two).ok);
    EXPECT_NE(one, two);
    EXPECT_EQ(PathName(one).rfind("backup", 0), 0u);
    EXPECT_EQ(PathName(one).size(), 12u);
    EXPECT_FALSE(MakeUniqueFolder(dir.file("nowhere"), "x", one).ok);
    // The umask's mode, as the project's other folders have it, not a
    // private one: a backup or copy made so is renamed into place.
    const mode_t mask = ::umask(022);
    const bool made = MakeUniqueFolder(dir.path(), "copy.", one).ok;
    ::umask(mask); // before the assertion, which would leave it for the tests after
    ASSERT_TRUE(made);
    struct stat st {};
    ASSERT_EQ(::stat(one.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
}

TEST(FileOps, FilesCopiedByPatternKeepTheirNames)
{
    TempDir dir;
    dir.write("src/Example.met", "a year");
    dir.write("src/Example.MET", "three days");
    dir.write("src/Example.met.tmpA1b2C3", "a crash's leftover");
    dir.write("dst/.keep", "");
    int copied = -1;
    ASSERT_TRUE(ShellCopyFiles(dir.file("src"), dir.file("DST"), "*.met*", &copied).ok);
    EXPECT_EQ(copied, 2);
    EXPECT_FALSE(fs::exists(dir.file("dst/Example.met.tmpA1b2C3")));
    EXPECT_EQ(dir.read("dst/Example.met"), "a year");
    EXPECT_EQ(dir.read("dst/Example.MET"), "three days");
}

TEST(FileOps, TreeDeleteRefusalsAndNoSymlinkFollowing)
{
    TempDir dir;
    for (const std::string p : {"", "/", "//", "/.", "/tmp/.."})
        EXPECT_FALSE(DeleteFolderTree(p).ok) << p;

    dir.write("proj/scen/scenario.QVP", "x");
    dir.write("proj/~slave1/NIVOR.DAT", "x");
    dir.write("outside/precious.txt", "x");
    fs::create_directory_symlink(dir.file("outside"), dir.file("proj/~slave1/link"));

    // The working-copy cleanup never removes a real scenario.
    const FileResult refused = DeleteFolderTree(dir.file("proj/scen"), "Scenario.qvp");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("Scenario.qvp"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.file("proj/scen/scenario.QVP")));

    ASSERT_TRUE(DeleteFolderTree(dir.file("PROJ/~Slave1"), "Scenario.qvp").ok);
    EXPECT_FALSE(fs::exists(dir.file("proj/~slave1")));
    EXPECT_TRUE(fs::exists(dir.file("outside/precious.txt")));

    // A link to a folder: the link goes, not what it points to.
    fs::create_directory_symlink(dir.file("outside"), dir.file("proj/link"));
    ASSERT_TRUE(DeleteFolderTree(dir.file("proj/link")).ok);
    EXPECT_TRUE(fs::exists(dir.file("outside/precious.txt")));

    ASSERT_TRUE(DeleteFolderTree(dir.file("proj/scen")).ok);
    EXPECT_FALSE(fs::exists(dir.file("proj/scen")));
    EXPECT_FALSE(DeleteFolderTree(dir.file("proj/scen")).ok);
}

namespace {

// Points the trash at a temporary folder for one test.
class ScopedTrash {
public:
    explicit ScopedTrash(const std::string& dataHome)
    {
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            m_old = old, m_had = true;
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    }
    ~ScopedTrash()
    {
        if (m_had)
            setenv("XDG_DATA_HOME", m_old.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

private:
    std::string m_old;
    bool m_had = false;
};

} // namespace

TEST(FileOps, TrashTakesOnlyProjectFoldersWhenAsked)
{
    TempDir dir, data;
    ScopedTrash trash(data.path());
    EXPECT_EQ(TrashFolder(), data.path() + "/Trash");
    dir.write("Not a project/notes.txt", "x");
    const FileResult refused = MoveToTrash(dir.file("Not a project"), "Project.qvp");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("Project.qvp"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.file("Not a project/notes.txt")));
    EXPECT_FALSE(MoveToTrash("/", "").ok);
    EXPECT_FALSE(MoveToTrash("", "").ok);

    dir.write("Field 50%/project.QVP", "p");
    dir.write("Field 50%/scen/Scenario.qvp", "s");
    ASSERT_TRUE(MoveToTrash(dir.file("field 50%"), "Project.qvp").ok);
    EXPECT_FALSE(fs::exists(dir.file("Field 50%")));
    EXPECT_TRUE(fs::exists(data.file("Trash/files/Field 50%/scen/Scenario.qvp")));
    const std::string info = data.read("Trash/info/Field 50%.trashinfo");
    const std::string path = fs::absolute(dir.file("Field 50%")).string();
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
    EXPECT_NE(info.find("/Field%2050%25\n"), std::string::npos) << info;
    EXPECT_NE(info.find("\nDeletionDate=2"), std::string::npos) << info;

    // A second project of the same name gets a name of its own in the trash.
    dir.write("Field 50%/Project.qvp", "p2");
    ASSERT_TRUE(MoveToTrash(dir.file("Field 50%"), "Project.qvp").ok);
    EXPECT_EQ(data.read("Trash/files/Field 50%.2/Project.qvp"), "p2");
    EXPECT_TRUE(fs::exists(data.file("Trash/info/Field 50%.2.trashinfo")));
}

TEST(FileOps, CurrentDirectoryWithAResult)
{
    ScopedTempCwd cwd;
    fs::create_directory(cwd.dir().file("Scen"));
    EXPECT_EQ(fs::canonical(GetCurrentDir()), fs::canonical(cwd.path()));
    {
        const ScopedCurrentDir scen(cwd.dir().file("SCEN"));
        ASSERT_TRUE(scen.result().ok);
        EXPECT_EQ(fs::canonical(GetCurrentDir()), fs::canonical(cwd.dir().file("Scen")));
        {
            const ScopedCurrentDir gone(cwd.dir().file("gone"));
            EXPECT_FALSE(gone.result().ok);
            EXPECT_NE(gone.result().error.find("gone"), std::string::npos);
            EXPECT_EQ(fs::canonical(GetCurrentDir()), fs::canonical(cwd.dir().file("Scen")));
        }
        EXPECT_EQ(fs::canonical(GetCurrentDir()), fs::canonical(cwd.dir().file("Scen")));
    }
    // The guard puts the folder it found back.
    EXPECT_EQ(fs::canonical(GetCurrentDir()), fs::canonical(cwd.path()));
}
