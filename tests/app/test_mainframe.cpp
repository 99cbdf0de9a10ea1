/*
 * Starts the application before each fixture test and drives its main window as a user would,
 * through commands, menu popups and close(), then checks how menus, toolbars, status bar and
 * dialogs follow the active child window. The fixture tests work on the one global theApp, so
 * factories and dialog hooks plugged in by a test are taken out again afterwards. Closed windows
 * are looked for only after processEvents, which lets pending window work finish. A modal dialog
 * holds up the command that opened it, so a timer queued beforehand reads and closes it from
 * inside its own event loop. The window placement test at the end needs only an MDI area and runs
 * without the fixture.
 */
#include "app/aboutdlg.h"
#include "app/childframe.h"
#include "app/creditsdialog.h"
#include "app/creditstatic.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/mdiclient.h"
#include "app/nivor98app.h"
#include "app/scenarioview.h"
#include "platform/textviewer.h"
#include "shared/fileio.h"
#include "shared/standinmark.h"
#include "resources/nivorresources.h"

#include "appfixture.h"
#include "scripted_prompter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A scenario view as the scenario subsystem will plug it in.
class FakeScenarioView : public QWidget, public CCmdTarget {
public:
    FakeScenarioView()
    {
        setWindowTitle("Wheat");
        OnCommand(ID_RUN_WITH_UNCERTAINTY, [this] { ++runs; });
        // The flag is read each time the item's state is asked for, so a test can flip
        // hasParameterSets on a live view and see the change at the next popup update.
        OnUpdateCommandUI(ID_RUN_WITH_UNCERTAINTY, [this](CCmdUI* ui) { ui->Enable(hasParameterSets); });
        // An empty handler still counts as a handler, so the command is not treated as one that
        // nobody handles.
        OnCommand(ID_EXIT_SCENARIO, [] {});
    }
    bool CanCloseFrame() override
    {
        // Counted before the answer is given, so refused closings are included and a test can tell
        // exactly how often the frame asked.
        ++asked;
        return allowClose;
    }
    int runs = 0;
    int asked = 0;
    bool hasParameterSets = false;
    bool allowClose = true;
};

// The texts keep their ampersands, which mark the access keys, so expected lists must spell
// "&File" and not "File". The order is that of the menu bar.
QStringList MenuBarTexts(QMainWindow* w)
{
    QStringList texts;
    for (QAction* a : w->menuBar()->actions())
        texts << a->text();
    return texts;
}

class MainFrameTest : public AppTest {
protected:
    // The hooks live in the global theApp and would outlast the test, while several of the lambdas
    // put there refer to locals of a test body. They are cleared before the base class takes the
    // application down, so nothing can call them from then on.
    void TearDown() override
    {
        theApp.GetScenarioTemplate()->SetViewFactory(nullptr);
        theApp.GetProjectTemplate()->SetViewFactory(nullptr);
        theApp.m_pfnNewProjectDialog = nullptr;
        theApp.m_pfnOpenProjectDialog = nullptr;
        AppTest::TearDown();
    }
    // A fatal assertion here makes GoogleTest skip the test body, so the tests may use `frame`
    // without checking it for null.
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(StartApp());
        frame = theApp.m_pMainWnd;
        ASSERT_NE(frame, nullptr);
    }
    // Opens a scenario window around a FakeScenarioView and hands back that view, or null if
    // opening never reached the factory. The factory writes to a local of this call, so it serves
    // only the OpenDocumentFile below; open a further scenario by calling this function again,
    // which plugs in a fresh factory.
    FakeScenarioView* OpenScenario()
    {
        FakeScenarioView* view = nullptr;
        theApp.GetScenarioTemplate()->SetViewFactory(
            [&view](CDocTemplate&, const std::string&) { return view = new FakeScenarioView; });
        theApp.GetScenarioTemplate()->OpenDocumentFile();
        return view;
    }
    // Taken from theApp after start-up and not owned here. It is not refreshed if a test starts
    // the application a second time.
    CMainFrame* frame = nullptr;
};

} // namespace

