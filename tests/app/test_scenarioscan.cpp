#include "app/scenarioscan.h"

#include "app/scenariofile.h"
#include "app/scenarioprefetch.h"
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

namespace {
std::vector<std::string> listed(const ScenarioScanResult& r)
{
    std::vector<std::string> rows;
    for (const ScenarioListEntry& e : r.entries)
        rows.push_back(e.info.name + "|" + e.info.description + "|" + e.modified + "|" + e.executed + "|" +
                       std::to_string(e.image));
    return rows;
}
} // namespace

// The start reads the project on a worker thread; the list must show what
// reading it in place would, and only the first list may use that read.
TEST(ScenarioScanPrefetch, EarlyReadServesExactlyItsFolderOnce)
{
    TempDir p, other;
    p.write("Alpha/Scenario.qvp", "Alpha\nFirst\n1700000500\n1700000000\n1   0\n");
    p.write("~Alpha/Scenario.qvp", "Alpha\nFirst\n1700000500\n1700000000\n1   0\n");
    p.write("Notes/readme.txt", "not a scenario");
    p.write(".hidden/Scenario.qvp", "x\nx\n1\n1\n1\n");
    p.write("Beta/Scenario.qvp", "Beta\nSecond\nDec 16, 2023  12:30:00 AM\n0\n");
    other.write("Gamma/Scenario.qvp", "Gamma\nThird\n1700000500\n1700000000\n0   0\n");
    const std::vector<std::string> inPlace = listed(ScanScenarioFolders(p.path()));
    ASSERT_EQ(inPlace.size(), 2u);

    ScenarioScanPrefetch early;
    early.Start(p.path());
    EXPECT_EQ(listed(early.TakeOrScan(p.path())), inPlace);

    // Taken once: the next list reads the folder as it is now.
    p.write("Beta/Scenario.qvp", "Beta\nEdited\n1700000900\n1700000000\n0   0\n");
    const std::vector<std::string> now = listed(early.TakeOrScan(p.path()));
    ASSERT_EQ(now.size(), 2u);
    EXPECT_NE(now[1].find("|Edited|"), std::string::npos) << now[1];

    // Started for one folder, asked for another: that one is read in place.
    early.Start(other.path());
    EXPECT_EQ(listed(early.TakeOrScan(p.path())), now);
    EXPECT_EQ(listed(early.TakeOrScan(other.path())), listed(ScanScenarioFolders(other.path())));

    // Another spelling of the folder is another folder.
    early.Start(p.path());
    EXPECT_EQ(listed(early.TakeOrScan(p.path() + "/")), now);

    // A relative folder is not read early: its meaning follows the current folder.
    {
        const ScopedCurrentDir inP(p.path());
        ASSERT_TRUE(inP.result().ok);
        early.Start(".");
        const ScopedCurrentDir inOther(other.path());
        ASSERT_TRUE(inOther.result().ok);
        EXPECT_EQ(listed(early.TakeOrScan(".")), listed(ScanScenarioFolders(other.path())));
    }

    // Dropped, an early read serves nobody.
    early.Start(p.path());
    early.Drop();
    p.write("Beta/Scenario.qvp", "Beta\nDropped\n1700000900\n1700000000\n0   0\n");
    EXPECT_NE(listed(early.TakeOrScan(p.path()))[1].find("|Dropped|"), std::string::npos);
}

// Rows are handed over in batches as the worker reads them: in order, all
// of them, and with the first bad stamp of the whole scan.
TEST(ScenarioScanPrefetch, BatchesMakeTheWholeScanInOrder)
{
    TempDir p;
    for (int i = 0; i < 150; ++i) {
        const std::string name = "Field " + std::to_string(1000 + i);
        p.write(name + "/Scenario.qvp", name + "\nField\n1700000500\n" + (i == 100 ? "-7" : "1700000000") + "\n1   0\n");
    }
    p.write("Field 1003/Scenario.qvp", "Field 1003\nBad\n1700000500\n-8\n1   0\n");
    const ScenarioScanResult inPlace = ScanScenarioFolders(p.path());
    ASSERT_EQ(inPlace.entries.size(), 150u);
    ASSERT_NE(inPlace.error.find("Field 1003"), std::string::npos) << inPlace.error;

    ScenarioScanPrefetch early;
    // A stand-in for the list's font: a name is as wide as it is long.
    early.Start(
        p.path(),
        [] {
            return [](const std::vector<std::string>& names) {
                ListTextWidths w;
                for (const std::string& name : names)
                    w.widths[name] = static_cast<int>(name.size());
                return w;
            };
        },
        [](const std::vector<ScenarioListEntry>& entries) {
            return ListRowsAhead({}, std::vector<ListRow>(entries.size()));
        });
    std::vector<ScenarioListEntry> taken;
    int batches = 0;
    std::size_t rowsMade = 0;
    ScenarioScanPrefetch::MeasuredNames names;
    const ScenarioScanResult outcome = early.TakeOrScan(
        p.path(),
        [&](std::vector<ScenarioListEntry>& entries, ListRowsAhead& rows) {
            // Each batch comes with the rows made of it.
            EXPECT_EQ(rows.size(), entries.size());
            rowsMade += rows.size();
            ++batches;
            for (ScenarioListEntry& e : entries)
                taken.push_back(std::move(e));
        },
        &names);
    EXPECT_GE(batches, 1);
    EXPECT_EQ(rowsMade, 150u);
    // Every name is measured, fetched after the rows (the read itself is forgotten by then).
    ASSERT_TRUE(names);
    const ListTextWidths measured = names();
    ASSERT_EQ(measured.widths.size(), 150u);
    EXPECT_EQ(measured.widths.at("Field 1149"), 10);
    EXPECT_TRUE(outcome.entries.empty());
    EXPECT_EQ(outcome.ok, inPlace.ok);
    EXPECT_EQ(outcome.error, inPlace.error);
    ScenarioScanResult whole = outcome;
    whole.entries = std::move(taken);
    EXPECT_EQ(listed(whole), listed(inPlace));

    // The batches are read side by side: a bad stamp only in a later one is still the scan's.
    p.write("Field 1003/Scenario.qvp", "Field 1003\nGood\n1700000500\n1700000000\n1   0\n");
    early.Start(p.path());
    const ScenarioScanResult again = early.TakeOrScan(p.path());
    EXPECT_NE(again.error.find("Field 1100"), std::string::npos) << again.error;
    EXPECT_EQ(listed(again), listed(ScanScenarioFolders(p.path())));
}
