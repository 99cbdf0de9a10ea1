/*
 * Drives CaseScenarioMaker over a CaseFixture and judges it by the folders it leaves, the problems
 * it lists and what the fixture's hooks recorded. For each case the maker copies the open
 * scenario, runs TEMPCHEK and par2par to put the case's values into the inputs, imports them, runs
 * the engine and writes "Scenario.qvp". The tests cover that whole path, the question asked about
 * an existing folder, a failure at one step after another, and the rule that the open scenario's
 * records stay as they were.
 */
#include "casefixture.h"

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestsettings.h"
#include "shared/scenariorecords.h"
#include "shared/scenarioservices.h"
#include "shared/store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace nivor;

// The cases are made in the order ticked, 7 before 3, as the import list shows. The progress
// callback gets positions in that list, 0 and 1, not case numbers.
TEST(CaseScenarios, EachTickedCaseBecomesAScenarioHoldingItsValues)
{
    CaseFixture f;
    const std::string startedIn = GetCurrentDir();
    CaseScenarioMaker maker(f.source(), "Base", f.project(), f.Open(), f.Hooks());
    std::vector<int> progress;
    maker.GenerateAll({7, 3}, [&](int i) { progress.push_back(i); });
    EXPECT_TRUE(maker.Problems().empty()) << CaseProblemsMessage(maker.Problems());
    EXPECT_EQ(progress, (std::vector<int>{0, 1}));

    // par2par wrote the inputs from each case's values, before the import and the engine run.
    EXPECT_NE(f.Read("Base-Case7/nivor.dat").find("1.62"), std::string::npos) << f.Read("Base-Case7/nivor.dat");
    EXPECT_NE(f.Read("Base-Case3/nivor.dat").find("1.45"), std::string::npos) << f.Read("Base-Case3/nivor.dat");
    EXPECT_NE(f.Read("Base-Case3/mzcer040.cul").find("250"), std::string::npos) << f.Read("Base-Case3/mzcer040.cul");
    EXPECT_NE(f.Read("Base-Case7/mzcer040.cul").find("310"), std::string::npos);
    EXPECT_NE(f.Read("Base/nivor.dat").find("1.3"), std::string::npos); // the source is untouched
    EXPECT_EQ(f.imported, (std::vector<std::string>{f.project() + "/Base-Case7", f.project() + "/Base-Case3"}));
    // Each case runs the pair twice, first for the layers and then for the cultivar: two cases,
    // two passes and two programs give eight entries.
    EXPECT_EQ(f.hidden, (std::vector<std::string>{"TEMPCHEK", "par2par", "TEMPCHEK", "par2par", "TEMPCHEK",
                                                  "par2par", "TEMPCHEK", "par2par"}));
    EXPECT_NE(f.engineSaw[f.project() + "/Base-Case3"].find("1.45"), std::string::npos);

    // "Scenario.qvp" after the run, with the run's comparison time.
    for (int c : {3, 7}) {
        const std::string dir = f.project() + "/Base-Case" + std::to_string(c);
        // The time is taken from the file the engine hook wrote, so the expected text follows the
        // run. Both time lines hold it, and the 2 on the fifth line is the state checked below.
        const std::string t = std::to_string(FileModTime(dir + "/COMP2EXP.OUT"));
        EXPECT_EQ(f.Read("Base-Case" + std::to_string(c) + "/Scenario.qvp"),
                  "Base-Case" + std::to_string(c) + "\r\nAutomatically generated scenario for uncertainty case " +
                      std::to_string(c) + "\r\n" + t + "\r\n" + t + "\r\n2   0\r\n");
        EXPECT_EQ(IsScenarioUpToDate(dir), 2);
    }
    // The open scenario's calibration settings were saved first.
    EXPECT_EQ(GetCurrentDir(), startedIn); // every folder was passed, none made current
    EXPECT_EQ(FileSize(f.source() + "/qvzzzz.005"), 6768);
    EXPECT_EQ(maker.Made().size(), 2u);
}

