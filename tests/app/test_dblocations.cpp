/*
 * Tests the rewriting of the database locations in a model control file: the records ahead of the
 * block stay, while its old folders and names give way to the current ones. ControlFile builds the
 * input and NewBlock the block expected in its place. The fixture gives theApp a database folder
 * before each test and takes it away afterwards. The other tests cover the copying of comment
 * lines, the listing of files and the characters a name may not contain.
 */
#include "app/nivor98app.h"
#include "shared/cultivarlists.h"
#include "shared/paths.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

const char* const kRule = "====================================================";

// A control file as the DSSAT pages write it, with an old location block.
std::string ControlFile(int count)
{
    // The number after C tells how many lines follow before the rule: a count of 3 gives 1.5, 2.5
    // and 3.5.
    std::string s = "= header A\nA\nB\n= about C\n=second\nC\n" + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i)
        s += std::to_string(i + 1) + ".5\n";
    s += std::string(kRule) + "\n= DATABASE FILE LOCATIONS\n" + kRule +
         "\nC:\\OLD\\DSSAT\\\nC:\\OLD\\SCEN\\\n29\nMZCER040\n";
    return s;
}

std::string NewBlock(const std::string& db, const std::string& scen)
{
    std::string s = db + "/DSSAT/\n" + scen + "/\n29\n";
    for (const CropCultivarFile& f : DefaultCultivarFiles()) {
        // A name is the first eight characters of the file's name in upper case: mzcer040.cul
        // would give MZCER040.
        std::string name = f.file.substr(0, 8);
        std::transform(name.begin(), name.end(), name.begin(), ::toupper);
        s += name + "\n";
    }
    return s;
}

class DbLocations : public ::testing::Test {
protected:
    void SetUp() override
    {
        theApp.SetDirs({.database = database});
    }
    // theApp is global, so a folder left in it would reach later tests.
    void TearDown() override { theApp.SetDirs({}); }
    // Declared ahead of the two paths, since members are initialised in order and both paths call
    // dir.path().
    TempDir dir;
    const std::string database = dir.path() + "/Data Base"; // the installation's
    const std::string scenario = dir.path() + "/Proj/Wheat";
};

} // namespace

TEST(CopyCommentLines, CopiesCommentsAndReturnsTheFirstOtherLine)
{
    std::istringstream in("=one\r\n=two\nrecord\n=three\n");
    std::ostringstream out;
    // "record" is read from the stream as well as returned, so the second call starts at "=three"
    // and, finding no other line, returns an empty string. Carriage returns are dropped on the
    // way.
    EXPECT_EQ(CNIVOR98App::CopyCommentLines(in, out), "record");
    EXPECT_EQ(out.str(), "=one\n=two\n");
    EXPECT_EQ(CNIVOR98App::CopyCommentLines(in, out), "");
    EXPECT_EQ(out.str(), "=one\n=two\n=three\n");

    std::istringstream longLine(std::string(300, 'x') + "\nnext\n");
    EXPECT_EQ(CNIVOR98App::CopyCommentLines(longLine, out).size(), 259u);
}

TEST_F(DbLocations, RewritesTheBlockKeepingPathCase)
{
    const std::string path = dir.write("Proj/Wheat/maize.qvx", ControlFile(3));
    theApp.UpdateDatabaseLocations(path.c_str(), scenario);
    const std::string expected = std::string("= header A\nA\nB\n= about C\n=second\nC\n3\n1.5\n2.5\n3.5\n") + kRule +
                                 "\n= DATABASE FILE LOCATIONS\n" + kRule + "\n" +
                                 NewBlock(database, scenario);
    EXPECT_EQ(dir.read("Proj/Wheat/maize.qvx"), expected);
}

TEST_F(DbLocations, DssatFolderKeepsItsSpellingOnDisk)
{
    // Writing a file creates the folder in lower case, and the block has to name it that way;
    // where no such folder exists, the tests expect "DSSAT".
    dir.write("Data Base/dssat/x.cul", "");
    const std::string path = dir.write("x.qvx", ControlFile(0));
    theApp.UpdateDatabaseLocations(path.c_str(), scenario);
    EXPECT_NE(dir.read("x.qvx").find("\n" + database + "/dssat/\n"), std::string::npos);
}

TEST_F(DbLocations, CountZeroKeepsTheOldHeaderOnce)
{
    const std::string path = dir.write("x.qvx", ControlFile(0));
    theApp.UpdateDatabaseLocations(path.c_str(), scenario);
    const std::string expected = std::string("= header A\nA\nB\n= about C\n=second\nC\n0\n") + kRule +
                                 "\n= DATABASE FILE LOCATIONS\n" + kRule + "\n" +
                                 NewBlock(database, scenario);
    EXPECT_EQ(dir.read("x.qvx"), expected);
}

TEST_F(DbLocations, MissingFileGetsEmptyRecordsAndTheBlock)
{
    const std::string path = dir.file("none.qvx");
    theApp.UpdateDatabaseLocations(path.c_str(), scenario);
    // The four empty lines stand for the records A, B, C and the count that ControlFile would have
    // supplied.
    EXPECT_EQ(dir.read("none.qvx"), std::string("\n\n\n\n") + kRule + "\n= DATABASE FILE LOCATIONS\n" + kRule + "\n" +
                                        NewBlock(database, scenario));
}

TEST_F(DbLocations, FindFilesToListListsFilesAndFolders)
{
    dir.write("b.QVX", "");
    dir.write("a.qvx", "");
    dir.write("sub/c.txt", "");
    using nivor::FindFilesToList;
    EXPECT_EQ(FindFilesToList(dir.path(), "*.qvx", nivor::FindKind::Both), (std::vector<std::string>{"a.qvx", "b.QVX"}));
    // "*.*" also matches names without a dot, such as "sub", but c.txt inside that folder is not
    // listed.
    EXPECT_EQ(FindFilesToList(dir.path(), "*.*", nivor::FindKind::Both),
              (std::vector<std::string>{".", "..", "a.qvx", "b.QVX", "sub"}));
    EXPECT_TRUE(FindFilesToList(dir.path(), "*.met", nivor::FindKind::Both).empty());
}

TEST(NIVOR98App, NineIllegalNameCharacters)
{
    const std::vector<std::string> expected = {"<", ">", ":", "\"", "/", "\\", "|", "?", "*"};
    EXPECT_EQ(theApp.m_astrIllegalNameChars, expected);
}
