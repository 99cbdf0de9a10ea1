// The workbench ended (kill -9, a power cut) at each rename of a step that
// changes several files: a discard (Exit -> No), New Scenario, Save As and a
// sheet's OK. Each step runs in a forked child that the rename seam ends
// just before rename k, for k = 1, 2, ... until the step completes; then the
// scenario is opened again the way its window opens it. After that open the
// scenario holds all of its saved files or all of its edited ones, nothing
// is lost or silently deleted, and what the open finished is said.

#include "app/projectops.h"
#include "app/scenariocopy.h"
#include "app/scenariofile.h"
#include "app/scenariosave.h"
#include "app/scenarionew.h"
#include "app/scenarioscan.h"
#include "app/workingbackup.h"
#include "shared/runaside.h"
#include "shared/cmasters.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/cmasteri.h"
#include "shared/fileio.h"
#include "shared/filesteps.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/runfolder.h"
#include "shared/scenarionames.h"
#include "shared/scenariorecords.h"
#include "shared/store.h"

#include "cutatstep.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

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

// The bytes a file held when last saved still exist where the user is told
// of them: in the scenario, or in a folder an open kept aside and named.
bool SavedBytesSurvive(const std::string& project, const std::string& name, const std::string& file,
                       const std::string& bytes, const std::string& notes)
{
    std::string now;
    if (ReadFileBytes(JoinPath(JoinPath(project, name), file), now).ok && now == bytes)
        return true;
    for (const std::string& kept : KeptAsideFolders(project, name))
        if (notes.find(kept) != std::string::npos && ReadFileBytes(JoinPath(kept, file), now).ok && now == bytes)
            return true;
    return false;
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
// its saved files, and the edited ones wait in the backup until the open
// removes it, naming it.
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
            const std::string b = BackupFolder(project, "Loam Maize");
            EXPECT_TRUE(HoldsBytes(b, edited) || HoldsBytes(scenario, edited));
            // A backup cut mid-discard holds the only copies: it is not deleted.
            if (code == kCrashSeamExit) {
                EXPECT_FALSE(DeleteScenarioBackup(project, "Loam Maize").ok);
            }
            const std::string notes = Joined(OpenAgain(project, "Loam Maize"));
            EXPECT_EQ(TreeOf(scenario), saved);
            if (code == kCrashSeamExit) {
                EXPECT_NE(notes.find("The discard has been finished: the scenario holds its last saved files."),
                          std::string::npos)
                    << notes;
            }
            EXPECT_NE(notes.find("What an earlier session left of a working backup of the scenario \"Loam Maize\" "
                                 "was removed: " + b + "."),
                      std::string::npos)
                << notes;
            EXPECT_FALSE(EntryPresent(b));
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

// Save Project As cut at each step: the target is absent or the whole
// project, whether it was made or chosen empty; the next Save Project As in
// that place removes the hidden copy the cut left, says so, and is whole.
TEST_F(CrashPoints, ASaveProjectAsCutAtAnyStepLeavesNoHalfProject)
{
    const auto saveAs = [this](const std::string& name, std::string& message) {
        ProjectPaths paths;
        return SaveProjectAs(project, ProjectScenarioDirs(project), m_dir.file("to"), name, "copied", paths, message);
    };
    const auto hiddenCopies = [this] { return FindFilesToList(m_dir.file("to"), ".projectcopy.*", FindKind::Both); };
    for (const bool chosenEmpty : {false, true}) {
        Fresh();
        fs::remove_all(m_dir.file("to"));
        fs::create_directories(m_dir.file("to"));
        std::string message;
        ASSERT_TRUE(saveAs("Copy", message)) << message;
        const Tree whole = TreeOf(m_dir.file("to/Copy"));
        ASSERT_TRUE(whole.count("Loam Maize/qvzzzz.000") && whole.count("Project.qvp"));
        int cuts = 0;
        for (int k = 1;; ++k) {
            SCOPED_TRACE(std::string(chosenEmpty ? "into an empty folder" : "a new folder") + ", cut before step " +
                         std::to_string(k));
            fs::remove_all(m_dir.file("to"));
            fs::create_directories(m_dir.file(chosenEmpty ? "to/Copy" : "to"));
            const int code = RunCutAt(k, {}, [&] {
                std::string m;
                return saveAs("Copy", m);
            });
            ASSERT_TRUE(code == 0 || code == kCrashSeamExit) << code;
            const std::string copy = m_dir.file("to/Copy");
            const bool made = PathExists(copy) && !fs::is_empty(copy);
            if (made) {
                EXPECT_EQ(TreeOf(copy), whole);
            }
            const std::string again = made ? "Again" : "Copy";
            const bool leftHidden = !hiddenCopies().empty();
            ASSERT_TRUE(saveAs(again, message)) << message;
            EXPECT_TRUE(hiddenCopies().empty());
            EXPECT_EQ(TreeOf(m_dir.file("to/" + again)), whole);
            if (leftHidden) {
                EXPECT_NE(message.find("/to/.projectcopy."), std::string::npos) << message;
            }
            if (code == 0)
                break;
            ++cuts;
        }
        // Every file of the project is a step of its own.
        EXPECT_GT(cuts, static_cast<int>(whole.size())) << chosenEmpty;
    }
}

// A sheet's OK saves its images as a group; cut at each rename, the next open
// finishes the group (every new image was on disk before the first rename)
// and removes the leftover temporaries, saying so: the images are all the
// saved ones or all the edited ones, never a mixture. The window made its
// backup at the open and remakes it after the next one: a group finished
// there is an edit never saved, so the saved images are kept aside and
// named, never deleted with the old backup.
TEST_F(CrashPoints, ASheetsSaveCutAtAnyRenameIsFinishedAtTheNextOpen)
{
    for (const FileSystemKind& kind : kFileSystemKinds) {
        for (int k = 1;; ++k) {
            SCOPED_TRACE(std::string(kind.what) + ", cut before rename " + std::to_string(k));
            Fresh();
            ScenarioRecords records;
            ASSERT_EQ(LoadRecordsOfCopy(scenario, records), "");
            ASSERT_TRUE(MakeScenarioBackup(project, "Loam Maize").ok);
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
            ASSERT_TRUE(MakeScenarioBackup(project, "Loam Maize").ok);
            for (const char* image : {"qvzzzz.000", "qvzzzz.001", "qvzzzz.002"})
                EXPECT_TRUE(SavedBytesSurvive(project, "Loam Maize", image, saved.at(image), notes)) << image << notes;
            if (code == 0)
                break;
        }
    }
}

namespace {

// The three files a Save writes, from the scenario as it is, each changed.
struct SaveTexts {
    CMasters settings{};
    std::string scenarioFile, ipnames;
};
SaveTexts EditedSaveTexts(const std::string& scenario)
{
    ScenarioRecords records;
    EXPECT_EQ(LoadRecordsOfCopy(scenario, records), "");
    SaveTexts t;
    t.settings = records.masters;
    t.settings.scenarioDescription[0] ^= 0x20;
    ScenarioFileData d;
    ReadScenarioFile(scenario, d);
    d.description += " saved";
    t.scenarioFile = ScenarioFileText(d);
    ReadFileBytes(JoinPath(scenario, "ipnames.dat"), t.ipnames);
    t.ipnames += "= saved\r\n";
    return t;
}

const char* const kSaveGroup[] = {"qvzzzz.004", "Scenario.qvp", "ipnames.dat"};

// The entries of a folder below the project that a step left in it.
std::vector<std::string> HiddenLeftovers(const std::string& project)
{
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(project))
        if (e.path().filename().string()[0] == '.')
            found.push_back(e.path().filename().string());
    return found;
}

} // namespace

