#include "shared/fileio.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(FileIo, AtomicWriteReplacesAndLeavesNoTemporary)
{
    TempDir dir;
    const std::string p = dir.write("out.dat", "old");
    ASSERT_TRUE(nivor::WriteFileAtomic(p, "new text\n").ok);
    EXPECT_EQ(dir.read("out.dat"), "new text\n");
    int entries = 0;
    for (auto& e : fs::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    // A text made in pieces is written as the pieces joined, empty ones too.
    ASSERT_TRUE(nivor::WriteFileAtomic(p, {"head\r\n", "", "1 2\r\n", "3 4\r\n"}, nivor::FileSync::Durable).ok);
    EXPECT_EQ(dir.read("out.dat"), "head\r\n1 2\r\n3 4\r\n");
}

// Files written together change together: a rename that fails half-way (a
// folder stands at the second name) puts back the first file and leaves no
// temporary; with the way clear, all three are written.
TEST(FileIo, FilesWrittenTogetherChangeTogether)
{
    TempDir dir;
    dir.write("a.bin", "old a");
    dir.write("b.bin/inside", "x");
    const std::vector<nivor::FileToWrite> files = {
        {dir.file("a.bin"), "new a"}, {dir.file("b.bin"), "new b"}, {dir.file("c.bin"), "new c"}};
    std::size_t replaced = 99;
    std::size_t failed = 99;
    nivor::FileResult r = nivor::WriteFilesAtomic(files, &replaced, &failed);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.rfind(dir.file("b.bin") + ": cannot replace the file (", 0), 0u) << r.error;
    EXPECT_EQ(replaced, 0u);
    EXPECT_EQ(failed, 1u);
    EXPECT_EQ(dir.read("a.bin"), "old a");
    EXPECT_FALSE(fs::exists(dir.file("c.bin")));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.bin", "b.bin"}));

    fs::remove_all(dir.file("b.bin"));
    ASSERT_TRUE(nivor::WriteFilesAtomic(files, &replaced).ok);
    EXPECT_EQ(replaced, 3u);
    EXPECT_EQ(dir.read("a.bin") + dir.read("b.bin") + dir.read("c.bin"), "new anew bnew c");
}