// Runs the same setup with both answers: no must leave the earlier folder as it was, yes must
// replace it with a generated one.
TEST(CaseScenarios, AnExistingCaseScenarioIsReplacedOnlyWhenTheUserSaysSo)
{
    for (bool ok : {false, true}) {
        CaseFixture f;
        // This name begins with the case's folder name, so removal by prefix instead of exact name
        // would take it too.
        ASSERT_TRUE(MakeDirectory(f.project() + "/Base-Case3x").ok);
        ASSERT_TRUE(MakeDirectory(f.project() + "/Base-Case3").ok);
        ASSERT_TRUE(WriteFileAtomic(f.project() + "/Base-Case3/keep.txt", "earlier").ok);
        ASSERT_TRUE(WriteFileAtomic(f.project() + "/Base-Case3x/other.txt", "other").ok);
        CaseScenarioMaker maker(f.source(), "Base", f.project(), f.Open(), f.Hooks(ok));
        maker.GenerateAll({3});
        EXPECT_EQ(f.asked, std::vector<int>{3});
        EXPECT_TRUE(maker.Problems().empty()) << CaseProblemsMessage(maker.Problems());
        // The two files are opposites: "keep.txt" belongs to the earlier folder, and
        // "Scenario.qvp" appears there only if the case was generated.
        EXPECT_EQ(PathExists(f.project() + "/Base-Case3/keep.txt"), !ok);
        EXPECT_EQ(PathExists(f.project() + "/Base-Case3/Scenario.qvp"), ok);
        EXPECT_TRUE(PathExists(f.project() + "/Base-Case3x/other.txt")); // only that folder goes
        // A kept scenario was not generated, and the page does not say it was.
        EXPECT_EQ(CaseOutcomeMessage({3}, maker),
                  ok ? "Generated and ran 1 scenario." : "The existing scenario for case 3 was kept.");
    }
    // The same case ticked twice: the second finds the first's scenario.
    CaseFixture f;
    CaseScenarioMaker maker(f.source(), "Base", f.project(), f.Open(), f.Hooks(true));
    maker.GenerateAll({3, 3});
    // The first pass finds no folder and asks nothing; the second finds the one just made, so
    // there is one question for two passes.
    EXPECT_EQ(f.asked, std::vector<int>{3});
    // engineSaw is keyed by folder, so two runs in one folder count once. The import list keeps
    // both entries and shows that the case was built twice.
    EXPECT_EQ(f.engineSaw.size(), 1u);
    EXPECT_EQ(f.imported.size(), 2u);
    EXPECT_TRUE(maker.Problems().empty());
}