// Save (its three files as one group, then the backup remade) cut at each
// step, then the scenario opened again and its backup remade as the window
// does: the three files are all of the Save or all as before, never a mix;
// when the Save did not land, the files saved before the session's edits
// are kept aside and named; a folder kept aside holds a whole backup; and
// what a cut removal left of the old backup is cleared.
TEST_F(CrashPoints, ASaveCutAtAnyStepChangesItsFilesTogetherAndKeepsTheLastSavedOnes)
{
    for (const FileSystemKind& kind : kFileSystemKinds) {
        for (int k = 1;; ++k) {
            SCOPED_TRACE(std::string(kind.what) + ", cut before step " + std::to_string(k));
            Fresh();
            ASSERT_TRUE(MakeScenarioBackup(project, "Loam Maize").ok);
            const Tree opened = TreeOf(scenario, true);
            const Tree backup = TreeOf(BackupFolder(project, "Loam Maize"), true);
            // An edit a sheet saved since the open.
            ScenarioRecords records;
            ASSERT_EQ(LoadRecordsOfCopy(scenario, records), "");
            records.masterp.soilpp[0][1] += 1.0f;
            ASSERT_TRUE(SaveStores(scenario, records.masterp).ok);
            const Tree edited = TreeOf(scenario, true);
            const SaveTexts texts = EditedSaveTexts(scenario);
            const int code = RunCutAt(k, kind.faults, [&] {
                return SaveScenarioFiles(scenario, texts.settings, texts.scenarioFile, texts.ipnames).store.ok &&
                       MakeScenarioBackup(project, "Loam Maize").ok;
            });
            ASSERT_TRUE(code == 0 || code == kCrashSeamExit) << code;
            const std::string notes = Joined(OpenAgain(project, "Loam Maize"));
            ASSERT_TRUE(MakeScenarioBackup(project, "Loam Maize").ok);
            const Tree after = TreeOf(scenario, true);
            int changed = 0;
            for (const char* file : kSaveGroup)
                changed += after.at(file) != edited.at(file);
            EXPECT_TRUE(changed == 0 || changed == 3) << changed;
            if (changed == 0) {
                EXPECT_TRUE(SavedBytesSurvive(project, "Loam Maize", "qvzzzz.000", opened.at("qvzzzz.000"), notes))
                    << notes;
            }
            for (const std::string& kept : KeptAsideFolders(project, "Loam Maize")) {
                EXPECT_NE(notes.find(kept), std::string::npos) << notes;
                EXPECT_EQ(TreeOf(kept, true), backup);
            }
            for (const std::string& entry : HiddenLeftovers(project))
                EXPECT_NE(entry.find(".saved."), std::string::npos) << entry;
            if (code == 0)
                break;
        }
    }
}

// The backup's making cut at each step (the copy of each file, its rename
// into place): no "~" folder is left that is not a whole backup, the
// hidden one is neither listed nor copied with the project, and the next
// open removes it and says so; the backup is made again and puts an edit
// back. An earlier version's cut (a "~" folder holding only its mark's
// temporary) goes the same way; a folder of the making name that is not
// the workbench's stays.
TEST_F(CrashPoints, ABackupsMakingCutAtAnyStepIsMadeAgainAtTheNextOpen)
{
    const std::string b = BackupFolder(project, "Loam Maize");
    for (const FileSystemKind& kind : kFileSystemKinds) {
        int cuts = 0;
        for (int k = 1;; ++k) {
            SCOPED_TRACE(std::string(kind.what) + ", cut before step " + std::to_string(k));
            Fresh();
            const Tree saved = TreeOf(scenario);
            const int code = RunCutAt(k, kind.faults, [&] { return MakeScenarioBackup(project, "Loam Maize").ok; });
            ASSERT_TRUE(code == 0 || code == kCrashSeamExit) << code;
            if (code == 0)
                break;
            ++cuts;
            EXPECT_FALSE(EntryPresent(b));
            const std::vector<std::string> left = HiddenLeftovers(project);
            ASSERT_EQ(left.size(), 1u);
            EXPECT_TRUE(IsHiddenBackupName(left[0])) << left[0];
            for (const ScenarioListEntry& e : ScanScenarioFolders(project).entries)
                EXPECT_EQ(e.info.name, "Loam Maize");
            ProjectPaths paths;
            std::string message;
            fs::remove_all(m_dir.file("Copy"));
            ASSERT_TRUE(SaveProjectAs(project, ProjectScenarioDirs(project), m_dir.path(), "Copy", "copied", paths,
                                      message))
                << message;
            EXPECT_TRUE(HiddenLeftovers(m_dir.file("Copy")).empty());

            const std::string notes = Joined(OpenAgain(project, "Loam Maize"));
            const std::string removed = "that the workbench was making when it stopped was removed: ";
            EXPECT_NE(notes.find(removed + JoinPath(project, left[0])), std::string::npos) << notes;
            EXPECT_TRUE(HiddenLeftovers(project).empty());
            ASSERT_TRUE(MakeScenarioBackup(project, "Loam Maize").ok);
            Edit();
            EXPECT_FALSE(ScenarioMatchesBackup(project, "Loam Maize"));
            bool stale = false;
            ASSERT_TRUE(RestoreScenarioBackup(project, "Loam Maize", stale).ok);
            EXPECT_EQ(TreeOf(scenario), saved);
        }
        // A step for each file copied.
        EXPECT_GT(cuts, 10) << kind.what;
    }

    Fresh();
    m_dir.write("p/~Loam Maize/.working-backup.tmpAb12Cd", "NIVOR2 work");
    const std::string strange = m_dir.write("p/.~Loam Maize.making.Zz99Yy/notes.txt", "the user's\n");
    // Delete Scenario would take the cut one along, not the other.
    EXPECT_EQ(ScenarioSatellites(project, "Loam Maize"), std::vector<std::string>{b});
    const std::string notes = Joined(OpenAgain(project, "Loam Maize"));
    EXPECT_NE(notes.find("was making when it stopped was removed: " + b + "."), std::string::npos) << notes;
    EXPECT_NE(notes.find(PathFolder(strange) + " has the name of a working backup"), std::string::npos) << notes;
    EXPECT_EQ(m_dir.read("p/.~Loam Maize.making.Zz99Yy/notes.txt"), "the user's\n");
    ASSERT_TRUE(MakeScenarioBackup(project, "Loam Maize").ok);
    EXPECT_TRUE(ScenarioMatchesBackup(project, "Loam Maize"));
}