TEST_F(MainFrameTest, StartsWithTheProjectWindowMenusAndToolbar)
{
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), "NIVOR2 Version 4.5 (12.16.2023) - Project");
    EXPECT_EQ(theApp.GetProjectTemplate()->GetFrames().size(), 1u);
    EXPECT_EQ(frame->GetShownMenuId(), IDR_PROJECT);
    EXPECT_EQ(MenuBarTexts(frame), (QStringList{"&File", "&View", "&Meteorology", "&Batch Simulations",
                                                "&Project Summary", "Project P-&Est", "&Window", "&Help"}));
    // isHidden tells whether the bar itself was hidden, whatever the state of its parents, which
    // is what matters for choosing one bar out of three.
    EXPECT_FALSE(frame->m_wndProjectBar->isHidden());
    EXPECT_TRUE(frame->m_wndScenarioBar->isHidden());
    EXPECT_TRUE(frame->m_wndPlotBar->isHidden());
    EXPECT_TRUE(frame->MdiClient()->HasBitmap());
    EXPECT_FALSE(theApp.Run().engine.Going());
    EXPECT_EQ(theApp.m_strHelpFilePath, theApp.Dirs().executable + "/NIVOR2.CHM");
}

// Goes through plot, scenario and no child at all. Each step must swap menu and toolbar together,
// and the last one falls back to the short IDR_MAINFRAME menu with three popups.
TEST_F(MainFrameTest, MenuAndToolbarFollowTheActiveChild)
{
    CChildFrame* plot = theApp.GetPlotTemplate()->OpenDocumentFile();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(frame->GetShownMenuId(), IDR_PLOT);
    EXPECT_TRUE(frame->m_wndProjectBar->isHidden());
    EXPECT_FALSE(frame->m_wndPlotBar->isHidden());

    OpenScenario();
    EXPECT_EQ(frame->GetShownMenuId(), IDR_SCENARIO);
    EXPECT_FALSE(frame->m_wndScenarioBar->isHidden());
    EXPECT_TRUE(frame->m_wndPlotBar->isHidden());
    EXPECT_EQ(frame->windowTitle(), "NIVOR2 Version 4.5 (12.16.2023) - Wheat");

    theApp.CloseAllDocumentWindows();
    // Lets the closed windows finish going away; the menu is compared only after that.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->GetShownMenuId(), IDR_MAINFRAME);
    EXPECT_EQ(MenuBarTexts(frame), (QStringList{"&File", "&View", "&Help"}));
    EXPECT_EQ(theApp.GetPlotTemplate()->GetFirstFrame(), nullptr);
}

