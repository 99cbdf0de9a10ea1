// The steps a crash can cut, and the one recovery of a folder. Each step
// kind runs in a forked child that the seam ends just before its k-th
// rename, link or unlink, for every k until the step completes; then the
// folder's recovery runs as the next open runs it. What the recovery finds
// may come from anyone: hostile journals and links touch nothing outside
// the folder and are told; a copied or moved folder's journal speaks of
// that folder only.

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/filesteps.h"
#include "shared/paths.h"
#include "shared/stepjournal.h"

#include "cutatstep.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace nivor;
namespace fs = std::filesystem;

namespace {

using Tree = std::map<std::string, std::string>;

// Every regular file below folder (relative path -> bytes); links are listed
// as "->target".
Tree TreeOf(const std::string& folder)
{
    Tree tree;
    if (!fs::exists(folder))
        return tree;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), folder).string();
        if (it->is_symlink())
            tree[rel] = "->" + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            ReadFileBytes(it->path().string(), tree[rel]);
    }
    return tree;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }


// One kind of step over a folder "s" (and "~s" beside it for a move): how
// it is set up, run, recovered, and what may be found after the recovery.
struct StepCase {
    const char* what;
    std::function<void(const TempDir&)> setUp;
    std::function<bool(const TempDir&)> step;
    std::function<FileResult(const TempDir&, std::vector<std::string>&)> recover;
    Tree before, after; // of "s": the only two states a recovery may leave
};

Tree Files(std::initializer_list<std::pair<const std::string, std::string>> files) { return Tree(files); }

std::vector<StepCase> StepCases()
{
    std::vector<StepCase> cases;
    // A sheet's group: two files written, one removed.
    cases.push_back({"a group write with a delete",
                     [](const TempDir& d) {
                         d.write("s/qvzzzz.000", "saved 0");
                         d.write("s/qvzzzz.002", "saved 2");
                         d.write("s/itmonthly.ss2", "saved limits");
                     },
                     [](const TempDir& d) {
                         return WriteFilesAtomic({{d.file("s/qvzzzz.000"), "edited 0"}, {d.file("s/qvzzzz.002"), "edited 2"}},
                                                 {d.file("s/itmonthly.ss2")})
                             .ok;
                     },
                     [](const TempDir& d, std::vector<std::string>& notes) { return FinishCutSteps(d.file("s"), notes); },
                     Files({{"qvzzzz.000", "saved 0"}, {"qvzzzz.002", "saved 2"}, {"itmonthly.ss2", "saved limits"}}),
                     Files({{"qvzzzz.000", "edited 0"}, {"qvzzzz.002", "edited 2"}})});
    // A discard: the backup's entries moved back in.
    cases.push_back({"a move in",
                     [](const TempDir& d) {
                         d.write("s/qvzzzz.000", "edited 0");
                         d.write("s/new.cul", "edited cultivar");
                         d.write("s/pest/main.pst", "edited control");
                         d.write("~s/qvzzzz.000", "saved 0");
                         d.write("~s/old.cul", "saved cultivar");
                         d.write("~s/pest/main.pst", "saved control");
                         fs::create_directory(d.file("~s/.replaced.x"));
                     },
                     [](const TempDir& d) {
                         return MoveEntriesIn(d.file("~s"), {"qvzzzz.000", "old.cul", "pest"}, d.file("s"), {"new.cul"},
                                              d.file("~s/.replaced.x"))
                             .ok;
                     },
                     [](const TempDir& d, std::vector<std::string>& notes) {
                         if (!HasMoveJournal(d.file("~s")))
                             return FileResult{true, {}};
                         notes.push_back("finished");
                         return FinishMoveEntriesIn(d.file("~s"), d.file("s"));
                     },
                     Files({{"qvzzzz.000", "edited 0"}, {"new.cul", "edited cultivar"}, {"pest/main.pst", "edited control"}}),
                     Files({{"qvzzzz.000", "saved 0"}, {"old.cul", "saved cultivar"}, {"pest/main.pst", "saved control"}})});
    // A run's results folder put in place of the last complete one.
    cases.push_back({"a folder replaced",
                     [](const TempDir& d) {
                         d.write("s/UncFiles/LAYER_MEAN.plt", "last run");
                         d.write("s/.UncFiles-new-abc123/LAYER_MEAN.plt", "this run");
                     },
                     [](const TempDir& d) {
                         return ReplaceFolder(d.file("s/UncFiles"), d.file("s/.UncFiles-new-abc123"),
                                              d.file("s/.UncFiles-previous"))
                             .ok;
                     },
                     [](const TempDir& d, std::vector<std::string>& notes) { return FinishCutSteps(d.file("s"), notes); },
                     Files({{"UncFiles/LAYER_MEAN.plt", "last run"}}),
                     Files({{"UncFiles/LAYER_MEAN.plt", "this run"}})});
    return cases;
}

} // namespace