// The backup's removal cut after any number of its entries went (in the
// order a tree removal takes them): by the removal name, or in place with
// its mark gone first where no removal name could be made. The next open
// reads it as a backup cut short, which is made again: nothing is kept
// aside, nothing is said of unsaved changes, and the leftover goes, named
// unless it was empty. So does a link in the backup's place, whose target
// stays.
TEST_F(CrashPoints, ABackupRemovalCutAfterAnyEntryIsMadeAgainAndNamed)
{
    Fresh();
    ASSERT_TRUE(MakeScenarioBackup(project, "Loam Maize").ok);
    const std::string b = BackupFolder(project, "Loam Maize");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(b))
        ++entries;
    for (const bool renamed : {true, false}) {
        for (std::size_t gone = 0; gone <= entries; ++gone) {
            SCOPED_TRACE(std::string(renamed ? "renamed" : "in place") + ", " + std::to_string(gone) + " entries gone");
            Fresh();
            ASSERT_TRUE(MakeScenarioBackup(project, "Loam Maize").ok);
            const Tree saved = TreeOf(scenario);
            std::string left = b;
            if (renamed) {
                left = JoinPath(project, ".~Loam Maize.removing.Ab12Cd");
                fs::rename(b, left);
            } else {
                fs::remove(JoinPath(b, kMoveJournalSpace));
            }
            // Removed in place, the backup's mark goes last.
            std::vector<fs::path> order;
            for (const auto& e : fs::directory_iterator(left))
                order.push_back(e.path());
            if (!renamed)
                std::stable_partition(order.begin(), order.end(),
                                      [](const fs::path& e) { return e.filename() != ".working-backup"; });
            for (std::size_t j = 0; j < gone && j < order.size(); ++j)
                fs::remove_all(order[j]);
            const bool empty = fs::is_empty(left);
            const std::string notes = Joined(OpenAgain(project, "Loam Maize"));
            EXPECT_EQ(notes, empty ? "" : "What an earlier session left of a working backup of the scenario \"Loam "
                                          "Maize\" was removed: " + left + ".\n");
            EXPECT_TRUE(KeptAsideFolders(project, "Loam Maize").empty());
            EXPECT_FALSE(renamed && PathExists(left));
            ASSERT_TRUE(MakeScenarioBackup(project, "Loam Maize").ok);
            EXPECT_EQ(TreeOf(scenario), saved);
            EXPECT_TRUE(HiddenLeftovers(project).empty());
        }
    }
    // The removal itself, cut at its rename or let run.
    for (int k = 1; k <= 2; ++k) {
        Fresh();
        ASSERT_TRUE(MakeScenarioBackup(project, "Loam Maize").ok);
        const int code = RunCutAt(k, {}, [&] { return DeleteScenarioBackup(project, "Loam Maize").ok; });
        EXPECT_EQ(code, k == 1 ? kCrashSeamExit : 0);
        const std::string notes = Joined(OpenAgain(project, "Loam Maize"));
        if (k == 1) {
            EXPECT_NE(notes.find("was removed: " + b + "."), std::string::npos) << notes;
        } else {
            EXPECT_EQ(notes, "");
        }
        EXPECT_TRUE(HiddenLeftovers(project).empty());
        EXPECT_FALSE(EntryPresent(b));
    }
    Fresh();
    const std::string outside = m_dir.write("elsewhere/qvzzzz.000", "not the scenario's\n");
    fs::create_directory_symlink(m_dir.file("elsewhere"), b);
    const std::string notes = Joined(OpenAgain(project, "Loam Maize"));
    EXPECT_NE(notes.find("the link " + b + " was removed, and what it pointed to was not touched."), std::string::npos)
        << notes;
    EXPECT_FALSE(EntryPresent(b));
    EXPECT_EQ(m_dir.read("elsewhere/qvzzzz.000"), "not the scenario's\n");
}

// A folder an open kept aside is named at that open, as a hidden folder
// and how to see it; later opens leave it to the window to ask about once:
// kept by choice, it is asked about no more and stays; it goes with its
// scenario at Delete Scenario (a scenario of a name differing in case
// keeps its own). One the user chose not to keep is removed.
TEST_F(CrashPoints, AFolderKeptAsideIsNamedOnceAskedAboutOnceAndGoesWithItsScenario)
{
    Fresh();
    ASSERT_TRUE(MakeScenarioBackup(project, "Loam Maize").ok);
    ASSERT_TRUE(KeptAsideToAsk(project, "Loam Maize").empty());
    Edit();
    const std::string first = Joined(OpenAgain(project, "Loam Maize"));
    const std::vector<std::string> kept = KeptAsideFolders(project, "Loam Maize");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(first.find("holds changes that may not have been saved"), std::string::npos) << first;
    EXPECT_NE(first.find(kept[0] + " (a hidden folder of the project, its name beginning with \".\": a file chooser "
                                   "shows it once it shows hidden files, with Ctrl+H"),
              std::string::npos)
        << first;
    EXPECT_EQ(KeptAsideToAsk(project, "Loam Maize"), kept);
    const std::string question = KeptAsideQuestion("Loam Maize", kept[0]);
    EXPECT_NE(question.find("are kept in " + kept[0] + " (a hidden folder"), std::string::npos) << question;
    EXPECT_NE(question.find("Keep them? Keep It keeps the folder, and this is not asked again"), std::string::npos);
    ASSERT_TRUE(AnswerKeptAside(project, "Loam Maize", kept[0], true).ok);
    for (int open = 0; open < 2; ++open) {
        ASSERT_TRUE(MakeScenarioBackup(project, "Loam Maize").ok);
        const std::string again = Joined(OpenAgain(project, "Loam Maize"));
        EXPECT_EQ(again.find(kept[0]), std::string::npos) << again;
        EXPECT_TRUE(KeptAsideToAsk(project, "Loam Maize").empty());
        EXPECT_EQ(KeptAsideFolders(project, "Loam Maize"), kept);
    }
    // Kept aside again later, and answered No: that one goes, the first stays.
    ASSERT_TRUE(MakeScenarioBackup(project, "Loam Maize").ok);
    ASSERT_TRUE(WriteFileAtomic(JoinPath(scenario, "qvzzzz.000"), "edited once more").ok);
    (void)OpenAgain(project, "Loam Maize");
    const std::vector<std::string> second = KeptAsideToAsk(project, "Loam Maize");
    ASSERT_EQ(second.size(), 1u);
    ASSERT_TRUE(AnswerKeptAside(project, "Loam Maize", second[0], false).ok);
    EXPECT_FALSE(PathExists(second[0]));
    EXPECT_EQ(KeptAsideFolders(project, "Loam Maize"), kept);
    // Nothing but a folder kept aside for the scenario is removed so: not
    // a folder of the user's, nor the working backup.
    const std::string users = m_dir.write("p/mine/notes.txt", "the user's");
    EXPECT_FALSE(AnswerKeptAside(project, "Loam Maize", JoinPath(project, "mine"), false).ok);
    EXPECT_TRUE(PathExists(users));
    ASSERT_TRUE(MakeScenarioBackup(project, "Loam Maize").ok);
    EXPECT_FALSE(AnswerKeptAside(project, "Loam Maize", BackupFolder(project, "Loam Maize"), false).ok);
    EXPECT_TRUE(IsWorkbenchBackup(BackupFolder(project, "Loam Maize")));
    const std::string other = m_dir.write("p/.~loam maize.saved.Zz99Yy/qvzzzz.000", "another scenario's");
    ASSERT_TRUE(DeleteScenario(project, "Loam Maize", false).ok);
    EXPECT_FALSE(PathExists(scenario));
    EXPECT_FALSE(PathExists(kept[0]));
    EXPECT_FALSE(PathExists(BackupFolder(project, "Loam Maize")));
    EXPECT_TRUE(PathExists(other));
}