TEST_F(MainFrameTest, ItemsWithoutAHandlerAreDisabled)
{
    QMenu* file = frame->FindPopup(IDR_PROJECT, "&File");
    ASSERT_NE(file, nullptr);
    // Enabled states are worked out when a popup is updated, as happens when a user opens it, so
    // this has to come before the isEnabled checks.
    frame->UpdateMenuPopup(file);
    EXPECT_TRUE(frame->FindMenuAction(IDR_PROJECT, ID_DELETE_PROJECT)->isEnabled());
    EXPECT_TRUE(frame->FindMenuAction(IDR_PROJECT, ID_APP_EXIT)->isEnabled());
    EXPECT_TRUE(frame->FindMenuAction(IDR_PROJECT, ID_FILE_CLOSE)->isEnabled());
    EXPECT_FALSE(frame->FindMenuAction(IDR_PROJECT, ID_FILE_SAVE)->isEnabled()); // the project window has none yet
    EXPECT_FALSE(frame->FindMenuAction(IDR_PROJECT, ID_EXPORT_VAXO)->isEnabled()); // grayed for good
    // The command is refused when sent directly too, not merely shown grey in the menu.
    EXPECT_FALSE(frame->SendCommand(ID_FILE_SAVE));

    QMenu* view = frame->FindPopup(IDR_PROJECT, "&View");
    frame->UpdateMenuPopup(view);
    QAction* statusItem = frame->FindMenuAction(IDR_PROJECT, ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(statusItem->isChecked());
    EXPECT_TRUE(frame->SendCommand(ID_VIEW_STATUS_BAR));
    // The popup is updated again before the check mark is read, as it would be when the user
    // reopens the menu.
    frame->UpdateMenuPopup(view);
    EXPECT_FALSE(statusItem->isChecked());
    EXPECT_TRUE(frame->statusBar()->isHidden());

    frame->UpdateToolbarUI();
    // Keys of commands nobody handles pass on to the focused control.
    ASSERT_NE(frame->FindAccelerator("Ctrl+S"), nullptr);
    EXPECT_FALSE(frame->FindAccelerator("Ctrl+S")->isEnabled());
    EXPECT_FALSE(frame->FindAccelerator("Ctrl+C")->isEnabled());
    EXPECT_NE(frame->FindAccelerator("Shift+Insert"), nullptr);
    // Starts as false so that the test also fails if the bar has no Save button at all, not only
    // if the button is enabled.
    bool sawDisabled = false;
    for (QAction* a : frame->m_wndProjectBar->actions())
        if (a->property("nivorCommand").toInt() == ID_FILE_SAVE)
            sawDisabled = !a->isEnabled();
    EXPECT_TRUE(sawDisabled);
}

// The active scenario window decides (it knows its folder's parameter sets).
TEST_F(MainFrameTest, RunPopupGraysUncertaintyAsTheActiveScenarioSays)
{
    FakeScenarioView* view = OpenScenario();
    QMenu* run = frame->FindPopup(IDR_SCENARIO, "&Run...");
    ASSERT_NE(run, nullptr);
    QAction* uncertainty = frame->FindMenuAction(IDR_SCENARIO, ID_RUN_WITH_UNCERTAINTY);
    frame->UpdateMenuPopup(run);
    EXPECT_FALSE(uncertainty->isEnabled());
    // Sending the command asks the same view as the popup does, so a greyed command cannot be run
    // by another route.
    EXPECT_FALSE(frame->SendCommand(ID_RUN_WITH_UNCERTAINTY));

    view->hasParameterSets = true;
    frame->UpdateMenuPopup(run);
    EXPECT_TRUE(uncertainty->isEnabled());
    EXPECT_TRUE(frame->SendCommand(ID_RUN_WITH_UNCERTAINTY));
    // One and not two: the command sent while the item was grey never reached the handler.
    EXPECT_EQ(view->runs, 1);
}

TEST_F(MainFrameTest, StatusBarShowsNamesAndClock)
{
    InstallScenarioWindow();
    ASSERT_NE(OpenExampleScenario(Cwd()), nullptr);
    // Called directly so that the panes are filled at once instead of after the clock period of
    // 10000 ms.
    frame->OnUpdateClock();
    EXPECT_EQ(frame->GetPaneText(0).toStdString(), "PROJECT ==> Example    SCENARIO ==> Loam Maize");
    EXPECT_EQ(frame->GetPaneText(1), "CAP");
    EXPECT_EQ(frame->GetPaneText(2), "NUM");
    EXPECT_EQ(frame->GetPaneText(3), "SCRL");
    // Only the ending is compared, which AM and PM share, so the result does not depend on the
    // time of day.
    EXPECT_TRUE(frame->GetPaneText(4).endsWith("M "));
    EXPECT_EQ(CMainFrame::kClockPeriodMs, 10000);
    // Without the project window only the scenario is named.
    theApp.GetProjectTemplate()->CloseAllDocuments();
    QCoreApplication::processEvents();
    frame->OnUpdateClock();
    // The four blanks that separate the two names stay in front when the project part is missing.
    EXPECT_EQ(frame->GetPaneText(0).toStdString(), "    SCENARIO ==> Loam Maize");
}

// Counts the questions put to the view: one for the main window with another child active, one
// with the scenario active, one for the scenario's own frame. Each refusal must leave the windows
// open, and only then is closing allowed.
TEST_F(MainFrameTest, ClosingGoesToAnOpenScenarioAndRunsItsExit)
{
    FakeScenarioView* view = OpenScenario();
    CChildFrame* scenarioFrame = theApp.GetScenarioTemplate()->GetFirstFrame();
    // Another window active: the scenario window comes forward and its Exit
    // decides; Cancel keeps everything open.
    frame->MdiClient()->setActiveSubWindow(theApp.GetProjectTemplate()->GetFirstFrame());
    view->allowClose = false;
    // close() returns false when the close event was refused, so this shows that the view's answer
    // reached the main window.
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(view->asked, 1);
    EXPECT_EQ(frame->MDIGetActive(), scenarioFrame);
    // On the scenario: the same.
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(view->asked, 2);
    EXPECT_NE(theApp.GetScenarioTemplate()->GetFirstFrame(), nullptr);
    // Closing the scenario's own frame asks too; a chart window never asks.
    EXPECT_FALSE(scenarioFrame->close());
    EXPECT_EQ(view->asked, 3);
    view->allowClose = true;
    // With the view's consent the main window closes and takes the project window with it, which
    // is checked once pending events have run.
    EXPECT_TRUE(frame->close());
    QCoreApplication::processEvents();
    EXPECT_EQ(theApp.GetProjectTemplate()->GetFirstFrame(), nullptr);
}

TEST_F(MainFrameTest, CommandLineScenarioLeavesOnlyTheScenarioWindow)
{
    // The fixture has already started the application without arguments. It is ended and its state
    // reset so that StartApp can run again with a command line; `frame` still refers to the first
    // start, so the rest of the test goes through theApp.
    theApp.ExitInstance();
    ResetAppState();
    TempDir project;
    const std::string scen = project.write("Wheat/Scenario.qvp", "");
    // The project window opens the scenario it finds named on the command line.
    theApp.GetProjectTemplate()->SetViewFactory([](CDocTemplate& t, const std::string&) {
        theApp.GetScenarioTemplate()->OpenDocumentFile();
        auto* w = new QWidget;
        w->setWindowTitle(QString::fromStdString(t.GetDocString(1)));
        return w;
    });
    ASSERT_TRUE(StartApp({scen}));
    // The project folder becomes the one that holds the named file: Wheat/Scenario.qvp gives the
    // folder Wheat.
    EXPECT_EQ(theApp.Project().GetFolder(), project.path() + "/Wheat");
    QCoreApplication::processEvents();
    EXPECT_EQ(theApp.GetProjectTemplate()->GetFirstFrame(), nullptr);
    EXPECT_NE(theApp.GetScenarioTemplate()->GetFirstFrame(), nullptr);
}

// Writes pictures of the main window, the About box and the credits for people to look at. Their
// contents are not compared; the test fails only if a grab or save fails or a bar is hidden.
TEST_F(MainFrameTest, ScreenshotShowsMenusToolbarAndStatusBar)
{
    // Set before OnUpdateClock, which builds the status bar text from the project's name.
    theApp.Project().SetFolder("/p/Example");
    frame->resize(1000, 640);
    frame->OnUpdateClock();
    QCoreApplication::processEvents();
    const QPixmap shot = frame->grab();
    ASSERT_FALSE(shot.isNull());
    const QString dir = QStringLiteral(NIVOR_BIN_DIR "/../screenshots");
    // Saving a pixmap does not create folders, so the path is made first; mkpath also succeeds if
    // it already exists.
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + "/mainframe.png"));

    CAboutDlg about;
    about.adjustSize();
    EXPECT_TRUE(about.grab().save(dir + "/about.png"));
    CCreditsDialog credits;
    // The credits are moved on by hand, since this dialog is never run and is only drawn into a
    // picture.
    for (int i = 0; i < 200; ++i)
        credits.Credits()->Step();
    credits.adjustSize();
    EXPECT_TRUE(credits.grab().save(dir + "/credits.png"));
    EXPECT_FALSE(frame->menuBar()->isHidden());
    EXPECT_FALSE(frame->statusBar()->isHidden());
}

