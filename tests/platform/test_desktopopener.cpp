#include "platform/desktopopener.h"
#include "platform/prompter.h"

#include "fakedesktop.h"
#include "tempdir.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(OpenInDesktopViewer(file, 1000), c.shown) << c.exitCode << " after " << c.seconds << " s";
        EXPECT_EQ(desktop.Opened(), file + "\n");
    }
    FakeDesktop desktop(0);
    EXPECT_FALSE(OpenInDesktopViewer(dir.file("missing.txt")));
    EXPECT_EQ(desktop.Opened(), "");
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
