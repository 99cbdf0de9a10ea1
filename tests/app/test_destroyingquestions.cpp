// The questions whose one answer deletes, overwrites or discards, met as a
// user meets them from the workbench's start-up: each names that answer on
// a button of its own, and Escape, the title bar's close and Enter destroy
// nothing. And the folder a crash's open kept aside, asked about at each
// open until its own buttons answer.

#include "app/childframe.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/mdiclient.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarioview.h"
#include "app/workbenchstartup.h"
#include "app/workingbackup.h"
#include "platform/controls.h"
#include "platform/controls_lists.h"
#include "platform/prompter.h"
#include "platform/unreadprompt.h"
#include "resources/nivorresources.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/unreadrecords.h"

#include "appfixture.h"
#include "scripted_prompter.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace apptest;
using namespace nivor;

namespace {

const std::string kExample = std::string(NIVOR_SOURCE_DIR) + "/examples/Example";

// The bytes of every file of a folder, sub-folders included, by relative path.
std::map<std::string, std::string> Contents(const std::string& dir)
{
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            out[std::filesystem::relative(e.path(), dir).string()] = Read(e.path().string());
    return out;
}

// The example project as the test's current folder, the workbench started
// in it as main() starts it.
class DestroyingQuestions : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(CopyFolderTree(kExample, Cwd()).ok);
        RegisterWorkbench();
    }
    void TearDown() override
    {
        AppTest::TearDown();
        UndoWorkbenchRegistration();
    }
    std::string Scenario(const std::string& name = "Loam Maize") const { return JoinPath(Cwd(), name); }
    CMainFrame* Frame() const { return theApp.m_pMainWnd; }
    CProjectForm* Form() const { return dynamic_cast<CProjectForm*>(theApp.GetProjectTemplate()->GetFirstView()); }
    CListCtrl* List() const { return Form()->GetDlgItemAs<CListCtrl>(IDC_SCENARIO_LIST); }
    CScenarioView* View() const { return OpenScenarioView(); }
    void SelectScenario(const std::string& name) const
    {
        for (int i = 0; i < List()->GetItemCount(); ++i)
            if (List()->GetItemText(i, 0) == name)
                List()->SetSelected(i);
    }
    void ActivateProjectWindow() const
    {
        Frame()->MdiClient()->setActiveSubWindow(theApp.GetProjectTemplate()->GetFirstFrame());
        QCoreApplication::processEvents();
    }
    CScenarioView* OpenScenario(const std::string& name = "Loam Maize") const
    {
        ActivateProjectWindow();
        SelectScenario(name);
        Form()->GetDlgItemAs<CButton>(IDC_OPEN_SCENARIO)->Click();
        QCoreApplication::processEvents();
        return View();
    }
    bool ExitScenario() const
    {
        ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
        return PumpUntil([] { return theApp.GetScenarioTemplate()->GetFirstFrame() == nullptr; }, 5000);
    }
    void ClickToolbar(int command) const
    {
        for (QAction* a : Frame()->GetToolBar(IDR_MAINFRAME)->actions())
            if (a->property("nivorCommand").toInt() == command) {
                Frame()->UpdateToolbarUI();
                ASSERT_TRUE(a->isEnabled());
                a->trigger();
                return;
            }
        ADD_FAILURE() << "no toolbar button " << command;
    }
    // What a crash leaves of a scenario open with an edit: its working
    // backup, holding the last saved files, and the edit in its folder.
    void CrashWithAnEdit(const std::string& edit) const
    {
        ASSERT_TRUE(MakeScenarioBackup(Cwd(), "Loam Maize").ok);
        ASSERT_TRUE(WriteFileAtomic(JoinPath(Scenario(), edit), "a cultivar added as a sheet would\n").ok);
    }
};

enum class Way { Escape, Close, Enter };
const char* Named(Way way) { return way == Way::Escape ? "Escape" : way == Way::Close ? "close" : "Enter"; }

void ExpectAnsweredBy(ScriptedPrompter& script, Way way, const std::string& text)
{
    switch (way) {
    case Way::Escape: script.expectEscape(text); break;
    case Way::Close: script.expectClose(text); break;
    case Way::Enter: script.expectEnter(text); break;
    }
}

} // namespace