// On a file system that cannot swap two names (FUSE, NFS, SMB) each existing
// file keeps its old bytes under a side name (a hard link, or a copy where
// links are refused too) while it is replaced: a rename failing half-way
// puts every file back as it was and removes none that existed. A put-back
// that fails as well leaves that file changed, and the error says which and
// where its old bytes are.
TEST(FileIo, FilesWrittenTogetherWithoutSwapsPutBackTheOldBytes)
{
    struct Case {
        const char* what;
        nivor::RenameFaults faults;
        bool ok;
        const char* a;     // a.bin afterwards ("" = missing)
        const char* b;
        const char* c;
        std::size_t replaced;
    };
    const Case cases[] = {
        {"no swaps", {true, false, {}}, true, "new a", "new b", "new c", 3},
        {"no swaps, the last rename fails", {true, false, {3}}, false, "old a", "old b", "", 0},
        {"no swaps nor links, the last rename fails", {true, true, {3}}, false, "old a", "old b", "", 0},
        {"no swaps, the second rename fails", {true, false, {2}}, false, "old a", "old b", "", 0},
        {"swaps, the new file's rename fails", {false, false, {1}}, false, "old a", "old b", "", 0},
        {"no swaps, b cannot be put back", {true, false, {3, 4}}, false, "old a", "new b", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("a.bin", "old a");
        dir.write("b.bin", "old b");
        const std::vector<nivor::FileToWrite> files = {
            {dir.file("a.bin"), "new a"}, {dir.file("b.bin"), "new b"}, {dir.file("c.bin"), "new c"}};
        nivor::SetRenameFaultsForTests(c.faults);
        std::size_t replaced = 99;
        const nivor::FileResult r = nivor::WriteFilesAtomic(files, &replaced);
        nivor::SetRenameFaultsForTests({});
        EXPECT_EQ(r.ok, c.ok) << r.error;
        EXPECT_EQ(replaced, c.replaced);
        const auto content = [&dir](const char* name) {
            return fs::exists(dir.file(name)) ? dir.read(name) : std::string();
        };
        EXPECT_EQ(content("a.bin"), c.a);
        EXPECT_EQ(content("b.bin"), c.b);
        EXPECT_EQ(content("c.bin"), c.c);
        std::vector<std::string> leftovers;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (nivor::IsWriteTemporaryName(e.path().filename().string()))
                leftovers.push_back(e.path().filename().string());
        if (c.replaced == 1) {
            // b's old bytes are kept under the side name the error gives.
            ASSERT_EQ(leftovers.size(), 1u);
            EXPECT_EQ(dir.read(leftovers[0]), "old b");
            EXPECT_NE(r.error.find(dir.file("b.bin") + " was changed and could not be put back; its old bytes are in " +
                                   dir.file(leftovers[0])),
                      std::string::npos)
                << r.error;
        } else {
            EXPECT_TRUE(leftovers.empty()) << leftovers.front();
        }
        if (!c.ok && c.replaced == 0) {
            EXPECT_EQ(r.error.find("could not be put back"), std::string::npos) << r.error;
        }
    }
}

// A file rebuilt at every use is put in place without a wait for the disk:
// whatever stood at the name before, the result is what a plain rename gives.
TEST(FileIo, UnsyncedWriteReplacesOnlyWhatARenameWould)
{
    TempDir dir;
    auto entries = [&] {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir.path()))
            n += e.path().filename().string().find(".tmp") == std::string::npos ? 1 : 100;
        return n;
    };
    // An existing file: new bytes, its permissions kept, no temporary left.
    const std::string p = dir.write("ZUVIZAV.OUT", "1 1 1 1990 0\n");
    ::chmod(p.c_str(), 0640);
    for (const char* text : {"2 1 2 1990 0\n", "10 1 10 1990 0\n", ""}) {
        ASSERT_TRUE(nivor::WriteFileAtomic(p, text, nivor::FileSync::NoSync).ok);
        EXPECT_EQ(dir.read("ZUVIZAV.OUT"), text);
    }
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(), 1);
    // No file yet.
    ASSERT_TRUE(nivor::WriteFileAtomic(dir.file("new.OUT"), "x", nivor::FileSync::NoSync).ok);
    EXPECT_EQ(dir.read("new.OUT"), "x");
    // A link is replaced by the file, its target left alone.
    const std::string target = dir.write("target.OUT", "kept");
    fs::create_symlink(target, dir.file("link.OUT"));
    ASSERT_TRUE(nivor::WriteFileAtomic(dir.file("link.OUT"), "y", nivor::FileSync::NoSync).ok);
    EXPECT_FALSE(fs::is_symlink(dir.file("link.OUT")));
    EXPECT_EQ(dir.read("link.OUT"), "y");
    EXPECT_EQ(dir.read("target.OUT"), "kept");
    // A folder in the way is refused and stays a folder with what it holds.
    dir.write("busy.OUT/inside.txt", "inside");
    EXPECT_FALSE(nivor::WriteFileAtomic(dir.file("busy.OUT"), "z", nivor::FileSync::NoSync).ok);
    EXPECT_EQ(dir.read("busy.OUT/inside.txt"), "inside");
    EXPECT_EQ(entries(), 5);
}

TEST(FileIo, WriteIfChangedLeavesTheSameBytesAlone)
{
    TempDir dir;
    const std::string p = dir.write("Project.qvp", "same\n");
    struct stat before {}, after {};
    ASSERT_EQ(::stat(p.c_str(), &before), 0);
    bool written = true;
    ASSERT_TRUE(nivor::WriteFileIfChanged(p, "same\n", &written).ok);
    EXPECT_FALSE(written);
    ASSERT_EQ(::stat(p.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino); // not replaced
    // Other bytes (also of the same length), or no file yet: written.
    for (const char* text : {"SAME\n", "longer text\n"}) {
        ASSERT_TRUE(nivor::WriteFileIfChanged(p, text, &written).ok);
        EXPECT_TRUE(written);
        EXPECT_EQ(dir.read("Project.qvp"), text);
    }
    ASSERT_TRUE(nivor::WriteFileIfChanged(dir.file("new.qvp"), "x", &written).ok);
    EXPECT_TRUE(written);
    EXPECT_EQ(dir.read("new.qvp"), "x");
}

TEST(FileIo, FailedAtomicWriteKeepsOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    const std::string p = dir.write("ro/out.dat", "old");
    chmod(dir.file("ro").c_str(), 0555);
    nivor::FileResult r = nivor::WriteFileAtomic(p, "new");
    chmod(dir.file("ro").c_str(), 0755);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("out.dat"), std::string::npos);
    EXPECT_EQ(dir.read("ro/out.dat"), "old");
}

