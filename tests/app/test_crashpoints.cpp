// The workbench ended (kill -9, a power cut) at each rename of a step that
// changes several files: a discard (Exit -> No), New Scenario, Save As and a
// sheet's OK. Each step runs in a forked child that the rename seam ends
// just before rename k, for k = 1, 2, ... until the step completes; then the
// scenario is opened again the way its window opens it. After that open the
// scenario holds all of its saved files or all of its edited ones, nothing
// is lost or silently deleted, and what the open finished is said.

#include "app/scenariocopy.h"
#include "app/scenarionew.h"
#include "app/scenarioscan.h"
#include "app/workingbackup.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/filesteps.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/scenariorecords.h"
#include "shared/store.h"

#include "cutatstep.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

using namespace nivor;
namespace fs = std::filesystem;

namespace {

using Tree = std::map<std::string, std::string>;

// Every file below folder (relative path -> bytes).
Tree TreeOf(const std::string& folder, bool skipHidden = false)
{
    Tree tree;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), folder).string();
        if (skipHidden && rel[0] == '.') {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file())
            ReadFileBytes(it->path().string(), tree[rel]);
    }
    return tree;
}

bool HoldsBytes(const std::string& folder, const std::string& bytes)
{
    for (const auto& [name, b] : TreeOf(folder))
        if (b == bytes)
            return true;
    return false;
}

// What the scenario window does when it opens.
std::vector<std::string> OpenAgain(const std::string& projectDir, const std::string& name)
{
    std::vector<std::string> notes;
    RemoveCutScenarioCopies(projectDir, notes);
    const FileResult r = FinishInterruptedSteps(projectDir, name, notes);
    EXPECT_TRUE(r.ok) << r.error;
    return notes;
}


// The example scenario with a finished calibration (its "pest" folder is in
// the backup), in a project of the test's own.
class CrashPoints : public ::testing::Test {
protected:
    void Fresh()
    {
        fs::remove_all(m_dir.file("p"));
        ASSERT_TRUE(CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example", project).ok);
        m_dir.write("p/Loam Maize/pest/main.pst", "pcf\nsaved control\n");
        m_dir.write("p/Loam Maize/pest/main.rec", "OPTIMISATION RESULTS\n");
        m_dir.write("p/Loam Maize/old.cul", "saved cultivar\n");
    }
    // Edits as the sheets make them: images rewritten, a cultivar file
    // added and one removed, the calibration changed.
    void Edit()
    {
        for (const char* image : {"qvzzzz.000", "qvzzzz.002"}) {
            std::string bytes;
            ASSERT_TRUE(ReadFileBytes(JoinPath(scenario, image), bytes).ok);
            bytes[100] ^= 0x55;
            ASSERT_TRUE(WriteFileAtomic(JoinPath(scenario, image), bytes).ok);
        }
        m_dir.write("p/Loam Maize/new.cul", "edited cultivar\n");
        fs::remove(JoinPath(scenario, "old.cul"));
        m_dir.write("p/Loam Maize/pest/main.pst", "pcf\nedited control\n");
    }
    TempDir m_dir;
    const std::string project = m_dir.file("p");
    const std::string scenario = m_dir.file("p/Loam Maize");
};

} // namespace

// Exit -> No (and New Scenario -> No, Save As: the same restore) cut at each
// rename: the next open finishes the discard and says so; the scenario holds
// its saved files, and the edited ones wait in the backup until it goes.
TEST_F(CrashPoints, ADiscardCutAtAnyRenameIsFinishedAtTheNextOpen)
{
    for (const FileSystemKind& kind : kFileSystemKinds) {
        int cuts = 0;
        for (int k = 1;; ++k) {
            SCOPED_TRACE(std::string(kind.what) + ", cut before rename " + std::to_string(k));
            Fresh();
            ASSERT_TRUE(MakeScenarioBackup(project, "Loam Maize").ok);
            const Tree saved = TreeOf(scenario);
            Edit();
            const std::string edited = m_dir.read("p/Loam Maize/qvzzzz.000");
            const int code = RunCutAt(k, kind.faults, [&] {
                bool stale = false;
                return RestoreScenarioBackup(project, "Loam Maize", stale).ok;
            });
            ASSERT_TRUE(code == 0 || code == kCrashSeamExit) << code;
            // A backup cut mid-discard holds the only copies: it is not deleted.
            if (code == kCrashSeamExit) {
                EXPECT_FALSE(DeleteScenarioBackup(project, "Loam Maize").ok);
            }
            const std::string notes = Joined(OpenAgain(project, "Loam Maize"));
            EXPECT_EQ(TreeOf(scenario), saved);
            EXPECT_TRUE(HoldsBytes(BackupFolder(project, "Loam Maize"), edited));
            if (code == kCrashSeamExit) {
                EXPECT_NE(notes.find("The discard has been finished: the scenario holds its last saved files."),
                          std::string::npos)
                    << notes;
            } else {
                EXPECT_EQ(notes, "");
            }
            EXPECT_TRUE(DeleteScenarioBackup(project, "Loam Maize").ok);
            if (code == 0)
                break;
            ++cuts;
        }
        // Every entry the backup puts back is a rename or two.
        EXPECT_GE(cuts, 15) << kind.what;
    }
}