// Every question that destroys, answered by Escape, by the title bar's
// close and by Enter: its buttons (in the order OK, Cancel / Yes, No,
// Cancel) name the destroying answer, and nothing is deleted, overwritten
// or discarded.
TEST_F(DestroyingQuestions, EscapeCloseAndEnterDestroyNothing)
{
    const std::string users = Scenario("Loam Maize");
    // A scenario for each answer of the question that follows its deletion.
    (void)MakeDirectory(JoinPath(Cwd(), "Analysis"));
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(CopyFolderTree(users, Scenario("Spare " + std::to_string(k))).ok);
        ASSERT_TRUE(WriteFileAtomic(JoinPath(Cwd(), "Analysis/Spare " + std::to_string(k) + ".ana"), "analysis\n").ok);
    }
    ASSERT_TRUE(StartApp());
    QCoreApplication::processEvents();
    const std::map<std::string, std::string> saved = Contents(users);
    std::string project; // as it is when the project's deletion is asked
    TempDir met;
    met.write("Example.met", "the user's weather\n");
    const std::string cul = JoinPath(users, "mine.cul");

    struct Row {
        std::string question;
        std::vector<std::string> buttons;
        std::function<void(ScriptedPrompter&, int)> before; // what is answered first; k: the answer's number
        std::function<void(int)> ask;
        std::function<void(int)> expectKept;
    };
    const std::vector<Row> rows = {
        {"Delete selected scenario \"Loam Maize\"?", {"Delete", "Cancel"}, nullptr,
         [&](int) {
             ActivateProjectWindow();
             SelectScenario("Loam Maize");
             Form()->GetDlgItemAs<CButton>(IDC_DELETE_SCENARIO)->Click();
         },
         [&](int) { EXPECT_EQ(Contents(users), saved); }},
        {"Delete .ana File?", {"Delete", "No"},
         [](ScriptedPrompter& s, int k) {
             s.expectMessage(IDOK, "Delete selected scenario \"Spare " + std::to_string(k) + "\"?");
         },
         [&](int k) {
             SelectScenario("Spare " + std::to_string(k));
             Form()->GetDlgItemAs<CButton>(IDC_DELETE_SCENARIO)->Click();
         },
         [&](int k) {
             EXPECT_FALSE(PathExists(Scenario("Spare " + std::to_string(k))));
             EXPECT_EQ(Read(JoinPath(Cwd(), "Analysis/Spare " + std::to_string(k) + ".ana")), "analysis\n");
         }},
        {"Delete Current Project?", {"Delete Project", "Cancel"},
         [&](ScriptedPrompter&, int) { project = Read(JoinPath(Cwd(), "Project.qvp")); },
         [&](int) { ClickToolbar(ID_DELETE_PROJECT); },
         [&](int) {
             EXPECT_EQ(Read(JoinPath(Cwd(), "Project.qvp")), project);
             EXPECT_EQ(Contents(users), saved);
             EXPECT_EQ(theApp.Project().GetFolder(), Cwd());
         }},
        {"Example.MET already exists as Example.met.\nDo you want to replace it?", {"Replace", "No"},
         [&](ScriptedPrompter& s, int) { s.expectFiles({met.file("Example.MET")}).expectFiles({}); },
         [&](int) {
             FileRequest r;
             r.initialDir = met.path();
             EXPECT_EQ(ChooseSaveFile(r), "");
         },
         [&](int) { EXPECT_EQ(met.read("Example.met"), "the user's weather\n"); }},
        {"Example.met already exists.\nDo you want to replace it?", {"Replace", "No"},
         [&](ScriptedPrompter& s, int) { s.expectFiles({met.file("Example.met")}).expectFiles({}); },
         [&](int) {
             FileRequest r;
             r.initialDir = met.path();
             EXPECT_EQ(ChooseSaveFile(r), "");
         },
         [&](int) { EXPECT_EQ(met.read("Example.met"), "the user's weather\n"); }},
        {"could not be read and will be removed from", {"Save Anyway", "No"}, nullptr,
         [&](int) {
             UnreadRecords u;
             u.count = 2;
             u.file = met.file("Example.met");
             EXPECT_EQ(AskBeforeSideFileSave(Frame(), u, true), SaveStep::StayOpen);
         },
         [&](int) { EXPECT_EQ(met.read("Example.met"), "the user's weather\n"); }},
        {"Ok to delete Experimental data file?", {"Delete", "No"},
         nullptr,
         [&](int) {
             if (!View()) {
                 ASSERT_NE(OpenScenario(), nullptr);
             }
             ChooseScenarioMenuItem(ID_DELETE_EXPERIMENTAL_DATA);
         },
         [&](int) { EXPECT_EQ(Read(JoinPath(users, "expdata.dat")), saved.at("expdata.dat")); }},
        {"Ok to delete DSSAT cultivar and qvx files?", {"Delete", "No"},
         [&](ScriptedPrompter&, int) { ASSERT_TRUE(WriteFileAtomic(cul, "the user's cultivar\n").ok); },
         [&](int) { ChooseScenarioMenuItem(ID_DELETE_DSSAT_FILES); },
         [&](int) { EXPECT_EQ(Read(cul), "the user's cultivar\n"); }},
        // Enter saves the edit, Escape and the close keep the window open with it.
        {"Save before closing?", {"Save", "Discard", "Cancel"},
         [&](ScriptedPrompter&, int) { View()->SetDlgItemText(CScenarioView::IDC_DESCRIPTION, "Kept edit"); },
         [&](int) { ChooseScenarioMenuItem(ID_EXIT_SCENARIO); },
         [&](int k) {
             if (k < 2) {
                 ASSERT_NE(View(), nullptr);
                 EXPECT_EQ(View()->GetDlgItemText(CScenarioView::IDC_DESCRIPTION), "Kept edit");
                 return;
             }
             ASSERT_TRUE(PumpUntil([] { return theApp.GetScenarioTemplate()->GetFirstFrame() == nullptr; }, 5000));
             ASSERT_NE(OpenScenario(), nullptr);
             EXPECT_EQ(View()->GetDlgItemText(CScenarioView::IDC_DESCRIPTION), "Kept edit");
         }},
    };
    for (const Row& row : rows) {
        int k = 0;
        for (const Way way : {Way::Escape, Way::Close, Way::Enter}) {
            SCOPED_TRACE(row.question + " answered by " + Named(way));
            ScriptedPrompter script;
            if (row.before)
                row.before(script, k);
            ExpectAnsweredBy(script, way, row.question);
            row.ask(k);
            ASSERT_FALSE(script.messages().empty());
            const ScriptedMessage& m = script.messages().back();
            EXPECT_EQ(m.buttons, row.buttons);
            EXPECT_NE(m.destroys, 0);
            EXPECT_NE(m.enterAnswer, m.destroys);
            EXPECT_NE(m.closingAnswer, m.destroys);
            row.expectKept(k);
            ++k;
        }
    }
}

