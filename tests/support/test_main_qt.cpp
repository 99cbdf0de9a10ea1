// Test main of the GUI suites: a QApplication on the offscreen platform,
// numbers in the "C" locale, and a prompter that fails on any box the test
// did not script. NIVOR_TEST_SCREEN names a screen file for the offscreen
// platform (a suite run on a laptop's screen).

#include "scripted_prompter.h"

#include "platform/clocale.h"
#include "shared/notify.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>

namespace {

// Qt reads the platform string as Latin-1, so a screen file whose path holds
// letters beyond ASCII would not be found (a checkout under "my work/Ñ'x").
// The platform gets the file through an open descriptor instead, whose path
// is ASCII wherever the file is; it stays open for the process's life, and
// the programs the tests start do not inherit it.
bool UseScreenFile(const char* path)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(path);
        return false;
    }
    const std::string platform = "offscreen:configfile=/proc/self/fd/" + std::to_string(fd);
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (const char* screen = std::getenv("NIVOR_TEST_SCREEN"); screen && *screen) {
        if (!UseScreenFile(screen))
            return 1;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ForceCLocaleNumbers();
    nivor::SetNotifySink(NotifyThroughPrompter);
    static StrictPrompter strict;
    SetPrompter(&strict);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
