/*
 * Checks the helpers behind the scenario form without opening a window. They list and choose
 * weather files, read a daily file's date range, tell whether modifiers are in force, copy the
 * form's inputs into a CMasters record and delete a scenario. Tests that need files make them in
 * their own TempDir, so they can run in any order.
 */
#include "app/scenarioform.h"
#include "app/scenarionew.h"

#include "shared/cmasters.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;
using namespace nivor;

namespace {
// Builds a record that ModifiersActive takes as unmodified; each case below then changes one field
// of it.
CMasters neutral()
{
    CMasters s{};
    for (float* p : {&s.pctFertAmmonium, &s.pctFertNitrate, &s.pctFertUrea, &s.pctIrrigation, &s.pctManureBedding,
                     &s.pctManureAmmonium, &s.pctManureWaste, &s.pctPesticide[0], &s.pctPesticide[1],
                     &s.pctPesticide[2]})
        *p = 100.0f;
    // Rows 0 and 1 stay at the zero from the braces, which is their neutral value: 0.5 in
    // metmod[0][0] already counts as a modifier.
    for (int r = 2; r < 8; ++r)
        for (int m = 0; m < 12; ++m)
            s.metmod[r][m] = 100.0f;
    return s;
}
} // namespace

TEST(ScenarioForm, WeatherListsAndSelection)
{
    TempDir met;
    for (const char* f : {"b.met", "a.MET", "h.hmt", "r.brk", "s.sno", "notes.txt"})
        met.write(f, "");
    const WeatherLists l = ListWeatherFiles(met.path());
    EXPECT_EQ(l.daily, (std::vector<std::string>{"a.MET", "b.met", "h.hmt"}));
    EXPECT_EQ(l.breakpoint, std::vector<std::string>{"r.brk"});
    EXPECT_EQ(l.snow, std::vector<std::string>{"s.sno"});

    // Only the name after the last slash or backslash counts, and case is ignored, so "B.met"
    // finds "b.met" at index 1.
    EXPECT_EQ(SelectWeatherEntry(l.daily, "C:\\Old\\Meteorology\\B.met"), 1);
    EXPECT_EQ(SelectWeatherEntry(l.daily, "/p/Meteorology/h.hmt"), 2);
    EXPECT_EQ(SelectWeatherEntry(l.daily, ""), 0); // a new scenario takes the first file
    // A stored file that is gone gives -1, not the first entry, which keeps it apart from a new
    // scenario's empty path.
    EXPECT_EQ(SelectWeatherEntry(l.daily, "/p/Meteorology/gone.met"), -1);
    EXPECT_EQ(SelectWeatherEntry({}, ""), -1);
    // Two files whose names differ only in case: the stored one, exactly.
    const std::vector<std::string> both = {"Example.MET", "Example.met"};
    EXPECT_EQ(SelectWeatherEntry(both, "/p/Meteorology/Example.met"), 1);
    EXPECT_EQ(SelectWeatherEntry(both, "/p/Meteorology/Example.MET"), 0);
    // With no exact match, the first entry that differs only in case wins.
    EXPECT_EQ(SelectWeatherEntry(both, "C:\\Old\\EXAMPLE.met"), 0);
    EXPECT_EQ(SelectWeatherEntry({"Example.met2", "example.met"}, "/p/Example.met"), 1);
}

TEST(ScenarioForm, MetDateRange)
{
    TempDir met;
    met.write("new.met", "=====\n= comment\n    1990 1 1    1999 12 31   0\n=\n1 1990 1 2 3 4 5 6 7 8\n");
    met.write("old.met", "=\n  1 1990 1 2\n");
    MetDateRange r;
    std::string message;
    ASSERT_EQ(ReadMetDateRange(met.file("new.met"), r, message), 0);
    EXPECT_EQ(r.beginText, "01/01/1990");
    EXPECT_EQ(r.endText, "31/12/1999");
    // The grid limits put the month first and have no separators: 31/12/1999 becomes 12311999.
    EXPECT_EQ(r.gridMin, "01011990");
    EXPECT_EQ(r.gridMax, "12311999");
    EXPECT_NE(ReadMetDateRange(met.file("old.met"), r, message), 0);
    EXPECT_EQ(message, " Daily Meteorology File has not been converted");
    EXPECT_NE(ReadMetDateRange(met.file("missing.met"), r, message), 0);
    // The message still held the previous call's text, so a missing file must clear it as well as
    // fail.
    EXPECT_TRUE(message.empty());
}