// The folder an open keeps aside after a crash holds the scenario's last
// saved files: Escape and the title bar's close on the next open's question
// leave it and its files as they are, and the open after asks again; only
// its own button removes it. Enter keeps it, and it is asked about no more.
TEST_F(DestroyingQuestions, AFolderKeptAsideAfterACrashGoesOnlyByItsOwnButton)
{
    CrashWithAnEdit("edited.cul");
    ASSERT_TRUE(StartApp());
    QCoreApplication::processEvents();
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "The scenario \"Loam Maize\" holds changes that may not have been saved");
        ASSERT_NE(OpenScenario(), nullptr);
        ASSERT_TRUE(ExitScenario());
    }
    const std::vector<std::string> kept = KeptAsideFolders(Cwd(), "Loam Maize");
    ASSERT_EQ(kept.size(), 1u);
    const std::map<std::string, std::string> held = Contents(kept[0]);
    ASSERT_TRUE(held.count("Scenario.qvp") && held.count("qvzzzz.001"));
    const std::string question = "The files the scenario \"Loam Maize\" held when it was opened or last saved";
    for (const Way way : {Way::Escape, Way::Close}) {
        SCOPED_TRACE(Named(way));
        ScriptedPrompter script;
        ExpectAnsweredBy(script, way, question);
        ASSERT_NE(OpenScenario(), nullptr);
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages()[0].buttons, (std::vector<std::string>{"Keep It", "Remove It", "Ask Later"}));
        EXPECT_NE(script.messages()[0].text.find("Ask Later, Escape or closing this box leaves the folder as it is, "
                                                 "and the next open asks again."),
                  std::string::npos);
        ASSERT_TRUE(ExitScenario());
        EXPECT_EQ(Contents(kept[0]), held);
        EXPECT_EQ(KeptAsideToAsk(Cwd(), "Loam Maize"), kept);
    }
    {
        ScriptedPrompter script;
        script.expectMessage(IDNO, question);
        ASSERT_NE(OpenScenario(), nullptr);
        ASSERT_TRUE(ExitScenario());
    }
    EXPECT_FALSE(PathExists(kept[0]));
    EXPECT_TRUE(KeptAsideFolders(Cwd(), "Loam Maize").empty());

    // Another crash: Enter keeps the folder, and no open asks again.
    CrashWithAnEdit("edited again.cul");
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "holds changes that may not have been saved");
        ASSERT_NE(OpenScenario(), nullptr);
        ASSERT_TRUE(ExitScenario());
        script.expectEnter(question);
        ASSERT_NE(OpenScenario(), nullptr);
        ASSERT_TRUE(ExitScenario());
    }
    const std::vector<std::string> second = KeptAsideFolders(Cwd(), "Loam Maize");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(KeptAsideToAsk(Cwd(), "Loam Maize").empty());
    ScriptedPrompter none;
    ASSERT_NE(OpenScenario(), nullptr);
    ASSERT_TRUE(ExitScenario());
    EXPECT_TRUE(PathExists(JoinPath(second[0], "qvzzzz.001")));
}