TEST(FileIo, AtomicWriteIntoMissingFolderFailsCleanly)
{
    TempDir dir;
    nivor::FileResult r = nivor::WriteFileAtomic(dir.file("nope/out.dat"), "x");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(fs::exists(dir.file("nope")));
}

TEST(FileIo, SplitLinesAcceptsCrLfAndLf)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(nivor::SplitLines("a\r\nb\nc"), (V{"a", "b", "c"}));
    EXPECT_EQ(nivor::SplitLines("a\n\nb\n"), (V{"a", "", "b"}));
    EXPECT_EQ(nivor::SplitLines(""), V{});
    EXPECT_EQ(nivor::SplitLines("\r\n"), V{""});
    EXPECT_EQ(nivor::JoinLines({"a", "b"}, nivor::LineEnd::CRLF), "a\r\nb\r\n");
    // A line ending in a CR reads back whole.
    EXPECT_EQ(nivor::JoinLines({"a\r", "b"}, nivor::LineEnd::LF), "a\r\r\nb\n");
    EXPECT_EQ(nivor::SplitLines(nivor::JoinLines({"a\r\r", ""}, nivor::LineEnd::LF)), (std::vector<std::string>{"a\r\r", ""}));
    EXPECT_EQ(nivor::JoinPieces({"a\r\n", "", "b"}), "a\r\nb");
}

TEST(FileIo, ReadMissingFileNamesIt)
{
    std::string bytes;
    nivor::FileResult r = nivor::ReadFileBytes("/nonexistent/x.dat", bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("/nonexistent/x.dat"), std::string::npos);
}

TEST(FileIo, ReadGivesEveryByteWhateverTheFileSaysOfItsSize)
{
    TempDir dir;
    std::string big(200000, 'x');
    for (size_t i = 0; i < big.size(); i += 7)
        big[i] = static_cast<char>(i % 256); // NULs and high bytes too
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {{"empty.dat", ""}, {"one.dat", "1"}, {"crlf.qvp", "a\r\nb\r\n"}, {"big.dat", big}};
    for (const Case& c : cases) {
        std::string read = "old";
        ASSERT_TRUE(nivor::ReadFileBytes(dir.write(c.name, c.bytes), read).ok) << c.name;
        EXPECT_EQ(read, c.bytes) << c.name;
        EXPECT_LE(read.capacity(), c.bytes.size() + 32) << c.name; // no doubled buffer kept
    }
    // A file that reports no length still reads to its end.
    std::string status;
    ASSERT_TRUE(nivor::ReadFileBytes("/proc/self/status", status).ok);
    EXPECT_NE(status.find("Name:"), std::string::npos);
    // A folder is not a file.
    std::string folder;
    const nivor::FileResult r = nivor::ReadFileBytes(dir.path(), folder);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("read error"), std::string::npos) << r.error;
}

// Files read within a folder held open are the files its path names; a
// folder that cannot be opened falls back to the path, and a message names
// the whole path either way.
TEST(FileIo, ReadWithinAnOpenFolderIsReadingByPath)
{
    TempDir dir;
    dir.write("Field 1/Scenario.qvp", "Field 1\r\nFirst\r\n");
    const nivor::OpenFolder held(dir.path());
    const nivor::OpenFolder missing(dir.path() + "/none");
    std::string byPath, within;
    ASSERT_TRUE(nivor::ReadFileBytes(dir.path() + "/Field 1/Scenario.qvp", byPath).ok);
    ASSERT_TRUE(nivor::ReadFileBytes(held, "Field 1/Scenario.qvp", within).ok);
    EXPECT_EQ(within, byPath);
    std::vector<std::string> lines;
    ASSERT_TRUE(nivor::ReadTextLines(held, "Field 1/Scenario.qvp", lines).ok);
    EXPECT_EQ(lines, (std::vector<std::string>{"Field 1", "First"}));

    const nivor::FileResult gone = nivor::ReadFileBytes(held, "Field 2/Scenario.qvp", within);
    EXPECT_FALSE(gone.ok);
    EXPECT_EQ(gone.error.rfind(dir.path() + "/Field 2/Scenario.qvp: ", 0), 0u) << gone.error;
    const nivor::FileResult unopened = nivor::ReadFileBytes(missing, "x.txt", within);
    EXPECT_FALSE(unopened.ok);
    EXPECT_EQ(unopened.error.rfind(dir.path() + "/none/x.txt: ", 0), 0u) << unopened.error;
}