TEST(ScenarioForm, ModifierState)
{
    CMasters s = neutral();
    EXPECT_FALSE(ModifiersActive(s));
    // The comparison with 100 has a tolerance: 0.00005 off is still neutral, 0.1 off is not.
    s.metmod[2][4] = 99.99995f;
    EXPECT_FALSE(ModifiersActive(s));
    s.metmod[2][4] = 99.9f;
    EXPECT_TRUE(ModifiersActive(s));
    s = neutral();
    s.metmod[0][0] = 0.5f;
    EXPECT_TRUE(ModifiersActive(s));
    s = neutral();
    s.pctPesticide[2] = 90.0f;
    EXPECT_TRUE(ModifiersActive(s));
    s = neutral();
    s.shiftTillage = -3;
    EXPECT_TRUE(ModifiersActive(s));
}

TEST(ScenarioForm, CollectFormInputs)
{
    CMasters s{};
    ScenarioFormInputs f;
    f.description = std::string(150, 'x');
    f.summary = "summary";
    f.daily = "a.met";
    f.breakpoint = "r.brk";
    CollectFormInputs(s, f, "/p/Meteorology");
    // The 150 characters are cut to 99, followed by the terminating null.
    EXPECT_EQ(std::strlen(s.scenarioDescription), 99u);
    EXPECT_STREQ(s.scenarioSummary, "summary");
    EXPECT_STREQ(s.dailyWeatherPath, "/p/Meteorology/a.met");
    EXPECT_STREQ(s.breakpointRainPath, "/p/Meteorology/r.brk");
    EXPECT_STREQ(s.snowPath, ""); // no selection: refused later by the run-file list
}

TEST(ScenarioNew, DeleteScenario)
{
    TempDir p;
    p.write("Field/Scenario.qvp", "x");
    p.write("Other/Scenario.qvp", "x");
    p.write("Analysis/Field.ana", "a");
    p.write("Analysis/Other.ana", "a");
    // These names would lead to the project folder itself, its parent or a nested path, so each is
    // refused even though deleting the summary was asked for.
    for (const char* bad : {"", ".", "..", "a/b"})
        EXPECT_FALSE(DeleteScenario(p.path(), bad, true).ok) << bad;
    EXPECT_TRUE(fs::exists(p.file("Field/Scenario.qvp")));
    ASSERT_TRUE(DeleteScenario(p.path(), "Field", false).ok);
    EXPECT_FALSE(fs::exists(p.file("Field")));
    EXPECT_TRUE(fs::exists(p.file("Analysis/Field.ana")));
    ASSERT_TRUE(DeleteScenario(p.path(), "Other", true).ok);
    EXPECT_FALSE(fs::exists(p.file("Analysis/Other.ana")));
    // A summary that stays is told before the folder goes.
    p.write("Stuck/Scenario.qvp", "x");
    // A folder under the summary's name cannot be removed as a file, which forces the failure.
    fs::create_directories(p.file("Analysis/Stuck.ana"));
    const FileResult stuck = DeleteScenario(p.path(), "Stuck", true);
    EXPECT_EQ(stuck.error, p.file("Analysis/Stuck.ana") + ": is a folder");
    EXPECT_TRUE(fs::exists(p.file("Stuck/Scenario.qvp")));
    EXPECT_FALSE(DeleteScenario(p.path(), "Missing", true).ok);
}