// Every step kind, cut before each of its steps on each kind of file
// system: after the recovery the folder holds its state before the step or
// after it, never a mix; a crash that cut something is told; nothing is
// called finished unless the folder holds the step's result; no journal or
// temporary is left behind.
TEST(CutSteps, EveryStepCutAnywhereIsFinishedOrUndoneAndTold)
{
    for (const StepCase& c : StepCases()) {
        for (const FileSystemKind& kind : kFileSystemKinds) {
            int cuts = 0;
            for (int k = 1;; ++k) {
                SCOPED_TRACE(std::string(c.what) + ", " + kind.what + ", cut before step " + std::to_string(k));
                TempDir d;
                c.setUp(d);
                const int code = RunCutAt(k, kind.faults, [&] { return c.step(d); });
                ASSERT_TRUE(code == 0 || code == kCrashSeamExit) << code;
                std::vector<std::string> notes;
                const FileResult r = c.recover(d, notes);
                EXPECT_TRUE(r.ok) << r.error;
                Tree s = TreeOf(d.file("s"));
                for (auto it = s.begin(); it != s.end();) {
                    EXPECT_FALSE(IsWriteTemporaryName(PathName(it->first))) << it->first;
                    EXPECT_EQ(PathName(it->first).rfind(".nivor-step.", 0), std::string::npos) << it->first;
                    it = it->first.rfind(".UncFiles", 0) == 0 ? s.erase(it) : std::next(it);
                }
                EXPECT_TRUE(s == c.before || s == c.after) << Joined(notes);
                EXPECT_FALSE(fs::exists(d.file("s/.UncFiles-previous")));
                EXPECT_FALSE(HasMoveJournal(d.file("~s")));
                if (Has(Joined(notes), "finished") && !Has(Joined(notes), "not been made")) {
                    EXPECT_EQ(s, c.after) << Joined(notes);
                }
                if (code == 0) {
                    EXPECT_EQ(s, c.after);
                    break;
                }
                ++cuts;
            }
            EXPECT_GE(cuts, 2) << c.what << ", " << kind.what;
        }
    }
}

// Old bytes that a failed group could not put back (its renames failing,
// as in test_fileio's "b cannot be put back") wait under a temporary's
// name, recorded as set aside: no clean-up of temporaries takes them for
// leftovers. A file the group removed goes back at the next open; while
// the group's new bytes hold the name, each open names where the old ones
// are. Cut anywhere, the group's files end as before it or after it, and
// whatever is left over is named.
TEST(CutSteps, OldBytesAFailedGroupKeptAreNeverCleanedAway)
{
    const Tree before = Files({{"a.bin", "old a"}, {"d1.bin", "old d1"}, {"d2.bin", "old d2"}});
    const Tree after = Files({{"a.bin", "new a"}});
    const auto setUp = [](const TempDir& d) {
        d.write("s/a.bin", "old a");
        d.write("s/d1.bin", "old d1");
        d.write("s/d2.bin", "old d2");
    };
    // d2's removal fails, then d1's put-back (renames counted as the
    // file system makes them: a swap is none).
    const struct {
        const char* what;
        RenameFaults faults;
    } kinds[] = {
        {"swaps names", {false, false, {2, 3}}},
        {"links, no swaps", {true, false, {3, 4}}},
        {"neither swaps nor links", {true, true, {3, 4}}},
    };
    const auto group = [](const TempDir& d) {
        return WriteFilesAtomic({{d.file("s/a.bin"), "new a"}}, {d.file("s/d1.bin"), d.file("s/d2.bin")}).ok;
    };
    for (const auto& kind : kinds) {
        int cuts = 0;
        for (int k = 1;; ++k) {
            SCOPED_TRACE(std::string(kind.what) + ", cut before step " + std::to_string(k));
            TempDir d;
            setUp(d);
            const int code = RunCutAt(k, kind.faults, [&] { return group(d); });
            ASSERT_TRUE(code == 1 || code == kCrashSeamExit) << code;
            std::vector<std::string> notes;
            const FileResult r = FinishCutSteps(d.file("s"), notes);
            Tree s = TreeOf(d.file("s"));
            for (auto it = s.begin(); it != s.end();) {
                const bool left = IsWriteTemporaryName(it->first) || it->first.rfind(".nivor-step.", 0) == 0;
                if (left) {
                    EXPECT_TRUE(Has(r.error, d.file("s/" + it->first))) << it->first << "\n" << r.error;
                }
                it = left ? s.erase(it) : std::next(it);
            }
            EXPECT_TRUE(s == before || s == after) << r.error << Joined(notes);
            // Put back, unless the group's record was finished after it.
            if (Has(Joined(notes), "it is back in place") && !Has(Joined(notes), "it has been finished")) {
                EXPECT_EQ(d.read("s/d1.bin"), "old d1");
            }
            if (code == 1) {
                // Completed with d1 removed and not put back: the open puts it back.
                EXPECT_TRUE(r.ok) << r.error;
                EXPECT_TRUE(Has(Joined(notes), d.file("s/d1.bin") + " had been set aside")) << Joined(notes);
                EXPECT_EQ(s, before);
                break;
            }
            ++cuts;
        }
        EXPECT_GE(cuts, 4) << kind.what;
    }

    // The group's new bytes hold the name it could not put back.
    TempDir d;
    d.write("s/a.bin", "old a");
    d.write("s/b.bin", "old b");
    SetRenameFaultsForTests({true, false, {3, 4}});
    const FileResult w = WriteFilesAtomic(
        {{d.file("s/a.bin"), "new a"}, {d.file("s/b.bin"), "new b"}, {d.file("s/c.bin"), "new c"}});
    SetRenameFaultsForTests({});
    ASSERT_FALSE(w.ok);
    std::string side;
    for (const auto& e : fs::directory_iterator(d.file("s")))
        if (IsWriteTemporaryName(e.path().filename().string()))
            side = e.path().string();
    ASSERT_TRUE(Has(w.error, d.file("s/b.bin") + " was changed and could not be put back; its old bytes are in " +
                                 side))
        << w.error;
    std::vector<std::string> notes;
    for (int open = 0; open < 2; ++open) {
        const FileResult r = FinishCutSteps(d.file("s"), notes);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(Has(r.error, "the earlier one stays in " + side)) << r.error;
        EXPECT_EQ(TreeOf(d.file("s")).at(PathName(side)), "old b");
        EXPECT_EQ(d.read("s/b.bin"), "new b");
    }
}