// What is found on disk may be anything: a FIFO or a device is refused at
// once (never waited on, never read), a file beyond its reader's cap or the
// computer's memory is refused unread with its size, and a link is refused
// where its reader says so. Each message names the path and why.
TEST(FileIo, ReadRefusesWhatIsNoFileOrTooLarge)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
    const std::string huge = dir.write("huge", "");
    ASSERT_EQ(::truncate(huge.c_str(), off_t(1) << 40), 0); // sparse: a terabyte of nothing
    const std::string small = dir.write("small", std::string(100, 's'));
    fs::create_symlink(small, dir.file("link"));
    const bool moreMemoryThanHuge = ::sysconf(_SC_PHYS_PAGES) / 1024 * ::sysconf(_SC_PAGESIZE) >= (1L << 30);
    struct Case {
        const char* what;
        std::string path;
        nivor::ReadLimits limits;
        const char* told; // "" = read
    };
    const Case cases[] = {
        {"a FIFO", dir.file("fifo"), {}, "is a FIFO (named pipe), not a file; it was not read"},
        {"a device", "/dev/null", {}, "is a device, not a file; it was not read"},
        {"a terabyte", huge, {}, "bytes, more than this computer's memory ("},
        {"a terabyte, capped", huge, {1 << 20}, "is 1099511627776 bytes, more than the 1048576 bytes such a file can have"},
        {"beyond the cap", small, {99}, "is 100 bytes, more than the 99 bytes such a file can have"},
        {"at the cap", small, {100}, ""},
        {"a link followed", dir.file("link"), {}, ""},
        {"a link refused", dir.file("link"), {100, nivor::ReadLinks::Refuse}, "is a symbolic link; it was not followed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (moreMemoryThanHuge && std::string(c.told).find("memory") != std::string::npos)
            continue;
        std::string bytes = "old";
        const nivor::FileResult r = nivor::ReadFileBytes(c.path, bytes, c.limits);
        EXPECT_EQ(r.ok, !*c.told) << r.error;
        if (*c.told) {
            EXPECT_EQ(r.error.rfind(c.path + ": ", 0), 0u) << r.error;
            EXPECT_NE(r.error.find(c.told), std::string::npos) << r.error;
            EXPECT_TRUE(bytes.empty());
        } else {
            EXPECT_EQ(bytes, std::string(100, 's'));
        }
    }
    // The plain readers refuse the same without a cap of their own.
    std::vector<std::string> lines;
    EXPECT_FALSE(nivor::ReadTextLines(dir.file("fifo"), lines).ok);
    const nivor::OpenFolder held(dir.path());
    std::string bytes;
    EXPECT_FALSE(nivor::ReadFileBytes(held, "fifo", bytes).ok);
    EXPECT_FALSE(nivor::FileHolds(dir.file("fifo"), ""));
    // So do the stream readers' opens, at once; a regular file opens.
    struct Stream {
        std::string path;
        const char* told; // "" = opened
    };
    for (const Stream& c : {Stream{dir.file("fifo"), "is a FIFO (named pipe), not a file; it was not read"},
                            Stream{dir.path(), "is a folder, not a file; it was not read"},
                            Stream{dir.file("missing"), "cannot open for reading"}, Stream{small, ""}}) {
        SCOPED_TRACE(c.path);
        std::ifstream in;
        const nivor::FileResult r = nivor::OpenFileStream(c.path, in);
        EXPECT_EQ(r.ok, !*c.told) << r.error;
        EXPECT_EQ(in.is_open(), r.ok);
        if (*c.told) {
            EXPECT_NE(r.error.find(c.path + ": " + c.told), std::string::npos) << r.error;
        }
    }
    // The stream reads the very file the look opened, and the look's own
    // descriptor goes with it: a thousand opens leave none behind.
    const auto descriptors = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    std::string whole;
    ASSERT_TRUE(nivor::ReadFileBytes(small, whole).ok);
    const auto before = descriptors();
    for (int k = 0; k < 1000; ++k) {
        std::ifstream in;
        ASSERT_TRUE(nivor::OpenFileStream(small, in).ok);
        const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(got, whole);
    }
    EXPECT_EQ(descriptors(), before);
}