// New Scenario and Save As cut at each rename: the copy is in the project
// whole or not at all (a hidden unfinished copy is removed at the next open,
// which says so), and the scenario copied from is untouched.
TEST_F(CrashPoints, ANewScenarioOrSaveAsCutAtAnyRenameLeavesNoHalfCopy)
{
    const struct {
        const char* command;
        std::function<bool(const std::string& project, const std::string& source)> run;
    } commands[] = {
        {"New Scenario",
         [](const std::string& p, const std::string& s) {
             std::string dir, message;
             ScenarioRecords records;
             return CreateScenario(p, "Copy", s, true, dir, message, records);
         }},
        {"Save As",
         [](const std::string& p, const std::string& s) {
             std::string dir;
             ScenarioRecords records;
             return SaveScenarioAs(p, s, "Copy", "described", dir, records).ok;
         }},
    };
    for (const auto& command : commands) {
        Fresh();
        ASSERT_TRUE(command.run(project, scenario));
        Tree whole = TreeOf(JoinPath(project, "Copy"));
        whole.erase("Scenario.qvp"); // stamped with the time it was made
        for (int k = 1;; ++k) {
            SCOPED_TRACE(std::string(command.command) + ", cut before rename " + std::to_string(k));
            Fresh();
            const Tree source = TreeOf(scenario);
            const int code = RunCutAt(k, {}, [&] { return command.run(project, scenario); });
            ASSERT_TRUE(code == 0 || code == kCrashSeamExit) << code;
            const std::string notes = Joined(OpenAgain(project, "Loam Maize"));
            EXPECT_EQ(TreeOf(scenario), source);
            EXPECT_TRUE(FindFilesToList(project, ".scenariocopy.*", FindKind::Both).empty());
            const std::string copy = JoinPath(project, "Copy");
            if (PathExists(copy)) {
                Tree made = TreeOf(copy);
                made.erase("Scenario.qvp");
                EXPECT_EQ(made, whole);
                ScenarioRecords records;
                EXPECT_EQ(LoadRecordsOfCopy(copy, records), "");
            } else {
                EXPECT_NE(notes.find("An unfinished copy of the scenario \"Copy\""), std::string::npos) << notes;
                for (const ScenarioListEntry& e : ScanScenarioFolders(project).entries)
                    EXPECT_EQ(e.info.name, "Loam Maize");
            }
            if (code == 0)
                break;
        }
    }
}

// A sheet's OK saves its images as a group; cut at each rename, the next open
// finishes the group (every new image was on disk before the first rename)
// and removes the leftover temporaries, saying so: the images are all the
// saved ones or all the edited ones, never a mixture.
TEST_F(CrashPoints, ASheetsSaveCutAtAnyRenameIsFinishedAtTheNextOpen)
{
    for (const FileSystemKind& kind : kFileSystemKinds) {
        for (int k = 1;; ++k) {
            SCOPED_TRACE(std::string(kind.what) + ", cut before rename " + std::to_string(k));
            Fresh();
            ScenarioRecords records;
            ASSERT_EQ(LoadRecordsOfCopy(scenario, records), "");
            const Tree saved = TreeOf(scenario, true);
            const int code = RunCutAt(k, kind.faults, [&] {
                // Edits of the three images a sheet saves together.
                records.masterp.soilpp[0][1] += 1.0f;
                records.masterm.alpha[0] += 1.0f;
                records.masteri.initialWaterContent[0] += 0.01f;
                return SaveStores(scenario, records.masterp, records.masteri, records.masterm).ok;
            });
            ASSERT_TRUE(code == 0 || code == kCrashSeamExit) << code;
            const std::string notes = Joined(OpenAgain(project, "Loam Maize"));
            const Tree after = TreeOf(scenario, true);
            int changed = 0;
            for (const char* image : {"qvzzzz.000", "qvzzzz.001", "qvzzzz.002"})
                changed += after.at(image) != saved.at(image);
            EXPECT_TRUE(changed == 0 || changed == 3) << changed;
            for (const auto& [name, bytes] : after)
                EXPECT_FALSE(IsWriteTemporaryName(name)) << name;
            if (code == kCrashSeamExit) {
                EXPECT_NE(notes, "");
            }
            if (code == 0)
                break;
        }
    }
}
