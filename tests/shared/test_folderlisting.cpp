#include "shared/folderlisting.h"

#include "shared/paths.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using V = std::vector<std::string>;

namespace {
V names(const nivor::FolderListing& l)
{
    V out;
    for (const nivor::FolderEntry& e : l.Entries())
        out.push_back(e.name + (e.isFolder ? "/" : ""));
    return out;
}
} // namespace

TEST(FolderListing, ListsOnceInOrderAndKeepsSpellingsApart)
{
    TempDir dir;
    dir.write("b.met", "");
    dir.write("a.met", "");
    dir.write("A.MET", "");
    dir.write("Field 2/Scenario.qvp", "");
    ASSERT_EQ(::symlink((dir.path() + "/Field 2").c_str(), (dir.path() + "/link").c_str()), 0);
    const nivor::FolderListing l(dir.path());
    EXPECT_TRUE(l.Listed());
    // Two names that differ only in case are two entries; a link to a folder is a folder.
    EXPECT_EQ(names(l), (V{"A.MET", "a.met", "b.met", "Field 2/", "link/"}));
    EXPECT_FALSE(nivor::FolderListing(dir.file("missing")).Listed());
}

TEST(FolderListing, ExactSpellingWinsOverAnotherCase)
{
    TempDir dir;
    for (const char* n : {"SCENARIO.QVP", "Scenario.qvp", "scenario.QVP", "Project.QVP"})
        dir.write(n, "");
    const nivor::FolderListing l(dir.path());
    struct Case { const char* asked; const char* found; };
    const Case cases[] = {
        {"Scenario.qvp", "Scenario.qvp"}, {"scenario.QVP", "scenario.QVP"},
        {"SCENARIO.qvp", "SCENARIO.QVP"}, // no exact: the first spelling in byte order
        {"Project.qvp", "Project.QVP"},   {"project.qv", ""}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(l.Find(c.asked), c.found) << c.asked;
}

TEST(FolderListing, PathLookupListsOnlyTheLastFolder)
{
    TempDir dir;
    dir.write("Fields/Field 1/SCENARIO.QVP", "x");
    dir.write("Fields/Field 1/Scenario.QVP", "y");
    // The folder exists as spelled: the file is found in it, the exact-case
    // rule of the listing applies.
    EXPECT_EQ(nivor::FindPathNoCase(dir.file("Fields/Field 1/scenario.qvp")), dir.file("Fields/Field 1/SCENARIO.QVP"));
    EXPECT_EQ(nivor::FindPathNoCase(dir.file("Fields/Field 1/Scenario.QVP")), dir.file("Fields/Field 1/Scenario.QVP"));
    // A folder in another spelling, or one given with "." parts, is walked
    // from the root as before.
    EXPECT_EQ(nivor::FindPathNoCase(dir.file("FIELDS/field 1/scenario.qvp")), dir.file("Fields/Field 1/SCENARIO.QVP"));
    EXPECT_EQ(nivor::FindPathNoCase(dir.file("Fields/./Field 1/scenario.qvp")), dir.file("Fields/Field 1/SCENARIO.QVP"));
    EXPECT_EQ(nivor::FindPathNoCase(dir.file("Fields/Field 1/missing")), "");
}
