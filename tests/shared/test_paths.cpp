/*
 * Checks the path helpers that let names with backslashes, or in another case, work on a file
 * system where case counts. The separator, base folder and wildcard tests compare fixed strings;
 * the others write a small tree into a TempDir and expect the spelling found on disk. Each test
 * builds its own input, so they share no state and need no order.
 */
#include "shared/paths.h"

#include "tempdir.h"

#include <gtest/gtest.h>

using V = std::vector<std::string>;

TEST(Paths, BackslashSpellingBecomesNative)
{
    EXPECT_EQ(nivor::JoinPath("/a/b", "Headers\\x.hdr"), "/a/b/Headers/x.hdr");
    // A leading backslash in the second part does not make it absolute, and the base's trailing
    // slash is not doubled.
    EXPECT_EQ(nivor::JoinPath("/a/b/", "\\pest"), "/a/b/pest");
    EXPECT_EQ(nivor::NativePath(".\\pest\\x"), "./pest/x");
    EXPECT_EQ(nivor::PathFolder("a\\b\\c.txt"), "a/b");
    EXPECT_EQ(nivor::PathName("a\\b\\c.txt"), "c.txt");
    EXPECT_EQ(nivor::PathFolder("c.txt"), "");
}

TEST(Paths, TypedFolderIsTakenInsideTheBaseNeverTheCurrentFolder)
{
    EXPECT_EQ(nivor::PathInFolder("/p/Loam", "old\\set"), "/p/Loam/old/set");
    EXPECT_EQ(nivor::PathInFolder("/p/Loam", "/data/old"), "/data/old");
    // Empty input stays empty instead of becoming the base folder.
    EXPECT_EQ(nivor::PathInFolder("/p/Loam", ""), "");
}

TEST(Paths, FindsFileWhateverItsCase)
{
    TempDir dir;
    dir.write("PEST/Comp2Exp.out", "x");
    dir.write("nivor.dat", "y");
    EXPECT_EQ(nivor::FindPathNoCase(dir.file("pest/COMP2EXP.OUT")), dir.file("PEST/Comp2Exp.out"));
    EXPECT_EQ(nivor::FindPathNoCase(dir.file("NIVOR.DAT")), dir.file("nivor.dat"));
    EXPECT_EQ(nivor::FindPathNoCase(dir.file("missing.dat")), "");
    // A new file in an existing folder of other case lands in that folder.
    EXPECT_EQ(nivor::ResolvePathNoCase(dir.file("pest/new.txt")), dir.file("PEST/new.txt"));
}

TEST(Paths, AnotherSpellingOfANewNameIsAClash)
{
    TempDir dir;
    dir.write("Meteorology/Example.met", "");
    EXPECT_EQ(nivor::OtherCaseSpelling(dir.file("Meteorology/Example.MET")), dir.file("Meteorology/Example.met"));
    // Folder and file name both differ here; each comes back as spelled on disk.
    EXPECT_EQ(nivor::OtherCaseSpelling(dir.file("meteorology/example.MET")), dir.file("Meteorology/Example.met"));
    EXPECT_EQ(nivor::OtherCaseSpelling(dir.file("Meteorology/Example.met")), ""); // the same name: Save As asks itself
    EXPECT_EQ(nivor::OtherCaseSpelling(dir.file("Meteorology/Other.met")), "");
    EXPECT_EQ(nivor::OtherCaseSpelling(""), "");
}

TEST(Paths, WildcardsMatchWithoutCase)
{
    struct Case { const char* pattern; const char* name; bool match; };
    const Case cases[] = {
        {"*.*", "noext", true},   {"*.TMP", "expdata.tmp", true}, {"*.??A", "x.dAA", true},
        {"*.??A", "x.da", false}, {"case*.ana", "CASE12.ANA", true}, {"*.cul", "x.culnew", false},
        {"*.cul*", "x.culnew", true}, {"qvzzzz.*", "qvzzzz.003", true}, {"a?c", "abcd", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nivor::MatchPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(Paths, FindFilesToListIsSortedWithoutCase)
{
    TempDir dir;
    dir.write("b.met", "");
    dir.write("A.MET", "");
    dir.write("c.txt", "");
    dir.write("sub/x", "");
    EXPECT_EQ(nivor::FindFilesToList(dir.path(), "*.met", nivor::FindKind::Files), (V{"A.MET", "b.met"}));
    // The listing of folders includes . and .. as entries.
    EXPECT_EQ(nivor::FindFilesToList(dir.path(), "*.*", nivor::FindKind::Folders), (V{".", "..", "sub"}));
    EXPECT_EQ(nivor::FindFilesToList(dir.path(), "*.*", nivor::FindKind::Files), (V{"A.MET", "b.met", "c.txt"}));
}