// Delete Scenario takes the folders its runs left with it (named in its
// question): a publish a crash cut after its journal never reaches a
// scenario made again under the name. A folder of such a name that no run
// of the workbench marked is the user's, and stays.
TEST_F(CrashPoints, DeleteScenarioTakesTheFoldersItsRunsLeftWithIt)
{
    Fresh();
    const std::string user = m_dir.write("p/.~Loam Maize.run.Ab12Cd/notes.txt", "the user's notes\n");
    std::string left;
    for (int k = 1; k < 100 && left.empty(); ++k) {
        ASSERT_EQ(RunCutAt(k, {}, [&] {
                      RunFolder run;
                      if (!run.Make(scenario).ok)
                          return false;
                      if (!WriteFileAtomic(JoinPath(run.Path(), "NIVOR.OUT"), "the deleted one's summary\n").ok)
                          return false;
                      return run.Publish().ok;
                  }),
                  kCrashSeamExit);
        for (const std::string& folder : RunFoldersLeftBeside(scenario))
            if (PathExists(JoinPath(folder, ".~run/publish")))
                left = folder;
        std::vector<std::string> notes;
        if (left.empty()) {
            ASSERT_TRUE(FinishLeftRunFolders(scenario, notes).ok) << Joined(notes);
        }
    }
    ASSERT_FALSE(left.empty());
    const std::vector<std::string> beside = ScenarioSatellites(project, "Loam Maize");
    EXPECT_EQ(std::count(beside.begin(), beside.end(), left), 1);
    EXPECT_EQ(std::count(beside.begin(), beside.end(), PathFolder(user)), 0);
    ASSERT_TRUE(DeleteScenario(project, "Loam Maize", false).ok);
    EXPECT_FALSE(PathExists(left));
    EXPECT_EQ(m_dir.read("p/.~Loam Maize.run.Ab12Cd/notes.txt"), "the user's notes\n");

    ASSERT_TRUE(CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example/Loam Maize", scenario).ok);
    const Tree fresh = TreeOf(scenario, true);
    const std::string notes = Joined(OpenAgain(project, "Loam Maize"));
    EXPECT_EQ(notes.find("publish"), std::string::npos) << notes;
    EXPECT_EQ(TreeOf(scenario, true), fresh);
}

// The folder a run's put-back moved the user's files into is named where
// it is made (the put-back's own words), not again at every open; it goes
// with its scenario at Delete Scenario (one of a name differing in case is
// another scenario's).
TEST_F(CrashPoints, AFolderOfFilesThatAppearedDuringARunIsNamedOnceAndGoesWithItsScenario)
{
    Fresh();
    const std::string added = m_dir.file("p/.~Loam Maize.added.Ab12Cd");
    m_dir.write("p/.~Loam Maize.added.Ab12Cd/notes.txt", "the user's notes\n");
    const std::string other = m_dir.write("p/.~loam maize.added.Zz99Yy/notes.txt", "another scenario's");
    for (int open = 0; open < 2; ++open) {
        const std::string notes = Joined(OpenAgain(project, "Loam Maize"));
        EXPECT_EQ(notes.find(".added."), std::string::npos) << notes;
        EXPECT_EQ(m_dir.read("p/.~Loam Maize.added.Ab12Cd/notes.txt"), "the user's notes\n");
    }
    ASSERT_TRUE(DeleteScenario(project, "Loam Maize", false).ok);
    EXPECT_FALSE(PathExists(added));
    EXPECT_TRUE(PathExists(other));
}

// Names that leave no room for ".~<name>.saved.XXXXXX" or the backup's
// removal name (241 to 254 bytes, which 81 CJK or 121 Cyrillic letters
// reach): the open keeps the last saved files aside all the same, under a
// shorter name it tells, finds again and deletes with the scenario, and
// the backup goes by its removal name.
TEST_F(CrashPoints, ALongNamesSavedFilesAreKeptAsideNamedAndDeletedWithIt)
{
    std::string cyrillic, cjk;
    for (int k = 0; k < 122; ++k)
        cyrillic += "\xD0\xB4"; // д
    for (int k = 0; k < 81; ++k)
        cjk += "\xE9\xBA\xA6"; // 麦
    const std::string names[] = {std::string(240, 'a'), cyrillic + "x", cjk, std::string(254, 'b')};
    for (const std::string& name : names) {
        SCOPED_TRACE(std::to_string(name.size()) + " bytes");
        Fresh();
        const std::string folder = JoinPath(project, name);
        fs::rename(scenario, folder);
        ASSERT_TRUE(MakeScenarioBackup(project, name).ok);
        const std::string saved = m_dir.read("p/" + name + "/qvzzzz.000");
        ASSERT_TRUE(WriteFileAtomic(JoinPath(folder, "qvzzzz.000"), "edited").ok);

        const std::string notes = Joined(OpenAgain(project, name));
        const std::vector<std::string> kept = KeptAsideFolders(project, name);
        ASSERT_EQ(kept.size(), 1u) << notes;
        EXPECT_LE(PathName(kept[0]).size(), 255u);
        EXPECT_NE(notes.find("are in " + kept[0]), std::string::npos) << notes;
        EXPECT_TRUE(SavedBytesSurvive(project, name, "qvzzzz.000", saved, notes));
        EXPECT_FALSE(PathExists(BackupFolder(project, name)));

        // No name a scenario can have spells the shortened stem (its
        // beginning, a dot and the hash) and so takes over its folders.
        const std::string keptName = PathName(kept[0]);
        const std::string spelled = keptName.substr(2, keptName.size() - 2 - std::string(".saved.Ab12Cd").size());
        if (spelled != name) {
            EXPECT_TRUE(IsReservedScenarioName(spelled) || KeptAsideFolders(project, spelled).empty()) << spelled;
        }
        ASSERT_TRUE(MakeScenarioBackup(project, name).ok);
        ASSERT_TRUE(DeleteScenarioBackup(project, name).ok);
        EXPECT_EQ(HiddenLeftovers(project), std::vector<std::string>{PathName(kept[0])});
        ASSERT_TRUE(DeleteScenario(project, name, false).ok);
        EXPECT_TRUE(HiddenLeftovers(project).empty());
    }
}

// The last saved files that cannot be kept aside (the rename fails, as on
// a file system that refuses it) stay under the backup's name, byte for
// byte, and the open says where and that no backup may be made over them;
// the next open that can keeps them aside.
TEST_F(CrashPoints, SavedFilesThatCannotBeKeptAsideStayInTheBackupAndAreNamed)
{
    Fresh();
    ASSERT_TRUE(MakeScenarioBackup(project, "Loam Maize").ok);
    const std::string b = BackupFolder(project, "Loam Maize");
    const Tree backup = TreeOf(b);
    Edit();
    RenameFaults faults;
    for (int k = 1; k <= 32; ++k)
        faults.failRenames.push_back(k);
    SetRenameFaultsForTests(faults);
    std::vector<std::string> notes;
    bool left = false;
    const FileResult r = FinishInterruptedSteps(project, "Loam Maize", notes, &left);
    SetRenameFaultsForTests({});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(left);
    EXPECT_NE(r.error.find("could not be kept aside:\n" + b + ": cannot move to "), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("They stay in " + b + "."), std::string::npos) << r.error;
    EXPECT_EQ(TreeOf(b), backup);
    EXPECT_TRUE(KeptAsideFolders(project, "Loam Maize").empty());

    const std::string again = Joined(OpenAgain(project, "Loam Maize"));
    const std::vector<std::string> kept = KeptAsideFolders(project, "Loam Maize");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(TreeOf(kept[0]), backup);
    EXPECT_NE(again.find("are in " + kept[0]), std::string::npos) << again;
}

// A copy of a scenario (cp -a) carries a record of a step that the open
// cannot finish there, and every open finds a backup left beside it: the
// saved files are kept aside once, not once more at each open; a backup
// that holds other files (a save since) is kept as well.
TEST_F(CrashPoints, SavedFilesBesideAStepThatCannotBeFinishedAreKeptAsideOnce)
{
    Fresh();
    m_dir.write("p/Loam Maize/.nivor-step.Ab12Cd", "not a record of the workbench's\n");
    std::vector<std::string> first;
    for (int open = 0; open < 3; ++open) {
        ASSERT_TRUE(MakeScenarioBackup(project, "Loam Maize").ok);
        std::vector<std::string> notes;
        const FileResult r = FinishInterruptedSteps(project, "Loam Maize", notes);
        EXPECT_FALSE(r.ok);
        const std::vector<std::string> kept = KeptAsideFolders(project, "Loam Maize");
        ASSERT_EQ(kept.size(), 1u) << "open " << open;
        EXPECT_NE(r.error.find("are in " + kept[0]), std::string::npos) << r.error;
        if (open == 0)
            first = kept;
        EXPECT_EQ(kept, first);
    }
    ASSERT_TRUE(WriteFileAtomic(JoinPath(scenario, "qvzzzz.000"), "saved since").ok);
    ASSERT_TRUE(MakeScenarioBackup(project, "Loam Maize").ok);
    std::vector<std::string> notes;
    EXPECT_FALSE(FinishInterruptedSteps(project, "Loam Maize", notes).ok);
    EXPECT_EQ(KeptAsideFolders(project, "Loam Maize").size(), 2u);
}

// Runs of parameter sets or a calibration ended by a crash at any step of
// setting the inputs aside, of the runs or of putting them back: the next
// open puts the originals back (or finds nothing to), says so when it put
// them back, and leaves no folder of inputs behind.
TEST_F(CrashPoints, ModelInputsLeftAsideByACrashAreBackAfterTheNextOpen)
{
    for (int k = 1;; ++k) {
        SCOPED_TRACE("cut before step " + std::to_string(k));
        Fresh();
        const Tree saved = TreeOf(scenario);
        const int code = RunCutAt(k, {}, [&] {
            RunAside inputs;
            if (!inputs.SetAside(scenario).ok)
                return false;
            // What the runs write into the scenario's own inputs, and
            // inputs of their own.
            for (const char* file : {"plgen.dat", "old.cul", "added.cul", "Added.DAT"})
                if (!WriteFileAtomic(JoinPath(scenario, file), "written by a run\n").ok)
                    return false;
            CountStepForTests(); // the runs
            return inputs.PutBack().ok;
        });
        ASSERT_TRUE(code == 0 || code == kCrashSeamExit) << code;
        std::vector<std::string> notes;
        ASSERT_TRUE(RunAside::PutBackLeftAside(scenario, scenario, notes).ok);
        EXPECT_EQ(TreeOf(scenario), saved);
        EXPECT_TRUE(FindFilesToList(scenario, "inputs-aside.*", FindKind::Both).empty());
        // Said when it put them back, moved the inputs the runs added (no
        // run's outputs) beside the scenario after a put-back was made, or
        // removed what a cut left of the set-aside's making or removal.
        if (!notes.empty()) {
            const std::string all = Joined(notes);
            EXPECT_TRUE(all.find("were put back") != std::string::npos || all.find("were moved to") != std::string::npos ||
                        all.find("A folder that a run") != std::string::npos)
                << all;
        }
        if (code == 0)
            break;
    }
    // Kept by a calibration that finished, then removed: a removal cut after
    // its mark went puts nothing back over the run's results.
    Fresh();
    RunAside inputs;
    ASSERT_TRUE(inputs.SetAside(scenario).ok);
    ASSERT_TRUE(WriteFileAtomic(JoinPath(scenario, "plgen.dat"), "kept from the run\n").ok);
    ASSERT_TRUE(fs::remove(JoinPath(inputs.Folder(), kMoveJournalSpace)));
    std::vector<std::string> notes;
    ASSERT_TRUE(RunAside::PutBackLeftAside(scenario, scenario, notes).ok);
    EXPECT_EQ(m_dir.read("p/Loam Maize/plgen.dat"), "kept from the run\n");
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(PathExists(inputs.Folder()));
}

// A run of parameter sets sets the calibration folder's files aside inside
// it: a crash during the runs leaves them there, and the scenario's open
// puts them back as it does the scenario's own and removes the files the
// sets made, so that the scenario is its saved self and the open does not
// call it unsaved.
TEST_F(CrashPoints, CalibrationFilesLeftAsideByACrashAreBackAfterTheOpen)
{
    Fresh();
    ASSERT_TRUE(MakeScenarioBackup(project, "Loam Maize").ok);
    const std::string pest = JoinPath(scenario, "pest");
    const Tree saved = TreeOf(pest);
    // The child ends during the runs, before any put-back.
    ASSERT_EQ(RunCutAt(0, {}, [&] {
                  RunAside inputs;
                  return inputs.SetAside(pest, {{"*"}, AsideHow::Copy, scenario, ""}).ok &&
                         WriteFileAtomic(JoinPath(pest, "main.pst"), "written by the sets\n").ok &&
                         WriteFileAtomic(JoinPath(pest, "main.jco"), "made by the sets\n").ok;
              }),
              0);
    ASSERT_EQ(m_dir.read("p/Loam Maize/pest/main.pst"), "written by the sets\n");
    const std::string notes = Joined(OpenAgain(project, "Loam Maize"));
    EXPECT_EQ(TreeOf(pest), saved);
    EXPECT_NE(notes.find("were put back"), std::string::npos) << notes;
    EXPECT_EQ(notes.find("may not have been saved"), std::string::npos) << notes;
    EXPECT_TRUE(KeptAsideFolders(project, "Loam Maize").empty());
}

// A folder of inputs set aside holds what the open finds there, which may
// come from anyone: a link in it is not put into the scenario as an input,
// and is named; the inputs of its own go back.
TEST_F(CrashPoints, ALinkInAFolderOfInputsSetAsideIsNotPutBack)
{
    Fresh();
    const std::string outside = m_dir.write("elsewhere.cul", "not the scenario's\n");
    const Tree saved = TreeOf(scenario);
    ASSERT_EQ(RunCutAt(0, {}, [&] {
                  RunAside inputs;
                  if (!inputs.SetAside(scenario).ok)
                      return false;
                  fs::create_symlink(outside, JoinPath(inputs.Folder(), "linked.cul"));
                  return WriteFileAtomic(JoinPath(scenario, "old.cul"), "written by a run\n").ok;
              }),
              0);
    std::vector<std::string> notes;
    ASSERT_TRUE(RunAside::PutBackLeftAside(scenario, scenario, notes).ok);
    EXPECT_EQ(TreeOf(scenario), saved);
    EXPECT_FALSE(EntryPresent(JoinPath(scenario, "linked.cul")));
    EXPECT_NE(Joined(notes).find("/linked.cul is a symbolic link, not a file; it was not put into " + scenario + "."), std::string::npos)
        << Joined(notes);
    EXPECT_EQ(m_dir.read("elsewhere.cul"), "not the scenario's\n");
}

namespace {

// The folders beside the scenario that a put-back moved files into.
std::vector<std::string> AddedFolders(const std::string& project)
{
    std::vector<std::string> found;
    for (const std::string& name : FindFilesToList(project, ".~Loam Maize.added.*", FindKind::Folders))
        found.push_back(JoinPath(project, name));
    return found;
}

} // namespace

// A calibration killed at any step of setting aside, of its runs or of
// putting back: after the next open the scenario and its calibration folder
// hold their files byte for byte, the project's analysis file is the last
// complete run's, the run's own new outputs are gone, and the files the
// user put into both folders meanwhile are beside the scenario, named.
TEST_F(CrashPoints, ACalibrationKilledAnywhereLeavesTheFilesTheAnalysisAndTheUsersFiles)
{
    const std::string ana = JoinPath(project, "Analysis/Loam Maize.ana");
    const std::string pest = JoinPath(scenario, "pest");
    const std::string wrote = m_dir.file("user wrote");
    for (int k = 1;; ++k) {
        SCOPED_TRACE("cut before step " + std::to_string(k));
        Fresh();
        fs::remove(wrote);
        m_dir.write("p/Analysis/Loam Maize.ana", std::string(5000, 'a') + "last complete run\n");
        const Tree saved = TreeOf(scenario);
        const std::string savedAna = m_dir.read("p/Analysis/Loam Maize.ana");
        const int code = RunCutAt(k, {}, [&] {
            RunAside calibration, inputs;
            if (!calibration.SetAside(pest, {{"*"}, AsideHow::Copy, scenario, ""}).ok ||
                !inputs.SetAside(scenario, {{"*"}, AsideHow::Copy, "", ana}).ok)
                return false;
            // The user's files, put in while the runs go.
            if (!WriteFileAtomic(JoinPath(scenario, "notes.txt"), "the user's notes\n").ok ||
                !WriteFileAtomic(JoinPath(pest, "measured.csv"), "1,2\n").ok ||
                !WriteFileAtomic(wrote, "").ok)
                return false;
            // The trial model runs and the suite.
            for (const auto& [path, bytes] : {std::pair<std::string, std::string>{JoinPath(scenario, "plgen.dat"), "trial\n"},
                                              {JoinPath(scenario, "NIVOR.OUT"), "trial summary\n"},
                                              {JoinPath(scenario, "nutri.plt"), "trial plot\n"},
                                              {JoinPath(pest, "main.pst"), "pcf\ntrial\n"},
                                              {JoinPath(pest, "main.jco"), "trial matrix\n"},
                                              {ana, "trial days\n"}})
                if (!WriteFileAtomic(path, bytes).ok)
                    return false;
            CountStepForTests(); // the runs
            return inputs.PutBack().ok && calibration.PutBack().ok;
        });
        ASSERT_TRUE(code == 0 || code == kCrashSeamExit) << code;
        const std::string notes = Joined(OpenAgain(project, "Loam Maize"));
        EXPECT_EQ(TreeOf(scenario), saved) << notes;
        EXPECT_EQ(m_dir.read("p/Analysis/Loam Maize.ana"), savedAna) << notes;
        EXPECT_TRUE(FindFilesToList(scenario, "inputs-aside.*", FindKind::Both).empty());
        EXPECT_TRUE(FindFilesToList(pest, "inputs-aside.*", FindKind::Both).empty());
        // Told once, whichever folders were put back.
        const std::string lead = "The workbench stopped during a run of this scenario.";
        EXPECT_EQ(notes.find(lead), notes.rfind(lead)) << notes;
        // Each of the user's files is in one folder beside the scenario,
        // named where it was made: an open that moved it names it there.
        if (PathExists(wrote)) {
            for (const char* file : {"notes.txt", "measured.csv"}) {
                int found = 0;
                for (const std::string& beside : AddedFolders(project))
                    if (PathExists(JoinPath(beside, file))) {
                        ++found;
                        if (code != 0 && notes.find("were moved to " + beside) != std::string::npos) {
                            EXPECT_NE(notes.find(file), std::string::npos) << notes;
                        }
                    }
                EXPECT_EQ(found, 1) << file << "\n" << notes;
            }
        }
        for (const std::string& beside : AddedFolders(project))
            fs::remove_all(beside);
        if (code == 0)
            break;
    }
}

// A record of the names present that came from anyone: one whose pattern
// would count the scenario's own files (its stamp, its store images) as a
// run's is no record of a run. The open keeps its folder and names it, and
// puts back and removes nothing; a put-back that cannot be made removes
// nothing either.
TEST_F(CrashPoints, ARecordReachingTheScenariosOwnFilesOrAPutBackThatFailsRemovesNothing)
{
    Fresh();
    m_dir.write("p/Loam Maize/notes.txt", "the user's notes\n");
    const Tree before = TreeOf(scenario);
    const std::string crafted = JoinPath(scenario, "inputs-aside.Ab12Cd");
    m_dir.write("p/Loam Maize/inputs-aside.Ab12Cd/.names-present", "NIVOR2 names present\npattern *\n");
    m_dir.write("p/Loam Maize/inputs-aside.Ab12Cd/.move-journal-space", "");
    for (int open = 0; open < 2; ++open) {
        const std::string notes = Joined(OpenAgain(project, "Loam Maize"));
        Tree now = TreeOf(scenario);
        now.erase("inputs-aside.Ab12Cd/.names-present");
        now.erase("inputs-aside.Ab12Cd/.move-journal-space");
        EXPECT_EQ(now, before);
        EXPECT_TRUE(IsRealFolder(crafted));
        EXPECT_NE(notes.find(crafted + "/.names-present would count the scenario's own files (Scenario.qvp, qvzzzz.000, "),
                  std::string::npos)
            << notes;
        EXPECT_NE(notes.find("Nothing was put back or removed, and " + crafted + " is kept."), std::string::npos)
            << notes;
    }
    EXPECT_TRUE(AddedFolders(project).empty());

    // A run's set-aside whose inputs cannot go back (the renames fail):
    // the run's new output and the user's file stay.
    Fresh();
    ASSERT_EQ(RunCutAt(0, {}, [&] {
                  RunAside inputs;
                  return inputs.SetAside(scenario).ok &&
                         WriteFileAtomic(JoinPath(scenario, "NIVOR.DAT"), "made by a run\n").ok &&
                         WriteFileAtomic(JoinPath(scenario, "mine.dat"), "the user's\n").ok;
              }),
              0);
    SetRenameFaultsForTests({true, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
    std::vector<std::string> notes;
    const FileResult r = RunAside::PutBackLeftAside(scenario, scenario, notes);
    SetRenameFaultsForTests({});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("could not be put back"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("Nothing was removed"), std::string::npos) << r.error;
    EXPECT_EQ(m_dir.read("p/Loam Maize/NIVOR.DAT"), "made by a run\n");
    EXPECT_EQ(m_dir.read("p/Loam Maize/mine.dat"), "the user's\n");
    EXPECT_EQ(FindFilesToList(scenario, "inputs-aside.*", FindKind::Folders).size(), 1u);
}

namespace {

// The sheet's group of three images cut after its first rename: the
// scenario holds a step the next open must finish. With `lose`, the new
// bytes still to be put in are lost too: the step cannot be finished.
void CutASheetsSave(const std::string& scenario, bool lose)
{
    ScenarioRecords records;
    ASSERT_EQ(LoadRecordsOfCopy(scenario, records), "");
    records.masterp.soilpp[0][1] += 1.0f;
    records.masterm.alpha[0] += 1.0f;
    records.masteri.initialWaterContent[0] += 0.01f;
    ASSERT_EQ(RunCutAt(2, {}, [&] {
                  return SaveStores(scenario, records.masterp, records.masteri, records.masterm).ok;
              }),
              kCrashSeamExit);
    if (lose)
        for (const auto& e : fs::directory_iterator(scenario))
            if (IsWriteTemporaryName(e.path().filename().string()))
                fs::remove(e.path());
}

std::set<std::string> NamesOf(const Tree& tree)
{
    std::set<std::string> names;
    for (const auto& [name, bytes] : tree)
        names.insert(name);
    return names;
}

} // namespace

// Save Project As and Copy Scenario of a scenario holding a step a crash
// cut: the step is finished first, so the copy holds the scenario's files
// whole and no journal or temporary of the step; one that cannot be
// finished leaves the scenario out of the copy, and says so.
TEST_F(CrashPoints, ACopyOfAScenarioWithACutStepCarriesNoneOfIt)
{
    Fresh();
    const std::set<std::string> names = NamesOf(TreeOf(scenario));
    CutASheetsSave(scenario, false);
    ProjectPaths paths;
    std::string message;
    ASSERT_TRUE(SaveProjectAs(project, ProjectScenarioDirs(project), m_dir.path(), "Copy", "copied", paths, message)) << message;
    EXPECT_NE(message.find("Before the project was copied"), std::string::npos) << message;
    EXPECT_NE(message.find("it has been finished"), std::string::npos) << message;
    const Tree copied = TreeOf(m_dir.file("Copy/Loam Maize"));
    EXPECT_EQ(copied, TreeOf(scenario));
    EXPECT_EQ(NamesOf(copied), names);

    // One open in a window here is its window's: nothing of it is finished.
    Fresh();
    CutASheetsSave(scenario, false);
    const Tree live = TreeOf(scenario);
    fs::remove_all(m_dir.file("Copy"));
    ASSERT_TRUE(SaveProjectAs(project, ProjectScenarioDirs(project), m_dir.path(), "Copy", "copied", paths, message,
                              [this](const std::string& dir) { return dir == scenario; }))
        << message;
    EXPECT_EQ(message, "");
    EXPECT_EQ(TreeOf(scenario), live);
    EXPECT_TRUE(PathExists(m_dir.file("Copy/Loam Maize/Scenario.qvp")));

    // From another project; a copy refused there (a scenario of that name)
    // leaves the source as it is.
    TempDir other;
    ASSERT_TRUE(fs::create_directories(other.file("q/Loam Maize")));
    Fresh();
    CutASheetsSave(scenario, false);
    const Tree cut = TreeOf(scenario);
    ScenarioImportResult imported = CopyScenarioFromProject(scenario, other.file("q"));
    EXPECT_FALSE(imported.ok);
    EXPECT_NE(imported.message.find("already has a scenario"), std::string::npos) << imported.message;
    EXPECT_EQ(TreeOf(scenario), cut);
    fs::remove(other.file("q/Loam Maize"));
    imported = CopyScenarioFromProject(scenario, other.file("q"));
    ASSERT_TRUE(imported.ok) << imported.message;
    EXPECT_NE(Joined(imported.notes).find("it has been finished"), std::string::npos);
    EXPECT_EQ(NamesOf(TreeOf(imported.newDir)), names);
    EXPECT_EQ(TreeOf(imported.newDir).at("qvzzzz.002"), TreeOf(scenario).at("qvzzzz.002"));

    // A step that cannot be finished.
    Fresh();
    CutASheetsSave(scenario, true);
    fs::remove_all(m_dir.file("Copy"));
    ASSERT_TRUE(SaveProjectAs(project, ProjectScenarioDirs(project), m_dir.path(), "Copy", "copied", paths, message)) << message;
    EXPECT_NE(message.find("left out of the copy"), std::string::npos) << message;
    EXPECT_NE(message.find("\nLoam Maize"), std::string::npos) << message;
    EXPECT_FALSE(PathExists(m_dir.file("Copy/Loam Maize")));
    EXPECT_TRUE(PathExists(m_dir.file("Copy/Project.qvp")));
    fs::remove_all(other.file("q/Loam Maize"));
    imported = CopyScenarioFromProject(scenario, other.file("q"));
    EXPECT_FALSE(imported.ok);
    EXPECT_NE(imported.message.find("Nothing was copied"), std::string::npos) << imported.message;
    EXPECT_FALSE(PathExists(other.file("q/Loam Maize")));
}

// Save's group failing at any of its renames changes none of its files.
TEST_F(CrashPoints, ASaveThatFailsChangesNoneOfItsFiles)
{
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE("rename " + std::to_string(k) + " fails");
        Fresh();
        const Tree before = TreeOf(scenario, true);
        const SaveTexts texts = EditedSaveTexts(scenario);
        SetRenameFaultsForTests({true, false, {k}});
        const ScenarioSaveResult r = SaveScenarioFiles(scenario, texts.settings, texts.scenarioFile, texts.ipnames);
        SetRenameFaultsForTests({});
        EXPECT_FALSE(r.store.ok);
        EXPECT_EQ(TreeOf(scenario, true), before);
        const ScenarioSaveResult::Failed expected[] = {ScenarioSaveResult::Failed::Settings,
                                                       ScenarioSaveResult::Failed::ScenarioFile,
                                                       ScenarioSaveResult::Failed::Ipnames};
        EXPECT_EQ(r.failed, expected[k - 1]) << r.store.detail;
    }
}

namespace {

// The scenario's files (its calibration folder's included) without the
// workbench's own folders of a run.
Tree RunFilesOf(const std::string& scenario)
{
    Tree tree;
    for (auto& [rel, bytes] : TreeOf(scenario)) {
        bool own = false;
        for (const auto& part : fs::path(rel))
            own = own || part.string().rfind("inputs-aside.", 0) == 0 || part.string()[0] == '.';
        if (!own)
            tree[rel] = bytes;
    }
    return tree;
}

} // namespace

// A finished run killed at every step between its end and its last removal
// (a calibration, which set aside the scenario and its calibration folder;
// a run of one folder): the next open keeps the complete run whole, its
// record, its outputs and its analysis file, and puts nothing back. Only a
// kill before the first folder was marked complete leaves the run
// unfinished, and the open then puts both folders back whole.
TEST_F(CrashPoints, AFinishedRunKilledAnywhereInItsRemovalsIsKeptWhole)
{
    const std::string pest = JoinPath(scenario, "pest");
    const std::string ana = JoinPath(project, "Analysis/Loam Maize.ana");
    for (const bool twoFolders : {true, false}) {
        for (int k = 1;; ++k) {
            SCOPED_TRACE(std::string(twoFolders ? "two folders" : "one folder") + ", cut before step " +
                         std::to_string(k));
            Fresh();
            m_dir.write("p/Analysis/Loam Maize.ana", "last complete days\n");
            const Tree before = RunFilesOf(scenario);
            RunAside calibration, inputs;
            if (twoFolders) {
                ASSERT_TRUE(calibration.SetAside(pest, {{"*"}, AsideHow::Copy, scenario, "", SuiteWrittenNames(),
                                                        SuiteWrittenNames()})
                                .ok);
            }
            ASSERT_TRUE(inputs.SetAside(scenario, {{"*"}, AsideHow::Copy, "", ana, EngineWrittenNames(),
                                                   ModelInputPatterns()},
                                        &calibration)
                            .ok);
            if (twoFolders)
                m_dir.write("p/Loam Maize/pest/main.rec", "OPTIMISATION RESULTS\ncomplete\n");
            m_dir.write("p/Loam Maize/plgen.dat", "the complete run's input\n");
            m_dir.write("p/Loam Maize/NIVOR.OUT", "complete summary\n");
            m_dir.write("p/Analysis/Loam Maize.ana", "complete days\n");
            const Tree complete = RunFilesOf(scenario);
            const int code = RunCutAt(k, {}, [&] {
                return (twoFolders ? RunAside::DiscardTogether({&inputs, &calibration}) : inputs.Discard()).ok;
            });
            ASSERT_TRUE(code == 0 || code == kCrashSeamExit) << code;
            const std::string notes = Joined(OpenAgain(project, "Loam Maize"));
            if (k == 1) {
                EXPECT_EQ(RunFilesOf(scenario), before) << notes;
                EXPECT_EQ(m_dir.read("p/Analysis/Loam Maize.ana"), "last complete days\n");
            } else {
                EXPECT_EQ(RunFilesOf(scenario), complete) << notes;
                EXPECT_EQ(m_dir.read("p/Analysis/Loam Maize.ana"), "complete days\n");
                EXPECT_EQ(notes.find("were put back"), std::string::npos) << notes;
            }
            EXPECT_FALSE(RunLeftAsideIn(scenario));
            for (const std::string& folder : {scenario, pest})
                for (const std::string& name : FindFilesToList(folder, "*", FindKind::Folders))
                    EXPECT_EQ(name.find("inputs-aside."), std::string::npos) << name;
            EXPECT_TRUE(AddedFolders(project).empty());
            if (code == 0)
                break;
        }
    }
}