// Entries moved in all or nothing: a move that fails puts back the ones
// done, the replaced entry included; on success what was replaced or
// dropped waits in the aside folder. The folders are the journal's own:
// a target neither beside nor above, or an aside folder elsewhere, is refused.
TEST(CutSteps, EntriesMovedInAllOrNothing)
{
    TempDir dir;
    dir.write("from/a.dat", "new a");
    dir.write("from/pest/main.rec", "new rec");
    dir.write("to/a.dat", "old a");
    dir.write("to/extra.cul", "extra");
    dir.write("to/pest/main.rec", "old rec");
    const std::string aside = dir.file("from/.replaced.x");
    ASSERT_TRUE(MakeDirectory(aside).ok);
    FileResult r = MoveEntriesIn(dir.file("from"), {"a.dat", "pest", "gone"}, dir.file("to"), {"extra.cul"}, aside);
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.error.rfind(dir.file("from/gone") + ": ", 0), 0u) << r.error;
    EXPECT_FALSE(MoveEntriesIn(dir.file("from"), {"a.dat"}, dir.file("to/pest"), {}, aside).ok);
    EXPECT_FALSE(MoveEntriesIn(dir.file("from"), {"a.dat"}, dir.file("to"), {}, dir.file("to")).ok);
    for (const RenameFaults& faults : {RenameFaults{false, false, {3}}, RenameFaults{true, false, {3}},
                                       RenameFaults{true, true, {4}}}) {
        SetRenameFaultsForTests(faults);
        r = MoveEntriesIn(dir.file("from"), {"a.dat", "pest"}, dir.file("to"), {"extra.cul"}, aside);
        SetRenameFaultsForTests({});
        ASSERT_FALSE(r.ok);
        EXPECT_TRUE(Has(r.error, "cannot move to")) << r.error;
        EXPECT_EQ(TreeOf(dir.file("to")),
                  Files({{"a.dat", "old a"}, {"extra.cul", "extra"}, {"pest/main.rec", "old rec"}}));
        EXPECT_EQ(dir.read("from/a.dat"), "new a");
        EXPECT_TRUE(fs::is_empty(aside));
        EXPECT_FALSE(HasMoveJournal(dir.file("from")));
    }
    ASSERT_TRUE(MoveEntriesIn(dir.file("from"), {"a.dat", "pest"}, dir.file("to"), {"extra.cul"}, aside).ok);
    EXPECT_EQ(TreeOf(dir.file("to")), Files({{"a.dat", "new a"}, {"pest/main.rec", "new rec"}}));
    EXPECT_EQ(TreeOf(aside), Files({{"a.dat", "old a"}, {"extra.cul", "extra"}, {"pest/main.rec", "old rec"}}));
}

