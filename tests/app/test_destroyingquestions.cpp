// The questions whose one answer deletes, overwrites or discards, met as a
// user meets them from the workbench's start-up: each names that answer on
// a button of its own, and Escape, the title bar's close and Enter destroy
// nothing. And the folder a crash's open kept aside, asked about at each
// open until its own buttons answer.

#include "app/childframe.h"
#include "app/importscenario.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/mdiclient.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarioview.h"
#include "app/workbenchstartup.h"
#include "app/workingbackup.h"
#include "input/simadjust.h"
#include "platform/dialog.h"
#include "platform/controls.h"
#include "platform/controls_lists.h"
#include "platform/prompter.h"
#include "platform/unreadprompt.h"
#include "resources/nivorresources.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/cmasters.h"
#include "shared/paths.h"
#include "shared/scenario.h"
#include "shared/scenariorecords.h"
#include "shared/store.h"
#include "shared/unreadrecords.h"

#include "appfixture.h"
#include "scripted_prompter.h"
#include "tempdir.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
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
    // As a click selects it: that row alone.
    void SelectScenario(const std::string& name) const
    {
        for (int i = 0; i < List()->GetItemCount(); ++i)
            List()->SetSelected(i, List()->GetItemText(i, 0) == name);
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

// Answers a form as a user does, on the shown dialog: Escape, the title
// bar's close, or Enter in the field that has the focus.
void AnswerForm(CDialog& dlg, Way way)
{
    dlg.show();
    QCoreApplication::processEvents();
    switch (way) {
    case Way::Escape: QTest::keyClick(&dlg, Qt::Key_Escape); break;
    case Way::Close: dlg.close(); break;
    case Way::Enter: QTest::keyClick(dlg.focusWidget() ? dlg.focusWidget() : &dlg, Qt::Key_Return); break;
    }
}

QPushButton* Button(CDialog& dlg, int id) { return qobject_cast<QPushButton*>(dlg.GetDlgItem(id)->widget()); }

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

// The forms whose OK replaces what the scenario holds, met from the menus:
// Import NIVOR *.DAT Files names its replacing button, and Escape, the title
// bar's close and Enter import nothing; only "Import and Replace" does. What
// If's Reset All Adjustments changes only the dialog's copy: Escape and the
// close leave the modifiers as saved, and its OK saves the Reset.
TEST_F(DestroyingQuestions, FormsThatReplaceKeepOnEscapeCloseAndEnter)
{
    const std::string legacy = JoinPath(Cwd(), "legacy");
    ASSERT_TRUE(CopyFolderTree(TestDataPath("oldfeed/keyword"), legacy).ok);
    // The companions a legacy scenario had beside its input files.
    for (const auto& [name, text] : std::map<std::string, std::string>{
             {"MAIZE.QVQ", "maize selection\n"}, {"MZCER.CUL", "cultivars\n"}, {"maize.qvx", ""}})
        ASSERT_TRUE(WriteFileAtomic(JoinPath(legacy, name), text).ok);
    ASSERT_TRUE(StartApp());
    QCoreApplication::processEvents();
    ASSERT_NE(OpenScenario(), nullptr);
    const std::string users = Scenario();
    const std::map<std::string, std::string> saved = Contents(users);

    for (const Way way : {Way::Escape, Way::Close, Way::Enter}) {
        SCOPED_TRACE(std::string("Import answered by ") + Named(way));
        ScriptedPrompter script; // no box: nothing is imported, nothing told
        bool shown = false;
        SetModalHook([&](CDialog& d) {
            auto& dlg = dynamic_cast<CImportScenario&>(d);
            shown = true;
            EXPECT_EQ(dlg.GetDlgItemText(IDOK), "Import and Replace");
            EXPECT_FALSE(Button(dlg, IDOK)->isDefault());
            EXPECT_TRUE(Button(dlg, IDCANCEL)->isDefault());
            dlg.SetDlgItemText(CImportScenario::IDC_FOLDER, legacy);
            dlg.GetDlgItem(CImportScenario::IDC_FOLDER)->widget()->setFocus();
            AnswerForm(dlg, way);
            EXPECT_TRUE(dlg.IsEnded());
            EXPECT_EQ(dlg.GetResult(), IDCANCEL);
        });
        ChooseScenarioMenuItem(ID_IMPORT_DAT_FILES);
        SetModalHook({});
        EXPECT_TRUE(shown);
        EXPECT_EQ(Contents(users), saved);
    }
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Import complete.");
        SetModalHook([&](CDialog& dlg) {
            dlg.SetDlgItemText(CImportScenario::IDC_FOLDER, legacy);
            Button(dlg, IDOK)->click();
        });
        ChooseScenarioMenuItem(ID_IMPORT_DAT_FILES);
        SetModalHook({});
        EXPECT_NE(Read(StorePath(users, 0)), saved.at("qvzzzz.000"));
    }

    // What If: the Reset is the dialog's until its OK.
    const std::string whatIf = Read(StorePath(users, 4));
    CMasters edited{};
    ASSERT_TRUE(LoadStore(edited, users).ok);
    edited.shiftIrrigation = 9;
    ASSERT_TRUE(SaveStore(edited, users).ok);
    View()->GetScenario().Records().masters = edited;
    const std::string shifted = Read(StorePath(users, 4));
    ASSERT_NE(shifted, whatIf);
    for (const Way way : {Way::Escape, Way::Close}) {
        SCOPED_TRACE(std::string("What If answered by ") + Named(way));
        ScriptedPrompter script;
        SetModalHook([&](CDialog& dlg) {
            Button(dlg, CSimAdjust::IDC_RESET)->click();
            AnswerForm(dlg, way);
            EXPECT_EQ(dlg.GetResult(), IDCANCEL);
        });
        ChooseScenarioMenuItem(ID_WHAT_IF);
        SetModalHook({});
        EXPECT_EQ(Read(StorePath(users, 4)), shifted);
        EXPECT_EQ(View()->GetScenario().Records().masters.shiftIrrigation, 9);
    }
    {
        ScriptedPrompter script;
        SetModalHook([&](CDialog& dlg) {
            Button(dlg, CSimAdjust::IDC_RESET)->click();
            Button(dlg, IDOK)->click();
        });
        ChooseScenarioMenuItem(ID_WHAT_IF);
        SetModalHook({});
        CMasters reset{};
        ASSERT_TRUE(LoadStore(reset, users).ok);
        EXPECT_EQ(reset.shiftIrrigation, 0);
        EXPECT_EQ(View()->GetScenario().Records().masters.shiftIrrigation, 0);
    }
    ScriptedPrompter script;
    if (View()->HasUnsavedChanges())
        script.expectMessage(IDNO, "Save before closing?");
    ASSERT_TRUE(ExitScenario());
}

