#include "app/scenarioscan.h"

#include "app/scenariofile.h"
#include "shared/fileops.h"

#include "tempdir.h"

#include <gtest/gtest.h>

using namespace nivor;

namespace {
std::string shown(int64_t t)
{
    std::string s;
    FormatStampTime(t, s);
    return s;
}
} // namespace

TEST(ScenarioScan, ListingRules)
{
    TempDir p;
    p.write("Project.qvp", "=\n");
    p.write("Alpha/Scenario.qvp", "Alpha\nFirst  \n1700000500\n1700000000\n1   0\r\n");
    p.write("~Alpha/Scenario.qvp", "Alpha\nFirst\n1700000500\n1700000000\n1   0\n");    // backup: skipped
    p.write("~Beta/Scenario.qvp", "Beta\nNever restamped\n1700000500\n\n0   0\n");     // empty stamp: listed
    p.write("Gamma/notes.txt", "no scenario file");                                      // not a scenario
    p.write(".git/Scenario.qvp", "x\nx\n1\n1\n1\n");                                     // dot folder
    p.write("Old/Scenario.qvp", "Old\nFrom long ago\nDec 16, 2023  12:30:00 AM\n0\n");   // four lines
    p.write("Red/Scenario.qvp", "Red\nEdited\n1700000900\n1700000000\n0   0\n");
    p.write("loose.qvp", "a file, not a folder");

    const ScenarioScanResult r = ScanScenarioFolders(p.path());
    ASSERT_TRUE(r.ok) << r.error;
    std::vector<std::string> names;
    for (const ScenarioListEntry& e : r.entries)
        names.push_back(e.info.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Old", "Red", "~Beta"}));

    const ScenarioListEntry& a = r.entries[0];
    EXPECT_EQ(a.info.description, "First");
    EXPECT_EQ(a.modified, shown(1700000500));
    EXPECT_EQ(a.executed, shown(1700000000));
    EXPECT_EQ(a.image, 0);

    const ScenarioListEntry& old = r.entries[1];
    EXPECT_EQ(old.status, 2);
    EXPECT_EQ(old.image, 1);
    EXPECT_EQ(old.modified, "Dec 16, 2023  12:30:00 AM");
    EXPECT_EQ(old.executed, ""); // never run (time 0): no stamp

    EXPECT_EQ(r.entries[2].image, 2);
    EXPECT_EQ(r.entries[3].executed, ""); // shown as read

    const std::vector<CScenInfo> infos = ScenarioInfos(r.entries);
    ASSERT_EQ(infos.size(), 4u);
    EXPECT_EQ(infos[2].name, "Red");
}

TEST(ScenarioScan, ScenarioFileInAnotherSpellingIsListedAndTheExactOneWins)
{
    TempDir p;
    p.write("Copied/SCENARIO.QVP", "Copied\nFrom Windows\n1700000500\n1700000000\n1   0\n");
    p.write("Both/Scenario.qvp", "Both\nThe right one\n1700000500\n1700000000\n1   0\n");
    p.write("Both/scenario.QVP", "Both\nAnother file\n1700000500\n1700000000\n0   0\n");
    p.write("both/Scenario.qvp", "both\nA folder of its own\n1700000500\n1700000000\n1   0\n");
    const ScenarioScanResult r = ScanScenarioFolders(p.path());
    ASSERT_TRUE(r.ok) << r.error;
    std::vector<std::string> listed;
    for (const ScenarioListEntry& e : r.entries)
        listed.push_back(e.info.name + ": " + e.info.description);
    EXPECT_EQ(listed, (std::vector<std::string>{"Both: The right one", "both: A folder of its own",
                                                "Copied: From Windows"}));
}

TEST(ScenarioScan, BadStampShowsAsUnreadableAndTheScanGoesOn)
{
    TempDir p;
    p.write("A/Scenario.qvp", "A\nfine\n1\n1\n1\n");
    p.write("C/Scenario.qvp", "C\nfine\n1\n1\n1\n");
    // Before 1970, negative, and a count of seconds whose year overflows an int.
    for (const char* stamp : {"Feb 3, 1960  10:00:00 AM", "-7", "67768004603225304"}) {
        p.write("B/Scenario.qvp", std::string("B\nbroken\n1\n") + stamp + "\n1\n");
        const ScenarioScanResult r = ScanScenarioFolders(p.path());
        EXPECT_TRUE(r.ok);
        EXPECT_NE(r.error.find("\"B\""), std::string::npos) << r.error;
        ASSERT_EQ(r.entries.size(), 3u) << stamp;
        EXPECT_EQ(r.entries[1].info.name, "B");
        EXPECT_NE(r.entries[1].modified, kUnreadableStamp);
        EXPECT_EQ(r.entries[1].executed, kUnreadableStamp) << stamp;
        EXPECT_EQ(r.entries[2].info.name, "C");
    }
    // A damaged stamp beside an empty one is shown as read, but not at any length.
    p.write("B/Scenario.qvp", "B\nbroken\n\n" + std::string(400, '"') + "\n1\n");
    const ScenarioScanResult r = ScanScenarioFolders(p.path());
    ASSERT_EQ(r.entries.size(), 3u);
    EXPECT_EQ(r.entries[1].modified, "");
    EXPECT_EQ(r.entries[1].executed, std::string(259, '"'));
}

TEST(ScenarioScan, StatusImages)
{
    EXPECT_EQ(StatusImage(1), 0);
    EXPECT_EQ(StatusImage(0), 2);
    EXPECT_EQ(StatusImage(2), 1);
    EXPECT_EQ(StatusImage(7), 1);
}

// A large project is read on several threads: the list comes back whole, in
// folder order, with the first bad stamp in folder order, whichever thread
// read it first; and the same whatever folders are left out between.
TEST(ScenarioScan, LargeProjectReadOnSeveralThreadsIsInFolderOrder)
{
    TempDir p;
    std::vector<std::string> expected;
    for (int i = 0; i < 800; ++i) {
        const std::string name = "Field " + std::to_string(1000 + i);
        const bool backup = i % 7 == 3; // a "~" copy beside it, left out
        const char* executed = i == 720 ? "-7" : i == 130 ? "-8" : "1700000000";
        p.write(name + "/Scenario.qvp", name + "\nField " + std::to_string(i) + "\n1700000500\n" + executed + "\n1   0\n");
        if (backup)
            p.write("~" + name + "/Scenario.qvp", name + "\nbackup\n1700000500\n1700000000\n1   0\n");
        expected.push_back(name + "|Field " + std::to_string(i));
    }
    const ScenarioScanResult r = ScanScenarioFolders(p.path());
    std::vector<std::string> listed;
    for (const ScenarioListEntry& e : r.entries)
        listed.push_back(e.info.name + "|" + e.info.description);
    EXPECT_EQ(listed, expected);
    EXPECT_NE(r.error.find("\"Field 1130\""), std::string::npos) << r.error;
    EXPECT_EQ(r.entries[130].executed, kUnreadableStamp);
    EXPECT_EQ(r.entries[720].executed, kUnreadableStamp);
}

// A scenario whose calibration or run the workbench did not finish (a
// set-aside waits in its folder or its calibration folder) is not shown as
// current whatever its stamp says, until its open puts the files back.
TEST(ScenarioScan, AScenarioWithARunLeftAsideIsNotShownAsCurrent)
{
    TempDir p;
    p.write("Project.qvp", "=\n");
    for (const char* name : {"Calibrated", "Ran", "Settled"})
        p.write(std::string(name) + "/Scenario.qvp", std::string(name) + "\nd\n1700000500\n1700000000\n1   0\n");
    p.write("Calibrated/pest/inputs-aside.Ab12Cd/.names-present", "");
    p.write("Ran/inputs-aside.Ab12Cd/.names-present", "");
    p.write("Settled/inputs-aside-notes/mine.txt", "a folder of the user's, no set-aside");
    // Not current already: it stays red.
    p.write("Stale/Scenario.qvp", "Stale\nd\n1700000500\n1700000000\n0   1\n");
    p.write("Stale/inputs-aside.Ab12Cd/.names-present", "");
    const ScenarioScanResult r = ScanScenarioFolders(p.path());
    ASSERT_EQ(r.entries.size(), 4u);
    EXPECT_EQ(r.entries[0].image, kLightYellow);
    EXPECT_EQ(r.entries[1].image, kLightYellow);
    EXPECT_EQ(r.entries[2].image, kLightGreen);
    EXPECT_EQ(r.entries[3].image, kLightRed);
}