TEST_F(MainFrameTest, InformationWindowsOpenFromTheirCommands)
{
    theApp.Project().SetFolder("/p/Field1");
    theApp.Project().SetScenarioDir("/p/Field1/Wheat");
    // Only the executable directory is named; the other directories take their default values.
    theApp.SetDirs({.executable = "/opt/nivor/bin"});
    struct {
        int command;
        const char* caption;
        const char* control;
        const char* text;
    } cases[] = {
        {ID_APP_ABOUT, "About NIVOR2", "1039", "/p/Field1"},
        {ID_CONTACT_US, "Contact Us ", "1564", "  Nivor Model Support \n"},
        {ID_WHATS_NEW, "What's New?", "1564", "Grisel overland flow erosion. Hermes Crop Model."},
    };
    // Pairs of control number and expected text. The paths are those set above or are built from
    // them: the folder /p/Field1 gives /p/Field1/Meteorology and /p/Field1/Analysis.
    const char* aboutBoxes[][2] = {{"1507", "NIVOR2 Version 4.5 (12.16.2023)"}, {"1010", "/p/Field1/Wheat"},
                                   {"1047", "/opt/nivor/bin"}, {"1055", "/p/Field1/Meteorology"},
                                   {"1059", "/p/Field1/Analysis"}};
    for (const auto& c : cases) {
        QString caption, text;
        QStringList about;
        // Queued before the command because SendCommand returns only when the dialog has closed.
        // For the same reason the lambda may capture the loop's locals by reference.
        QTimer::singleShot(0, [&] {
            QWidget* dlg = QApplication::activeModalWidget();
            ASSERT_NE(dlg, nullptr);
            caption = dlg->windowTitle();
            // The control is found by its object name, and its text may sit in an edit field or a
            // label, so both kinds are tried. If neither exists, text stays empty and the check
            // after the dialog fails.
            if (auto* edit = dlg->findChild<QLineEdit*>(c.control))
                text = edit->text();
            else if (auto* label = dlg->findChild<QLabel*>(c.control))
                text = label->text();
            if (c.command == ID_APP_ABOUT) {
                for (const auto& box : aboutBoxes)
                    about << static_cast<CAboutDlg*>(dlg)->ControlText(QString(box[0]).toInt());
            }
            // Ends the dialog's event loop, so everything to be read from it must be read before
            // this line.
            dlg->close();
        });
        EXPECT_TRUE(frame->SendCommand(c.command));
        EXPECT_EQ(caption, c.caption);
        EXPECT_TRUE(text.startsWith(c.text)) << text.toStdString();
        if (c.command == ID_APP_ABOUT) {
            // value() gives an empty string for an index past the end, so a list cut short by a
            // failure in the timer shows up as a mismatch and not as a crash.
            for (size_t i = 0; i < std::size(aboutBoxes); ++i)
                EXPECT_EQ(about.value(int(i)).toStdString(), aboutBoxes[i][1]);
        }
    }
}