// Delete Scenario asks about the scenario's analysis file only when it has
// one, and names it; after Escape the scenario stays selected, so that the
// next Delete Scenario asks again.
TEST_F(DestroyingQuestions, DeleteScenarioAsksAboutTheAnalysisFileItHasAndKeepsTheSelection)
{
    (void)MakeDirectory(JoinPath(Cwd(), "Analysis"));
    ASSERT_TRUE(CopyFolderTree(Scenario(), Scenario("Without")).ok);
    ASSERT_TRUE(CopyFolderTree(Scenario(), Scenario("With")).ok);
    const std::string ana = JoinPath(Cwd(), "Analysis/With.ana");
    ASSERT_TRUE(WriteFileAtomic(ana, "analysis\n").ok);
    ASSERT_TRUE(StartApp());
    QCoreApplication::processEvents();
    const auto selected = [this] {
        const int row = List()->GetSelectionMark();
        return row < 0 ? std::string() : List()->GetItemText(row, 0);
    };
    {
        ScriptedPrompter script;
        script.expectEscape("Delete selected scenario \"Without\"?");
        script.expectMessage(IDOK, "Delete selected scenario \"Without\"?"); // no question after: no .ana
        SelectScenario("Without");
        Form()->GetDlgItemAs<CButton>(IDC_DELETE_SCENARIO)->Click();
        EXPECT_TRUE(PathExists(Scenario("Without")));
        EXPECT_EQ(selected(), "Without");
        Form()->GetDlgItemAs<CButton>(IDC_DELETE_SCENARIO)->Click();
        EXPECT_EQ(script.messages().size(), 2u);
        EXPECT_FALSE(PathExists(Scenario("Without")));
    }
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Delete selected scenario \"With\"?");
        script.expectMessage(IDNO, "Delete .ana File?\n" + ana);
        SelectScenario("With");
        Form()->GetDlgItemAs<CButton>(IDC_DELETE_SCENARIO)->Click();
        EXPECT_FALSE(PathExists(Scenario("With")));
        EXPECT_EQ(Read(ana), "analysis\n");
    }
}