// Each block breaks one step in a fresh fixture and expects exactly one problem. The hook records
// show how far the case got: an empty import list means it stopped before the import, an empty
// engineSaw that the engine was not started.
TEST(CaseScenarios, ACaseThatCannotBeBuiltIsListedAndNeverRunOnTheInitialValues)
{
    {
        CaseFixture f; // case 5 was in the table but its parameter files are gone
        CaseScenarioMaker maker(f.source(), "Base", f.project(), f.Open(), f.Hooks());
        // The failing case goes first, to show that it does not stop the one after it.
        maker.GenerateAll({5, 3});
        ASSERT_EQ(maker.Problems().size(), 1u);
        EXPECT_EQ(maker.Problems()[0], "Case 5: its parameter file DistInput/Input/layercase5.par is missing");
        EXPECT_FALSE(PathExists(f.project() + "/Base-Case5"));
        EXPECT_TRUE(PathExists(f.project() + "/Base-Case3/Scenario.qvp"));
        EXPECT_EQ(f.engineSaw.count(f.project() + "/Base-Case5"), 0u);
        EXPECT_EQ(CaseProblemsMessage(maker.Problems()),
                  "These case scenarios were not completed:\nCase 5: its parameter file "
                  "DistInput/Input/layercase5.par is missing");
    }
    {
        CaseFixture f; // the cultivar parameter file alone is missing
        // The layer file of case 3 is still there, so the message has to name the cultivar file.
        EXPECT_TRUE(DeleteOneFile(f.source() + "/DistInput/Input/cul1case3.par").ok);
        CaseScenarioMaker maker(f.source(), "Base", f.project(), f.Open(), f.Hooks());
        maker.GenerateAll({3});
        ASSERT_EQ(maker.Problems().size(), 1u);
        EXPECT_NE(maker.Problems()[0].find("cul1case3.par is missing"), std::string::npos);
        EXPECT_TRUE(f.engineSaw.empty());
    }
    {
        CaseFixture f; // a template marker the case's values do not name
        // The parameter file of case 3 names 1p1 and not 1p9, so TEMPCHEK cannot fill the marker
        // and exits with 1.
        ASSERT_TRUE(WriteFileAtomic(f.source() + "/DistInput/p2pcul1.tpl",
                                    "ptf @\n* parameter data\n1p1= @1p9@\n").ok);
        CaseScenarioMaker maker(f.source(), "Base", f.project(), f.Open(), f.Hooks());
        maker.GenerateAll({3});
        ASSERT_EQ(maker.Problems().size(), 1u);
        // rfind from position 0 giving 0 means "starts with"; the rest of the message is the
        // tool's own wording and is left open.
        EXPECT_EQ(maker.Problems()[0].rfind("Case 3: \"TEMPCHEK\" ended with exit code 1: TEMPCHEK: ", 0), 0u)
            << maker.Problems()[0];
        EXPECT_TRUE(f.imported.empty());
        EXPECT_FALSE(PathExists(f.project() + "/Base-Case3"));
    }
    {
        CaseFixture f; // TEMPCHEK's output of before cannot be removed: it would pass for the case's
        CaseScenarioHooks hooks = f.Hooks();
        // The layers' par2par run leaves the cultivar's TEMPCHEK output unremovable.
        hooks.runHidden = [run = hooks.runHidden](const ProcessSpec& spec) {
            const RunResult r = run(spec);
            // The layers' par2par run comes before the cultivar's TEMPCHEK, so the obstacle is in
            // place just before that step tries to clear its output.
            if (PathName(spec.program) == "par2par") {
                const std::string in = JoinPath(spec.workDir, "DistInput/p2pcul1.in");
                (void)RemoveIfPresent(in);
                // A folder with something in it takes the file's name, so removing it as a file
                // fails.
                EXPECT_TRUE(MakeDirectory(in + "/inside").ok);
            }
            return r;
        };
        CaseScenarioMaker maker(f.source(), "Base", f.project(), f.Open(), hooks);
        maker.GenerateAll({3});
        ASSERT_EQ(maker.Problems().size(), 1u);
        EXPECT_EQ(maker.Problems()[0].rfind("Case 3: TEMPCHEK was not run: the file it writes could not be removed "
                                            "first:\n",
                                            0),
                  0u)
            << maker.Problems()[0];
        EXPECT_NE(maker.Problems()[0].find("p2pcul1.in: is a folder"), std::string::npos) << maker.Problems()[0];
        EXPECT_TRUE(f.engineSaw.empty());
    }
    {
        CaseFixture f; // par2par ends 0 without writing: the copy's own values must not pass for the case's
        ::setenv("NIVOR_STANDIN_NO_OUTPUT", "par2par", 1);
        CaseScenarioMaker maker(f.source(), "Base", f.project(), f.Open(), f.Hooks());
        maker.GenerateAll({3});
        ::unsetenv("NIVOR_STANDIN_NO_OUTPUT");
        // The variable is cleared before this check, because a failing ASSERT_EQ returns from the
        // test and would leave it set for the tests that follow.
        ASSERT_EQ(maker.Problems().size(), 1u);
        EXPECT_EQ(maker.Problems()[0], "Case 3: par2par ended without writing nivor.dat");
        EXPECT_FALSE(PathExists(f.project() + "/Base-Case3"));
        EXPECT_TRUE(f.imported.empty());
        EXPECT_TRUE(f.engineSaw.empty());
        // With nothing made and nothing kept, the outcome message is just the list of problems.
        EXPECT_EQ(CaseOutcomeMessage({3}, maker),
                  "These case scenarios were not completed:\nCase 3: par2par ended without writing nivor.dat");
    }
    {
        CaseFixture f; // the same for the cultivar file of the case
        CaseScenarioHooks hooks = f.Hooks();
        hooks.runHidden = [run = hooks.runHidden](const ProcessSpec& spec) {
            // Only the cultivar run has "p2pcul" in its first argument. The layers' par2par still
            // writes "nivor.dat", so the case gets as far as the cultivar file before it fails.
            const bool cultivar = PathName(spec.program) == "par2par" && spec.args.at(0).find("p2pcul") != std::string::npos;
            if (cultivar)
                ::setenv("NIVOR_STANDIN_NO_OUTPUT", "par2par", 1);
            const RunResult r = run(spec);
            ::unsetenv("NIVOR_STANDIN_NO_OUTPUT");
            return r;
        };
        CaseScenarioMaker maker(f.source(), "Base", f.project(), f.Open(), hooks);
        maker.GenerateAll({3});
        ASSERT_EQ(maker.Problems().size(), 1u);
        EXPECT_EQ(maker.Problems()[0], "Case 3: par2par ended without writing mzcer040.cul");
        EXPECT_FALSE(PathExists(f.project() + "/Base-Case3"));
        EXPECT_TRUE(f.engineSaw.empty());
    }
    {
        CaseFixture f; // par2par refuses a broken input
        // "par2par.in" names this template, so the fault shows up in the layers' par2par run, well
        // before the engine.
        ASSERT_TRUE(WriteFileAtomic(f.source() + "/DistInput/qvdat.tpl", "no template\n").ok);
        CaseScenarioMaker maker(f.source(), "Base", f.project(), f.Open(), f.Hooks());
        maker.GenerateAll({3});
        ASSERT_EQ(maker.Problems().size(), 1u);
        EXPECT_NE(maker.Problems()[0].find("par2par"), std::string::npos) << maker.Problems()[0];
        EXPECT_TRUE(f.engineSaw.empty());
    }
    {
        CaseFixture f; // the engine runs but does not end normally: the scenario stays, marked not current
        // Makes the engine hook return exit code 2 and write no outputs.
        f.engineFails = true;
        CaseScenarioMaker maker(f.source(), "Base", f.project(), f.Open(), f.Hooks());
        maker.GenerateAll({3});
        ASSERT_EQ(maker.Problems().size(), 1u);
        // The engine is named as it is installed, not by its Windows file name.
        EXPECT_EQ(maker.Problems()[0], "Case 3: the engine did not end normally (\"DIRIRirudazu\" ended with exit code 2)");
        // Unlike a case that fails before the engine, this one keeps its folder. Both times and
        // the state in "Scenario.qvp" are 0, so it does not pass for a finished run.
        EXPECT_EQ(IsScenarioUpToDate(f.project() + "/Base-Case3"), 0);
        EXPECT_NE(f.Read("Base-Case3/Scenario.qvp").find("\r\n0\r\n0\r\n0   0\r\n"), std::string::npos);
    }
    // The engine exits 0 without saying it ended normally, or without its
    // outputs (the copy's, from the source scenario, do not count): the
    // case scenario is not current.
    const struct {
        // output is the engine's log, writes says whether it leaves its output files, and problem
        // is text the message must contain. Each row meets one of the two conditions for a normal
        // end and misses the other, so neither is enough alone.
        const char* output;
        bool writes;
        const char* problem;
    } zeroExits[] = {
        {"stopped: bad input\n", true, "exited 0, but its log does not say that it terminated normally"},
        {" NORMAL TERMINATION\n", false, "wrote no "},
    };
    for (const auto& z : zeroExits) {
        SCOPED_TRACE(z.output);
        CaseFixture f;
        // Planted in the source so that the case's copy can start out with files of the right
        // names; only files written by the case's own run may count.
        ASSERT_TRUE(WriteFileAtomic(f.source() + "/NIVOR.OUT", "the source's\n").ok);
        ASSERT_TRUE(WriteFileAtomic(f.source() + "/OVERVIEW.OUT", "the source's\n").ok);
        CaseScenarioHooks hooks = f.Hooks();
        // Replaces the fixture's engine hook, so engineSaw stays empty here. The reference to z is
        // good for this pass of the loop, which is as long as the maker lives.
        hooks.runShown = [&z](const ProcessSpec& spec) {
            if (z.writes)
                for (const char* name : {"COMP2EXP.OUT", "NIVOR.OUT", "OVERVIEW.OUT"})
                    WriteFileAtomic(JoinPath(spec.workDir, name), "the case's own\n");
            RunResult r;
            r.started = true;
            r.status.exited = true;
            r.status.code = 0;
            r.output = z.output;
            return r;
        };
        CaseScenarioMaker maker(f.source(), "Base", f.project(), f.Open(), hooks);
        maker.GenerateAll({3});
        ASSERT_EQ(maker.Problems().size(), 1u);
        EXPECT_EQ(maker.Problems()[0].rfind("Case 3: the engine did not end normally (\"DIRIRirudazu\" ", 0), 0u)
            << maker.Problems()[0];
        EXPECT_NE(maker.Problems()[0].find(z.problem), std::string::npos) << maker.Problems()[0];
        EXPECT_EQ(IsScenarioUpToDate(f.project() + "/Base-Case3"), 0);
    }
}