// Journals as text: names escaped so that any name a folder can hold is
// journalled, and anything but plain names refused.
TEST(CutSteps, JournalsHoldPlainNamesOnly)
{
    StepJournal j;
    j.kind = StepKind::Group;
    for (const std::string& name : {std::string("a\nb"), std::string("c\rd"), std::string(" lead"),
                                   std::string("50% \xff\xfe"), std::string("x y")})
        j.entries.push_back({"put", {2049, 7}, name, name + ".tmpA1b2C3"});
    StepJournal again;
    const std::string text = StepJournalText(j);
    ASSERT_TRUE(ParseStepJournal(text, again)) << text;
    EXPECT_EQ(again, j);
    EXPECT_EQ(text.find('\r'), std::string::npos);

    const struct {
        const char* what;
        const char* text;
    } refused[] = {
        {"an absolute path", "NIVOR2 cut step group\nput 1 2 /etc/passwd /etc/passwd.tmpAAAAAA\n"},
        {"a name with a slash", "NIVOR2 cut step group\nput 1 2 a/b a/b.tmpAAAAAA\n"},
        {"an escaped slash", "NIVOR2 cut step group\nput 1 2 a%2Fb a%2Fb.tmpAAAAAA\n"},
        {"dot dot", "NIVOR2 cut step move\ntarget parent\naside x\nmove 1 2 ..\n"},
        {"an escaped dot dot", "NIVOR2 cut step move\ntarget parent\naside x\nmove 1 2 %2E%2E\n"},
        {"a target above", "NIVOR2 cut step move\ntarget beside ..\naside x\n"},
        {"an aside path", "NIVOR2 cut step move\ntarget parent\naside /tmp\n"},
        {"a temporary of another file", "NIVOR2 cut step group\nput 1 2 a Scenario.qvp\n"},
        {"a name twice", "NIVOR2 cut step group\nput 1 2 a a.tmpAAAAAA\ndelete 1 3 a a.tmpBBBBBB\n"},
        {"a cut last line", "NIVOR2 cut step group\nput 1 2 a a.tmpAAAAAA"},
        {"a carriage return", "NIVOR2 cut step group\r\nput 1 2 a a.tmpAAAAAA\r\n"},
        {"the old journal of paths", "NIVOR2 group write\n/s/a\n/s/a.tmpAAAAAA\n1 2\n"},
        {"a negative inode", "NIVOR2 cut step group\nput 1 -2 a a.tmpAAAAAA\n"},
        {"an empty name", "NIVOR2 cut step group\nput 1 2  a.tmpAAAAAA\n"},
        {"a second target", "NIVOR2 cut step move\ntarget parent\ntarget beside x\naside y\n"},
    };
    for (const auto& c : refused) {
        StepJournal none;
        EXPECT_FALSE(ParseStepJournal(c.text, none)) << c.what;
    }
    // A step whose names cannot be journalled does not start.
    TempDir d;
    std::string path;
    StepJournal bad;
    bad.entries.push_back({"put", {1, 2}, "../x", "../x.tmpAAAAAA"});
    EXPECT_FALSE(WriteStepJournal(d.path(), bad, path).ok);
    EXPECT_TRUE(fs::is_empty(d.path()));
}