// About names the programs in the executable directory that are stand-ins,
// and says nothing of them where there are none.
TEST_F(MainFrameTest, AboutNamesTheStandInsItRuns)
{
    TempDir exe;
    // The literal is split because a hex escape takes in all hex digits that follow; joined up,
    // the E of ELF would become part of the escape.
    exe.write("DIRIRirudazu", std::string("\x7f" "ELF") + nivor::kStandInMark);
    // A program without the mark, which must not appear in the note.
    exe.write("ANALYSIS", "#!/bin/sh\necho the real analysis\n");
    exe.write("pest/pest", nivor::kStandInMark);
    // The second case names the pest subfolder itself as the executable directory. It holds a
    // marked file called pest, yet the note stays empty: the program is looked for as pest/pest
    // below the executable directory.
    const struct {
        std::string executable;
        QString note;
    } cases[] = {
        {exe.path(), "These programs in the executable directory are stand-ins, whose results are not the model's: "
                     "DIRIRirudazu, pest/pest. Put the real programs there under the same names."},
        {exe.file("pest"), ""},
    };
    for (const auto& c : cases) {
        theApp.SetDirs({.executable = c.executable});
        // A starting text that no dialog produces, so that an About box that never opened is not
        // mistaken for one without a note.
        QString note = "(no About box)";
        QTimer::singleShot(0, [&] {
            QWidget* dlg = QApplication::activeModalWidget();
            ASSERT_NE(dlg, nullptr);
            auto* label = dlg->findChild<QLabel*>("standins");
            note = label ? label->text() : QString();
            dlg->close();
        });
        EXPECT_TRUE(frame->SendCommand(ID_APP_ABOUT));
        EXPECT_EQ(note.toStdString(), c.note.toStdString());
    }
}