TEST(CaseScenarios, UpToDateIsTheLeadingNumberOfTheFifthLine)
{
    TempDir dir;
    // Each row pairs the file's text with the expected state; nullptr stands for no file. Four
    // lines, a word, or a number too large for an int all give 0, and the second number on the
    // fifth line has no effect: "0   1" is still 0.
    const char* cases[][2] = {
        {nullptr, "0"},
        {"a\r\nb\r\n1\r\n2\r\n", "0"},
        {"a\r\nb\r\n1\r\n2\r\n2   0\r\n", "2"},
        {"a\r\nb\r\n1\r\n2\r\n1   0\r\n", "1"},
        {"a\r\nb\r\n1\r\n2\r\n0   1\r\n", "0"},
        {"a\nb\n1\n2\nyes\n", "0"},
        {"a\nb\n1\n2\n99999999999\n", "0"},
    };
    for (const auto& c : cases) {
        // Clears the file of the row before; it also has to succeed on the first pass, when there
        // is none.
        EXPECT_TRUE(RemoveIfPresent(dir.path() + "/Scenario.qvp").ok);
        if (c[0]) {
            ASSERT_TRUE(WriteFileAtomic(dir.path() + "/Scenario.qvp", c[0]).ok);
        }
        EXPECT_EQ(std::to_string(IsScenarioUpToDate(dir.path())), c[1]) << (c[0] ? c[0] : "(missing)");
    }
}

