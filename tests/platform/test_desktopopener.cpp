#include "platform/desktopopener.h"
#include "platform/prompter.h"
#include "platform/textviewer.h"

#include "fakedesktop.h"
#include "pumpuntil.h"
#include "scripted_prompter.h"
#include "tempdir.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// What the desktop's opener did decides whether the file counts as shown:
// an opener that fails at once (exit 4: no terminal program for a terminal
// editor) is a failure, so the workbench shows the file itself.
TEST(DesktopOpener, OnlyAnOpenerThatDidNotFailHasShownTheFile)
{
    TempDir dir;
    const std::string file = dir.write("NIVOR2.LOG", "engine output\n");
    struct Case {
        int exitCode;
        int seconds;
        bool shown;
    } cases[] = {
        {0, 0, true},  // handed to a running desktop
        {4, 0, false}, // "x-terminal-emulator: not found"
        {3, 0, false},
        {0, 5, true},  // still running: it waits for the application it started
    };
    for (const Case& c : cases) {
        FakeDesktop desktop(c.exitCode, c.seconds);
        EXPECT_EQ(OpenInDesktopViewer({file}, 1000), c.shown) << c.exitCode << " after " << c.seconds << " s";
        EXPECT_EQ(desktop.Opened(), file + "\n");
    }
    FakeDesktop desktop(0);
    EXPECT_FALSE(OpenInDesktopViewer({dir.file("missing.txt")}));
    EXPECT_EQ(desktop.Opened(), "");
}

// The desktop's programs take seconds on some desktops: meanwhile the wait
// cursor shows and the windows are painted, and it goes when the opener has
// been watched.
TEST(DesktopOpener, TheWaitCursorShowsWhileTheDesktopIsAsked)
{
    TempDir dir;
    const std::string file = dir.write("NIVOR2.LOG", "engine output\n");
    FakeDesktop desktop(0, 5); // still running when the watch ends
    int shape = -1;
    QTimer::singleShot(100, [&] {
        if (const QCursor* cursor = QGuiApplication::overrideCursor())
            shape = cursor->shape();
    });
    EXPECT_TRUE(OpenInDesktopViewer({file}, 1000));
    EXPECT_EQ(shape, Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// xdg-open has been seen to exit 4 after 3 s, long after the workbench took
// it as started: the request's handler hears of it then, with the exit
// code, and a late success or an opener still running says nothing.
TEST(DesktopOpener, AnOpenerThatFailsLateIsReportedWhenItEnds)
{
    TempDir dir;
    const std::string file = dir.write("NIVOR.OUT", "engine output\n");
    const struct {
        int exitCode;
        int lateFailure;
    } cases[] = {{4, 4}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exitCode);
        FakeDesktop desktop(c.exitCode, 1);
        int failed = 0;
        std::string failedPath;
        const auto onLateFailure = [&](const std::string& path, int code) {
            failedPath = path;
            failed = code;
        };
        EXPECT_TRUE(OpenInDesktopViewer({file, onLateFailure}, 200));
        EXPECT_EQ(failed, 0);
        PumpUntil([&] { return failed != 0; }, 2500); // the opener ends after 1 s
        EXPECT_EQ(failed, c.lateFailure);
        EXPECT_EQ(failedPath, c.lateFailure ? file : "");
    }
}

// The whole path a command takes: the opener fails after the watch, and the
// text file opens in the workbench's own window; a file that is no text is
// named in a message with the opener's exit code instead.
TEST(DesktopOpener, ViewFileShowsTheFileHereWhenTheOpenerFailsLate)
{
    TempDir dir;
    const std::string text = dir.write("NIVOR.OUT", "  DAY   WATER\n");
    const std::string binary = dir.write("plot.pbn", std::string("\0\1\2", 3));
    std::vector<CTextViewer*> shown;
    const TextViewerOpener previous = SetTextViewerOpener([&](CTextViewer* v) { shown.push_back(v); });
    FakeDesktop desktop(4, 3);
    {
        ScriptedPrompter script;
        script.expectDesktopViewer();
        EXPECT_EQ(ViewFile(text, nullptr), ViewResult::Desktop);
        EXPECT_TRUE(shown.empty());
        EXPECT_TRUE(PumpUntil([&] { return !shown.empty(); }, 6000));
    }
    {
        ScriptedPrompter script;
        script.expectDesktopViewer();
        script.expectMessage(IDOK, "Could not open " + binary + ": the desktop's application for it ended with an "
                                   "error (xdg-open exit code 4).");
        EXPECT_EQ(ViewFile(binary, nullptr), ViewResult::Desktop);
        EXPECT_TRUE(PumpUntil([&] { return !script.messages().empty(); }, 6000));
    }
    SetTextViewerOpener(previous);
    ASSERT_EQ(shown.size(), 1u);
    std::unique_ptr<CTextViewer> viewer(shown[0]);
    EXPECT_EQ(viewer->FilePath(), text);
    EXPECT_EQ(desktop.Opened(), text + "\n" + binary + "\n");
}

TEST(Prompter, EnterAnswersWithTheDefaultButton)
{
    EXPECT_EQ(DefaultAnswer(MB_OK | MB_ICONERROR), IDOK);
    EXPECT_EQ(DefaultAnswer(MB_YESNO), IDYES);
    EXPECT_EQ(DefaultAnswer(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(DefaultAnswer(MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
    EXPECT_EQ(DefaultAnswer(MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_EQ(DefaultAnswer(MB_OK | MB_DEFBUTTON3), IDOK); // no third button: the first
}
