#include "platform/busywait.h"
#include "platform/openboxes.h"
#include "platform/prompter.h"
#include "platform/qtprompter.h"
#include "shared/notify.h"

#include "scripted_prompter.h"
#include "tempdir.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

TEST(Prompter, ScriptAnswersAndRecordsBoxes)
{
    ScriptedPrompter script;
    script.expectMessage(IDNO, "Save before").expectMessage(IDOK);
    EXPECT_EQ(NivorMessageBox(nullptr, "Save before closing?", "NIVOR2", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(AfxMessageBox("Done", MB_ICONINFORMATION), IDOK);
    ASSERT_EQ(script.messages().size(), 2u);
    EXPECT_EQ(script.messages()[0].caption, "NIVOR2");
    EXPECT_EQ(script.messages()[0].style, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(script.messages()[1].text, "Done");
}

TEST(Prompter, UnexpectedBoxFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter script;
            AfxMessageBox("surprise");
        },
        "unexpected message box");
    EXPECT_NONFATAL_FAILURE(AfxMessageBox("no script at all"), "unexpected message box");
}

TEST(Prompter, UnusedAnswerFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE({ ScriptedPrompter script; script.expectMessage(IDOK, "never"); },
                            "did not appear");
}

// A box held open while a message is asked meanwhile: the one its window
// closes is the one recorded as closed.
TEST(Prompter, AHeldBoxClosedByItsWindowIsTheOneMarked)
{
    QWidget window;
    ScriptedPrompter script;
    script.expectMessageWhileOpen(IDYES, "Replace", [&] {
        AfxMessageBox("Meanwhile");
        CloseWindowWhenFree(&window, [] {});
    });
    script.expectMessage(IDOK, "Meanwhile");
    EXPECT_EQ(NivorMessageBox(&window, "Replace it?", "NIVOR2", MB_YESNO), IDNO);
    ASSERT_EQ(script.messages().size(), 2u);
    EXPECT_TRUE(script.messages()[0].closedByWindow);
    EXPECT_FALSE(script.messages()[1].closedByWindow);
}

TEST(Prompter, ChoosersAndMenusFromScript)
{
    ScriptedPrompter script;
    script.expectFiles({"/tmp/a.met"}).expectFolder("").expectPopup(32853).expectViewer(true);
    FileRequest fr;
    fr.title = "Open";
    fr.filter = "Weather (*.met)|*.met||";
    EXPECT_EQ(CurrentPrompter().chooseFiles(fr), std::vector<std::string>{"/tmp/a.met"});
    EXPECT_EQ(CurrentPrompter().chooseFolder({"Pick", "/", nullptr}), "");
    EXPECT_EQ(CurrentPrompter().popupMenu({206, {{32853, "Copy"}}}), 32853);
    EXPECT_TRUE(CurrentPrompter().openInViewer({"/tmp/x.txt"}));
    EXPECT_EQ(script.fileRequests().at(0).filter, "Weather (*.met)|*.met||");
}

// A save chooser that offers a name whose replacing was refused is asked
// about it once more; refused twice, the save is taken as cancelled, not
// asked about for ever (a script, a stuck chooser). Another name after a
// refusal is taken.
TEST(Prompter, ASaveChooserOfferingARefusedNameAgainGivesUp)
{
    TempDir dir;
    dir.write("Example.met", "the user's weather\n");
    FileRequest r;
    r.initialDir = dir.path();
    {
        ScriptedPrompter script;
        script.expectFiles({dir.file("Example.met")})
            .expectMessage(IDNO, "Example.met already exists")
            .expectFiles({dir.file("Example.met")})
            .expectEnter("Example.met already exists");
        EXPECT_EQ(ChooseSaveFile(r), "");
        EXPECT_EQ(script.messages().size(), 2u);
        EXPECT_EQ(script.fileRequests().size(), 2u);
    }
    {
        ScriptedPrompter script;
        script.expectFiles({dir.file("Example.met")})
            .expectMessage(IDNO, "Example.met already exists")
            .expectFiles({dir.file("Other.met")});
        EXPECT_EQ(ChooseSaveFile(r), dir.file("Other.met"));
    }
    EXPECT_EQ(dir.read("Example.met"), "the user's weather\n");
}

TEST(Prompter, PlainCodeNotificationsBecomeBoxes)
{
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Invalid year");
    nivor::Notify("Invalid year in Julian Date.", nivor::NotifyIcon::Error);
    EXPECT_EQ(script.messages().at(0).style, unsigned(MB_OK | MB_ICONERROR));
}

TEST(QtPrompter, FilterNamesEachPatternListOnce)
{
    struct Case {
        const char* windows;
        const char* qt;
    };
    const Case cases[] = {
        {"NIVOR98 project files (*.qvp)|*.qvp||", "NIVOR98 project files (*.qvp)"},
        {"Plot Files|*.PLT;*.plt|All Files (*.*)|*.*||", "Plot Files (*.PLT *.plt);;All Files (*.*)"},
        {"Text (notes)|*.txt||", "Text (notes) (*.txt)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtFilterFromWindowsFilter(c.windows).toStdString(), c.qt) << c.windows;
}

// A question naming a long path (a scenario's folder too long for the
// engine) fits the screen: the path wraps at its "/", whole, so the name
// it ends with is read in full, and nothing of the text is lost.
TEST(QtPrompter, ABoxNamingALongPathFitsTheScreenWithThePathWhole)
{
    std::string path = "/home/someone/my work";
    for (int i = 0; i < 8; ++i)
        path += "/a rather long folder name number " + std::to_string(i) + "/Ñ'x-another_folder_without_blanks_" +
                std::to_string(i);
    path += "/Loam Maize Scenario With A Long Name";
    const std::string text = "The scenario's folder would be " + path + ", " + std::to_string(path.size()) +
                             " characters long.\nMake it all the same?";
    QtPrompter prompter;
    Prompter* previous = SetPrompter(&prompter);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = true;
        EXPECT_LE(box->frameGeometry().width(), screen.width());
        EXPECT_LE(box->frameGeometry().height(), screen.height());
        QString shown = box->text();
        shown.remove(QChar(0x200B));
        EXPECT_EQ(shown.toStdString(), text);
        box->reject();
    });
    poll.start(20);
    MessageRequest r;
    r.text = text;
    r.style = MB_YESNO | MB_ICONWARNING;
    EXPECT_EQ(CurrentPrompter().messageBox(r), IDNO);
    SetPrompter(previous);
    EXPECT_TRUE(seen);
}

// A question asked while the workbench is at work under the wait cursor (a
// scenario's open) shows the usual pointer; the wait cursor is back after.
TEST(QtPrompter, ABoxAskedDuringBusyWorkHasTheArrow)
{
    QtPrompter prompter;
    Prompter* previous = SetPrompter(&prompter);
    const BusyCursor busy;
    int shape = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shape = QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : -1;
        box->reject();
    });
    poll.start(20);
    MessageRequest r;
    r.text = "Keep going?";
    r.style = MB_OK;
    CurrentPrompter().messageBox(r);
    SetPrompter(previous);
    EXPECT_EQ(shape, int(Qt::ArrowCursor));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