TEST(CaseScenarios, ProgramsStartFromTheExecutableFolderInTheGivenFolder)
{
    CaseFixture f;
    ProcessSpec seen;
    CaseScenarioHooks hooks;
    hooks.executableDir = NIVOR_BIN_DIR;
    // Keeps the spec and starts nothing, so the test sees exactly what would have been run.
    hooks.runHidden = [&](const ProcessSpec& spec) {
        seen = spec;
        return RunResult{};
    };
    CaseScenarioMaker maker(f.source(), "Base", f.project(), f.Open(), hooks);
    // The backslashes become slashes below the executable folder. The arguments stay separate
    // strings, so the space in "a b.tpl" and the semicolon in "x;y" need no quoting.
    maker.RunInCmdAndWait("\\pest\\TEMPCHEK", {"a b.tpl", "x;y"}, 0, f.source() + "/DistInput");
    EXPECT_EQ(seen.program, std::string(NIVOR_BIN_DIR) + "/pest/TEMPCHEK");
    EXPECT_EQ(seen.args, (std::vector<std::string>{"a b.tpl", "x;y"}));
    EXPECT_EQ(seen.workDir, f.source() + "/DistInput");
}

// Each case is made through records of its own: what the import puts into
// them reaches the case's "qvzzzz.004", while the open scenario's records,
// unsaved edits and all, are neither written nor read back from disk.
TEST(CaseScenarios, TheOpenScenariosRecordsAreNeitherWrittenNorReloaded)
{
    CaseFixture f;
    std::strcpy(f.Open().masters.county, "Story"); // a Site Description OK not yet saved
    // A byte copy of the whole structure, so a change to any field shows and not just to county.
    const std::string before(reinterpret_cast<const char*>(&f.Open()), sizeof(ScenarioRecords));
    // Taken after the fixture is built, since its constructor installs the services. The wrapper
    // below calls the earlier import as well, so the fixture still records the folder.
    ScenarioServices services = CurrentScenarioServices();
    services.importFromLegacyFolder = [import = services.importFromLegacyFolder](const std::string& folder,
                                                                                 ScenarioRecords& records) {
        std::strcpy(records.masters.county, "Imported"); // the records the import is handed
        return import(folder, records);
    };
    SetScenarioServices(services);
    CaseScenarioMaker maker(f.source(), "Base", f.project(), f.Open(), f.Hooks());
    maker.GenerateAll({3});
    EXPECT_TRUE(maker.Problems().empty()) << CaseProblemsMessage(maker.Problems());

    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f.Open()), sizeof(ScenarioRecords)), before);
    CMasters made{};
    // Read from disk: "Imported" gets here only if the case's records are saved after the import
    // has changed them, while the open records still say "Story".
    ASSERT_TRUE(LoadStore(made, f.project() + "/Base-Case3").ok);
    EXPECT_STREQ(made.county, "Imported");
}