TEST_F(MainFrameTest, ProjectDialogsReopenTheProjectWindow)
{
    EXPECT_FALSE(frame->GetCommandUI(ID_FILE_NEW).m_bEnabled); // no dialog plugged in yet
    int shown = 0;
    // Captured by reference, so the one hook first plays a cancelled dialog and later, once set to
    // true, a confirmed one.
    bool ok = false;
    theApp.m_pfnNewProjectDialog = [&] {
        ++shown;
        return ok;
    };
    theApp.GetPlotTemplate()->OpenDocumentFile();
    CChildFrame* before = theApp.GetProjectTemplate()->GetFirstFrame();
    // A chart window's menu has no New Project: neither has its key.
    EXPECT_FALSE(frame->SendCommand(ID_FILE_NEW));
    // Brings the project window back to the front, whose menu does offer the command.
    frame->MdiClient()->setActiveSubWindow(before);

    EXPECT_TRUE(frame->SendCommand(ID_FILE_NEW)); // cancelled: nothing changes
    QCoreApplication::processEvents();
    EXPECT_EQ(theApp.GetProjectTemplate()->GetFirstFrame(), before);
    ok = true;
    EXPECT_TRUE(frame->SendCommand(ID_FILE_NEW)); // every window closes, a new project window opens
    QCoreApplication::processEvents();
    EXPECT_EQ(theApp.GetPlotTemplate()->GetFirstFrame(), nullptr);
    ASSERT_EQ(theApp.GetProjectTemplate()->GetFrames().size(), 1u);
    EXPECT_NE(theApp.GetProjectTemplate()->GetFirstFrame(), before);
    // While the engine is going the command answers with a message and does not call the hook, so
    // `shown` stays at 2: one cancelled and one confirmed dialog.
    theApp.Run().engine.Begin();
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Simulation model is executing try later");
        frame->SendCommand(ID_FILE_NEW);
    }
    EXPECT_EQ(shown, 2);
    theApp.Run().engine.End();

    // Stands for a dialog that could not open the project: the text it leaves in message appears
    // in a warning box, and the command still counts as handled.
    theApp.m_pfnOpenProjectDialog = [](std::string& message) {
        message = "Project.qvp not found";
        return 2;
    };
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Project.qvp not found");
    EXPECT_TRUE(frame->SendCommand(ID_FILE_OPEN));
    EXPECT_EQ(script.messages().at(0).style, unsigned(MB_OK | MB_ICONWARNING));
}

// The scenario and plot toolbars, hidden at start, get their buttons when
// first shown, whichever way: from the user's toolbar menu, or with a window
// of their kind; once, in the order of the toolbar table.
TEST_F(MainFrameTest, AHiddenToolbarHasItsButtonsWhenShown)
{
    // Lists a bar's buttons in the form of the resource tables, a command number for each button
    // and 0 for a separator, so that the two can be compared directly.
    auto commands = [](QToolBar* bar) {
        std::vector<int> ids;
        for (QAction* a : bar->actions())
            ids.push_back(a->isSeparator() ? 0 : a->property("nivorCommand").toInt());
        return ids;
    };
    const std::vector<int>& plotTable = NivorResources().toolbars.at(IDR_PLOT);
    const std::vector<int>& scenarioTable = NivorResources().toolbars.at(IDR_SCENARIO);

    // Triggers the same action that a toolbar menu offers the user, with no plot window open.
    frame->m_wndPlotBar->toggleViewAction()->trigger();
    EXPECT_FALSE(frame->m_wndPlotBar->isHidden());
    EXPECT_EQ(commands(frame->m_wndPlotBar), plotTable);

    ASSERT_NE(OpenScenario(), nullptr);
    EXPECT_FALSE(frame->m_wndScenarioBar->isHidden());
    // The bar the user had switched on gives way as soon as a scenario window becomes active.
    EXPECT_TRUE(frame->m_wndPlotBar->isHidden());
    EXPECT_EQ(commands(frame->m_wndScenarioBar), scenarioTable);
    // The child window and the frame carry the view's title once it is placed.
    EXPECT_EQ(theApp.GetScenarioTemplate()->GetFirstFrame()->windowTitle(), "Wheat");

    theApp.CloseAllDocumentWindows();
    QCoreApplication::processEvents();
    ASSERT_NE(OpenScenario(), nullptr);
    // Showing the bar a second time must not append the buttons again; the list would then be
    // twice as long as the table.
    EXPECT_EQ(commands(frame->m_wndScenarioBar), scenarioTable);
}