// The workbench's own file choosers show hidden folders on Ctrl+H, as the
// messages naming a hidden folder (a scenario's files kept aside) say, and
// hide them again on the next.
TEST(QtPrompter, CtrlHShowsAndHidesHiddenFoldersInTheChoosers)
{
    TempDir dir;
    dir.write(".~Loam Maize.saved.Ab12Cd/qvzzzz.000", "saved");
    QtPrompter prompter;
    Prompter* previous = SetPrompter(&prompter);
    for (const bool folders : {false, true}) {
        SCOPED_TRACE(folders ? "folder chooser" : "file chooser");
        std::vector<bool> hidden;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            poll.stop();
            hidden.push_back(dlg->filter().testFlag(QDir::Hidden));
            // A shortcut of a window answers once that window is active, as the user's is.
            dlg->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
            for (int press = 0; press < 2; ++press) {
                QTest::keyClick(dlg, Qt::Key_H, Qt::ControlModifier);
                hidden.push_back(dlg->filter().testFlag(QDir::Hidden));
            }
            dlg->reject();
        });
        poll.start(20);
        if (folders) {
            FolderRequest r;
            r.initialDir = dir.path();
            EXPECT_EQ(CurrentPrompter().chooseFolder(r), "");
        } else {
            FileRequest r;
            r.initialDir = dir.path();
            EXPECT_TRUE(CurrentPrompter().chooseFiles(r).empty());
        }
        EXPECT_EQ(hidden, (std::vector<bool>{false, true, false}));
    }
    SetPrompter(previous);
}