// Journals and links that came with a folder from someone else: nothing
// outside the folder is touched, the journal is kept, and the user is told.
TEST(CutSteps, HostileJournalsAndLinksTouchNothingOutside)
{
    struct stat root {};
    ASSERT_EQ(::lstat("/", &root), 0);
    const std::string rootId = std::to_string(root.st_dev) + " " + std::to_string(root.st_ino);
    const struct {
        const char* what;
        const char* name; // the journal's name in s
        std::string text;
        const char* told;
    } cases[] = {
        {"an absolute path", ".nivor-step.AAAAAA", "NIVOR2 cut step group\nput 1 2 /x/victim /x/victim.tmpAAAAAA\n",
         "cannot be read, or names something other than plain entries"},
        {"dot dot", ".nivor-step.AAAAAA", "NIVOR2 cut step group\nput 1 2 ../victim ../victim.tmpAAAAAA\n",
         "cannot be read"},
        {"the old journal of paths", ".nivor-group.AAAAAA", "NIVOR2 group write\n/x/victim\n/x/victim.tmpAAAAAA\n1 2\n",
         "cannot be read"},
        {"the root's inode", ".nivor-step.AAAAAA",
         "NIVOR2 cut step group\nput " + rootId + " qvzzzz.000 qvzzzz.000.tmpAAAAAA\n", "cannot be finished here"},
        // No step moves entries out of a folder recovered so: a move's
        // record there is refused whatever it names.
        {"a move into another folder", ".move-in-progress",
         "NIVOR2 cut step move\ntarget beside x\naside .replaced.x\ndrop 1 2 victim\n",
         "is of a move, which is not finished here"},
        {"a move into the folder above", ".move-in-progress",
         "NIVOR2 cut step move\ntarget parent\naside .replaced.x\ndrop 1 2 victim\n",
         "is of a move, which is not finished here"},
        {"a move under another name", ".nivor-step.AAAAAA",
         "NIVOR2 cut step move\ntarget parent\naside .replaced.x\nmove 1 2 qvzzzz.000\n",
         "is of a move, which is not finished here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d;
        d.write("x/victim", "the user's");
        d.write("x/victim.tmpAAAAAA", "the user's temporary");
        d.write("s/qvzzzz.000", "saved");
        d.write("s/qvzzzz.000.tmpAAAAAA", "someone's bytes");
        d.write(std::string("s/") + c.name, c.text);
        const Tree outside = TreeOf(d.file("x")), inside = TreeOf(d.file("s"));
        std::vector<std::string> notes;
        const FileResult r = FinishCutSteps(d.file("s"), notes);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(Has(r.error, c.told)) << r.error;
        EXPECT_TRUE(Has(r.error, d.file("s/") + c.name)) << r.error;
        EXPECT_FALSE(Has(r.error + Joined(notes), "finished;")) << r.error;
        EXPECT_EQ(TreeOf(d.file("x")), outside);
        // Kept, with the temporaries a kept save's journal may need.
        Tree now = TreeOf(d.file("s")), was = inside;
        if (Has(c.told, "of a move"))
            was.erase("qvzzzz.000.tmpAAAAAA");
        EXPECT_EQ(now, was);
        EXPECT_FALSE(fs::exists(d.file("s/.replaced.x")));
    }

    // A discard's journal in "~s" that names another folder than "s".
    TempDir d;
    d.write("p/Thesis/thesis.txt", "years of work");
    d.write("p/s/qvzzzz.000", "saved");
    d.write("p/~s/.move-in-progress", "NIVOR2 cut step move\ntarget beside Thesis\naside .replaced.x\ndrop 1 2 thesis.txt\n");
    const FileResult r = FinishMoveEntriesIn(d.file("p/~s"), d.file("p/s"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(Has(r.error, "not " + d.file("p/s"))) << r.error;
    EXPECT_EQ(d.read("p/Thesis/thesis.txt"), "years of work");
    EXPECT_FALSE(fs::exists(d.file("p/~s/.replaced.x")));
}

// In a folder that other workbenches write in too (the project folder),
// the journalled steps are finished and every temporary is left: one may
// be another workbench's save under way.
TEST(CutSteps, StepsOnlyLeaveEveryTemporary)
{
    TempDir d;
    d.write("p/ProjectPEST/main.pst", "earlier");
    d.write("p/.ProjectPEST-new.abc123/main.pst", "new");
    d.write("p/Project.qvp.tmpA1b2C3", "another workbench's save");
    // Cut between the two renames: the earlier folder is only aside.
    ASSERT_EQ(RunCutAt(2, {true, false, {}},
                       [&] {
                           return ReplaceFolder(d.file("p/ProjectPEST"), d.file("p/.ProjectPEST-new.abc123"),
                                                d.file("p/.ProjectPEST-new.abc123.earlier"))
                               .ok;
                       }),
              kCrashSeamExit);
    std::vector<std::string> notes;
    const FileResult r = FinishCutSteps(d.file("p"), notes, Temporaries::Leave);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(Has(Joined(notes), "the earlier content is kept")) << Joined(notes);
    EXPECT_EQ(TreeOf(d.file("p")), Files({{"ProjectPEST/main.pst", "earlier"},
                                          {"Project.qvp.tmpA1b2C3", "another workbench's save"}}));
    EXPECT_TRUE(FinishCutSteps(d.file("p"), notes).ok);
    EXPECT_FALSE(fs::exists(d.file("p/Project.qvp.tmpA1b2C3")));
}

// A "pest" entry that is a link to a folder elsewhere is not cleaned
// through: no temporary there is removed and no journal there is run; the
// link is named. A temporary's name on a link is not followed either.
TEST(CutSteps, LinksAreNamedNeverCleanedThrough)
{
    TempDir d;
    d.write("elsewhere/main.pst.tmpAAAAAA", "someone's");
    d.write("elsewhere/a", "kept");
    d.write("elsewhere/.nivor-step.AAAAAA", "NIVOR2 cut step aside\nfile 1 2 a a.tmpBBBBBB\n");
    d.write("s/qvzzzz.000", "saved");
    fs::create_directory_symlink(d.file("elsewhere"), d.file("s/pest"));
    fs::create_symlink(d.file("elsewhere/a"), d.file("s/qvzzzz.000.tmpCCCCCC"));
    const Tree outside = TreeOf(d.file("elsewhere"));
    std::vector<std::string> notes;
    const FileResult r = FinishCutSteps(d.file("s/pest"), notes);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(Has(r.error, d.file("s/pest") + " is a link to " + d.file("elsewhere"))) << r.error;
    EXPECT_TRUE(FinishCutSteps(d.file("s"), notes).ok);
    EXPECT_TRUE(Has(Joined(notes), d.file("s/qvzzzz.000.tmpCCCCCC") + " is a link")) << Joined(notes);
    EXPECT_TRUE(fs::is_symlink(d.file("s/qvzzzz.000.tmpCCCCCC")));
    EXPECT_EQ(TreeOf(d.file("elsewhere")), outside);
}

// A record whose entry to put in place is a link (made with the link's own
// device and inode, as a crafted record would): nothing is put in place,
// the record is kept and the link is named; the link's target is not read
// or changed. A move's entry that is a link stays out of its target too.
TEST(CutSteps, ARecordNeverPutsALinkInPlaceOfAFile)
{
    const struct {
        const char* what;
        const char* record; // %ID% for the link's device and inode
        const char* link;   // the link, in place of what the record put back
        const char* place;
    } cases[] = {
        {"old bytes set aside", "NIVOR2 cut step aside\nfile %ID% qvzzzz.000 qvzzzz.000.tmpAAAAAA\n",
         "qvzzzz.000.tmpAAAAAA", "qvzzzz.000"},
        {"a group's new bytes", "NIVOR2 cut step group\nput %ID% qvzzzz.000 qvzzzz.000.tmpAAAAAA\n",
         "qvzzzz.000.tmpAAAAAA", "qvzzzz.000"},
        {"a folder replaced", "NIVOR2 cut step replace\naside pest.old\nfolder %ID% pest\nnew 1 2 pest.new\n", "pest.old",
         "pest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d;
        d.write("elsewhere/secret", "not the scenario's");
        ASSERT_TRUE(MakeDirectory(d.file("s")).ok);
        const std::string link = d.file(std::string("s/") + c.link);
        fs::create_symlink(d.file("elsewhere/secret"), link);
        FileIdentity id;
        ASSERT_TRUE(IdentityOf(link, id));
        std::string record = c.record;
        record.replace(record.find("%ID%"), 4, std::to_string(id.dev) + " " + std::to_string(id.ino));
        d.write("s/.nivor-step.AAAAAA", record);
        std::vector<std::string> notes;
        const FileResult r = FinishCutSteps(d.file("s"), notes);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(Has(r.error, std::string(c.link) + " (a link to " + d.file("elsewhere/secret") + ")")) << r.error;
        EXPECT_FALSE(EntryPresent(d.file(std::string("s/") + c.place)));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_TRUE(EntryPresent(d.file("s/.nivor-step.AAAAAA")));
        EXPECT_EQ(d.read("elsewhere/secret"), "not the scenario's");
    }

    TempDir d;
    d.write("p/s/qvzzzz.000", "saved");
    d.write("elsewhere/secret", "not the scenario's");
    ASSERT_TRUE(MakeDirectory(d.file("p/~s/.replaced.x")).ok);
    fs::create_symlink(d.file("elsewhere/secret"), d.file("p/~s/qvzzzz.000"));
    FileIdentity id;
    ASSERT_TRUE(IdentityOf(d.file("p/~s/qvzzzz.000"), id));
    d.write("p/~s/.move-in-progress", "NIVOR2 cut step move\ntarget beside s\naside .replaced.x\nmove " +
                                          std::to_string(id.dev) + " " + std::to_string(id.ino) + " qvzzzz.000\n");
    EXPECT_FALSE(FinishMoveEntriesIn(d.file("p/~s"), d.file("p/s")).ok);
    EXPECT_EQ(d.read("p/s/qvzzzz.000"), "saved");
    EXPECT_FALSE(fs::is_symlink(d.file("p/s/qvzzzz.000")));
}

// A folder whose group write was cut, then copied (with its temporaries,
// as cp -a does, or without, as the workbench's copies do), moved, or
// named with a line break: the copy's journal speaks of the copy, which
// it cannot finish and says so without touching anything; the moved
// folder and the original finish as if nothing had happened.
TEST(CutSteps, ACopiedOrMovedFolderSpeaksOfItself)
{
    for (const char* project : {"p", "line\nbreak p"}) {
        SCOPED_TRACE(project);
        TempDir d;
        const std::string s = d.file(std::string(project) + "/s");
        d.write(std::string(project) + "/s/a.dat", "saved a");
        d.write(std::string(project) + "/s/b\nname.dat", "saved b");
        // Cut after the first file went in.
        ASSERT_EQ(RunCutAt(2, {}, [&] {
                      return WriteFilesAtomic({{JoinPath(s, "a.dat"), "edited a"}, {JoinPath(s, "b\nname.dat"), "edited b"}}).ok;
                  }),
                  kCrashSeamExit);
        for (const bool withTemporaries : {true, false}) {
            const std::string copy = d.file(withTemporaries ? "copy-a" : "copy");
            ASSERT_TRUE(CopyFolderTree(s, copy,
                                       [&](const std::string& rel) { return !withTemporaries && IsWriteTemporaryName(rel); })
                            .ok);
            const Tree before = TreeOf(copy);
            std::vector<std::string> notes;
            for (int open = 0; open < 2; ++open) {
                const FileResult r = FinishCutSteps(copy, notes);
                EXPECT_FALSE(r.ok);
                EXPECT_TRUE(Has(r.error, "cannot be finished here")) << r.error;
                EXPECT_TRUE(Has(r.error, "The folder now holds a.dat (")) << r.error;
                EXPECT_TRUE(Has(r.error, "b\nname.dat (")) << r.error;
                EXPECT_FALSE(Has(r.error + Joined(notes), "has been finished")) << r.error;
                EXPECT_EQ(TreeOf(copy), before);
            }
        }
        const std::string moved = d.file(std::string(project) + "/moved");
        fs::rename(s, moved);
        std::vector<std::string> notes;
        const FileResult r = FinishCutSteps(moved, notes);
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(Has(Joined(notes), "it has been finished")) << Joined(notes);
        EXPECT_EQ(TreeOf(moved), Files({{"a.dat", "edited a"}, {"b\nname.dat", "edited b"}}));
    }
}

// A discard cut by a crash, then the project moved to a path with a line
// break in it: the journal relates "~s" to "s" by name, so the next open
// finishes it there.
TEST(CutSteps, AMovedProjectFinishesItsDiscard)
{
    TempDir d;
    d.write("p/s/qvzzzz.000", "edited");
    d.write("p/~s/qvzzzz.000", "saved");
    fs::create_directory(d.file("p/~s/.replaced.x"));
    ASSERT_EQ(RunCutAt(2, {true, false, {}}, [&] {
                  return MoveEntriesIn(d.file("p/~s"), {"qvzzzz.000"}, d.file("p/s"), {}, d.file("p/~s/.replaced.x")).ok;
              }),
              kCrashSeamExit);
    fs::rename(d.file("p"), d.file("moved\nproject"));
    const FileResult r = FinishMoveEntriesIn(d.file("moved\nproject/~s"), d.file("moved\nproject/s"));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(d.read("moved\nproject/s/qvzzzz.000"), "saved");
    EXPECT_EQ(d.read("moved\nproject/~s/.replaced.x/qvzzzz.000"), "edited");
}

namespace {

// Runs `call`, which must return at once: when it has not within seconds
// (an open waiting on the FIFO at `fifo`), the FIFO is opened at both ends
// so that the call, and the test, can end, and the test fails.
FileResult ReturnsAtOnce(const std::string& fifo, const std::function<FileResult()>& call)
{
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "waited on " << fifo;
        const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
        const FileResult r = done.get();
        if (fd >= 0)
            ::close(fd);
        return r;
    }
    return done.get();
}

} // namespace

// What the open and the recovery read that may come from anyone, each a
// FIFO and then a sparse file of a terabyte: every call returns at once (a
// FIFO is never waited on, a huge record never read), the entry is named,
// and it stays where it was.
TEST(CutSteps, FifosAndHugeFilesAreNamedNeverWaitedOnOrRead)
{
    using Call = std::function<FileResult(const TempDir&, std::vector<std::string>&)>;
    const struct {
        const char* what;
        const char* entry;
        Call call;
        bool ok;    // the call succeeds around the entry
        bool named; // and names it
    } cases[] = {
        {"a scenario's record", "s/.nivor-step.AAAAAA",
         [](const TempDir& d, std::vector<std::string>& notes) { return FinishCutSteps(d.file("s"), notes); }, false, true},
        {"a backup's record of a move", "~s/.move-in-progress",
         [](const TempDir& d, std::vector<std::string>&) { return FinishMoveEntriesIn(d.file("~s"), d.file("s")); },
         false, true},
        {"a record in the project folder", ".nivor-step.AAAAAA",
         [](const TempDir& d, std::vector<std::string>& notes) {
             return FinishReplaceFolder(d.file("ProjectPEST"), ".ProjectPEST-new.", notes);
         },
         true, true},
        // Inputs set aside and moved back; no space was kept for the record.
        {"an aside folder's space mark", "s/.aside/.move-journal-space",
         [](const TempDir& d, std::vector<std::string>&) {
             return MoveEntriesIn(d.file("s/.aside"), {"a.dat"}, d.file("s"), {}, d.file("s/.aside/.replaced"));
         },
         true, false},
        {"an aside folder's space mark kept", "s/.aside/.move-journal-space",
         [](const TempDir& d, std::vector<std::string>&) { return ReserveMoveJournal(d.file("s/.aside")); }, false, true},
        // On a file system without links, the old bytes are copied aside.
        {"a store image a save replaces", "s/qvzzzz.000",
         [](const TempDir& d, std::vector<std::string>&) {
             SetRenameFaultsForTests({true, true, {}});
             const FileResult r =
                 WriteFilesAtomic({{d.file("s/qvzzzz.000"), "new 0"}, {d.file("s/qvzzzz.002"), "new 2"}});
             SetRenameFaultsForTests({});
             return r;
         },
         false, true},
    };
    for (const auto& c : cases) {
        for (const bool fifo : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (fifo ? ", a FIFO" : ", a terabyte"));
            TempDir d;
            d.write("s/qvzzzz.002", "saved 2");
            d.write("s/.aside/a.dat", "set aside");
            ASSERT_TRUE(MakeDirectory(d.file("s/.aside/.replaced")).ok);
            ASSERT_TRUE(MakeDirectory(d.file("~s")).ok);
            ASSERT_TRUE(MakeDirectory(d.file("ProjectPEST")).ok);
            const std::string entry = d.file(c.entry);
            if (fifo) {
                ASSERT_EQ(::mkfifo(entry.c_str(), 0644), 0);
            } else {
                d.write(c.entry, "");
                ASSERT_EQ(::truncate(entry.c_str(), off_t(1) << 40), 0);
            }
            std::vector<std::string> notes;
            const FileResult r = ReturnsAtOnce(entry, [&] { return c.call(d, notes); });
            // A space mark that is a regular file, however large, serves.
            if (!fifo && Has(c.what, "space mark"))
                continue;
            struct stat st {};
            ASSERT_EQ(::lstat(entry.c_str(), &st), 0);
            EXPECT_EQ(S_ISFIFO(st.st_mode), fifo);
            EXPECT_EQ(r.ok, c.ok) << r.error;
            if (c.named) {
                EXPECT_TRUE(Has(r.error + Joined(notes), c.ok ? PathName(entry) : entry)) << r.error << Joined(notes);
            }
            EXPECT_EQ(st.st_size, fifo ? 0 : off_t(1) << 40);
        }
    }
}

// The project folder's recovery settles only its caller's own replacement:
// a record of another step found there (a replacement whose new folder is a
// scenario, a save whose delete is a scenario's live lock file) is kept as
// found, nothing it names is touched, and the notes name it.
TEST(CutSteps, TheProjectFolderSettlesOnlyItsOwnReplacement)
{
    TempDir d;
    d.write("p/ProjectPEST/main.pst", "earlier");
    d.write("p/.ProjectPEST-new.abc123/main.pst", "new");
    d.write("p/Field A/qvzzzz.000", "the scenario");
    d.write("p/.~Field A.lock", "");
    ASSERT_EQ(RunCutAt(2, {true, false, {}},
                       [&] {
                           return ReplaceFolder(d.file("p/ProjectPEST"), d.file("p/.ProjectPEST-new.abc123"),
                                                d.file("p/.ProjectPEST-new.abc123.earlier"))
                               .ok;
                       }),
              kCrashSeamExit);
    const auto id = [&](const std::string& name) {
        FileIdentity i;
        EXPECT_TRUE(IdentityOf(d.file("p/" + name), i)) << name;
        return std::to_string(i.dev) + " " + std::to_string(i.ino);
    };
    // Identities as a crafted record would have them: each step would run.
    d.write("p/.nivor-step.SCENAR", "NIVOR2 cut step replace\naside .ProjectPEST-new.x.earlier\nfolder " +
                                        id(".ProjectPEST-new.abc123.earlier") + " ProjectPEST\nnew " + id("Field A") +
                                        " Field%20A\n");
    d.write("p/.nivor-step.LOCKED", "NIVOR2 cut step group\ndelete " + id(".~Field A.lock") +
                                        " .~Field%20A.lock .~Field%20A.lock.tmpAAAAAA\n");
    std::vector<std::string> notes;
    const FileResult r = FinishReplaceFolder(d.file("p/ProjectPEST"), ".ProjectPEST-new.", notes);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(Has(Joined(notes), "the earlier content is kept")) << Joined(notes);
    EXPECT_TRUE(Has(Joined(notes), ".nivor-step.LOCKED and .nivor-step.SCENAR")) << Joined(notes);
    EXPECT_EQ(TreeOf(d.file("p")).size(), 5u);
    EXPECT_EQ(d.read("p/ProjectPEST/main.pst"), "earlier");
    EXPECT_EQ(d.read("p/Field A/qvzzzz.000"), "the scenario");
    EXPECT_TRUE(fs::exists(d.file("p/.~Field A.lock")));
    EXPECT_TRUE(fs::exists(d.file("p/.nivor-step.SCENAR")));
    EXPECT_TRUE(fs::exists(d.file("p/.nivor-step.LOCKED")));
}

// A note lists a dozen names and counts the rest: a folder from elsewhere
// may hold thousands.
TEST(CutSteps, ANoteListsADozenNamesAndCountsTheRest)
{
    TempDir d;
    for (int k = 0; k < 40; ++k)
        d.write("s/f" + std::to_string(100 + k) + ".tmpAAAAAA", "left");
    std::vector<std::string> notes;
    ASSERT_TRUE(FinishCutSteps(d.file("s"), notes).ok);
    ASSERT_EQ(notes.size(), 1u) << Joined(notes);
    EXPECT_TRUE(Has(notes[0], "f111.tmpAAAAAA and 28 more.")) << notes[0];
    EXPECT_FALSE(Has(notes[0], "f112"));
    EXPECT_TRUE(TreeOf(d.file("s")).empty());
}

// A group whose last step fails is undone; a crash anywhere in that undo
// leaves the group's new bytes where its record finds them, so the next
// open finishes it: the folder holds the group's state before or after,
// never a mix, and is not told to be a copy of another.
TEST(CutSteps, ACrashInAFailedGroupsUndoIsFinishedByTheNextOpen)
{
    const Tree before = Files({{"a.bin", "old a"}, {"b.bin", "old b"}, {"d.bin", "old d"}});
    const Tree after = Files({{"a.bin", "new a"}, {"b.bin", "new b"}, {"c.bin", "new c"}});
    for (const FileSystemKind& kind : kFileSystemKinds) {
        // The removal of d.bin, the last step, fails (a swap is no rename).
        RenameFaults faults = kind.faults;
        faults.failRenames = {faults.refuseSwaps ? 4 : 2};
        int cuts = 0;
        for (int k = 1;; ++k) {
            SCOPED_TRACE(std::string(kind.what) + ", cut before step " + std::to_string(k));
            TempDir d;
            d.write("s/a.bin", "old a");
            d.write("s/b.bin", "old b");
            d.write("s/d.bin", "old d");
            const int code = RunCutAt(k, faults, [&] {
                return WriteFilesAtomic(
                           {{d.file("s/a.bin"), "new a"}, {d.file("s/b.bin"), "new b"}, {d.file("s/c.bin"), "new c"}},
                           {d.file("s/d.bin")})
                    .ok;
            });
            ASSERT_TRUE(code == 1 || code == kCrashSeamExit) << code;
            std::vector<std::string> notes;
            const FileResult r = FinishCutSteps(d.file("s"), notes);
            EXPECT_TRUE(r.ok) << r.error;
            EXPECT_FALSE(Has(r.error + Joined(notes), "copy")) << r.error << Joined(notes);
            const Tree s = TreeOf(d.file("s"));
            EXPECT_TRUE(s == before || s == after) << Joined(notes);
            if (code == 1) {
                EXPECT_EQ(s, before);
                break;
            }
            ++cuts;
        }
        EXPECT_GE(cuts, 4) << kind.what;
    }
}