// A text file shown in the workbench: in the MDI area, closed by Escape; while
// a modal dialog is open (the project summary), a window of that dialog,
// usable at once, that moves into the MDI area when the dialog closes.
TEST_F(MainFrameTest, TheTextViewerIsUsableOverAModalDialogAndEscapeClosesIt)
{
    const std::string path = Cwd() + "/summary.txt";
    ASSERT_TRUE(nivor::WriteFileAtomic(path, "Month  Rain\n").ok);
    // Searches all widgets of the application because the viewer changes its parent during the
    // test and could not be found below one fixed window.
    auto viewers = [] {
        std::vector<CTextViewer*> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* v = qobject_cast<CTextViewer*>(w))
                out.push_back(v);
        return out;
    };

    QDialog modal(frame);
    CTextViewer* overModal = nullptr;
    QTimer::singleShot(0, &modal, [&] {
        ScriptedPrompter script;
        script.expectViewer(false);
        EXPECT_EQ(ViewFile(path, &modal), ViewResult::Workbench);
        ASSERT_EQ(viewers().size(), 1u);
        overModal = viewers()[0];
        // A modal dialog blocks input to other windows but not to its own child windows, so the
        // viewer must belong to the dialog to be usable.
        EXPECT_EQ(overModal->parentWidget(), &modal);
        EXPECT_TRUE(overModal->isWindow());
        EXPECT_TRUE(overModal->isVisible());
        modal.accept();
    });
    modal.exec();
    QCoreApplication::processEvents();
    ASSERT_EQ(viewers().size(), 1u);
    CTextViewer* viewer = viewers()[0];
    // The same object has moved, not a new viewer on the same file.
    EXPECT_EQ(viewer, overModal);
    auto* sub = qobject_cast<QMdiSubWindow*>(viewer->parentWidget());
    ASSERT_NE(sub, nullptr) << "still a window of the closed dialog";
    // Its Escape key closes the frame around it.
    QAction* escape = nullptr;
    for (QAction* a : viewer->actions())
        if (a->shortcut() == QKeySequence(Qt::Key_Escape))
            escape = a;
    ASSERT_NE(escape, nullptr);
    // Triggering the action itself spares the test from needing keyboard focus.
    escape->trigger();
    // The viewer is not expected to be gone at once, so events are pumped until no viewer is left
    // or the limit is reached.
    EXPECT_TRUE(PumpUntil([&] { return viewers().empty(); }, 2000));
}

// A greyed item shows no status-bar prompt when pointed at: its prompt, which
// says why Interactive Plotting is greyed, is its tool tip.
TEST_F(MainFrameTest, AGreyedMenuItemTellsWhyInItsToolTip)
{
    QAction* item = frame->FindMenuAction(IDR_SCENARIO, ID_INTERACTIVE_PLOTTING);
    ASSERT_NE(item, nullptr);
    auto* popup = qobject_cast<QMenu*>(item->parent());
    ASSERT_NE(popup, nullptr);
    frame->UpdateMenuPopup(popup);
    EXPECT_FALSE(item->isEnabled());
    // QMenu shows no tool tips unless told to, so the text checked below would otherwise never be
    // seen.
    EXPECT_TRUE(popup->toolTipsVisible());
    EXPECT_NE(item->toolTip().toStdString().find("Not in this version"), std::string::npos);
}

// A new window inside the workbench goes where it covers none of the
// others when there is room for it there (a scenario window beside the
// project window on a wide screen, below it on a tall one); where there is
// none it stays where it was put.
TEST(MdiClientPlacement, ANewWindowGoesBesideTheOthersWhereThereIsRoom)
{
    struct Case {
        QSize area;
        QPoint expected;
    };
    // The first window is 501 x 471 and the second 700 x 330. Side by side they need 501 + 700 =
    // 1201 in width, which fits 1300 but not 900 or 1000. One below the other they need 471 + 330
    // = 801 in height, which fits 900 but not 700. So the second goes to (501, 0), then to (0,
    // 471), and in the last case stays at (0, 0).
    for (const Case& c : {Case{{1300, 700}, {501, 0}}, Case{{900, 900}, {0, 471}}, Case{{1000, 700}, {0, 0}}}) {
        CMdiClient area;
        area.resize(c.area);
        area.show();
        QCoreApplication::processEvents();
        // Adds what the frame takes up, so that the viewport, where the windows lie, gets exactly
        // the size of the case. The difference can be measured only once the area has been shown
        // and laid out.
        area.resize(c.area + (area.size() - area.viewport()->size()));
        QCoreApplication::processEvents();
        auto add = [&](QSize size) {
            QMdiSubWindow* w = area.addSubWindow(new QWidget);
            // Both windows start in the same corner, so the second covers the first until it is
            // placed.
            w->setGeometry(QRect(QPoint(0, 0), size));
            w->show();
            return w;
        };
        add({501, 471});
        QMdiSubWindow* second = add({700, 330});
        area.PlaceBesideOthers(second);
        EXPECT_EQ(second->pos(), c.expected) << c.area.width() << "x" << c.area.height();
    }
}
