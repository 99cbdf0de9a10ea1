// Test main of the GUI suites: a QApplication on the offscreen platform,
// numbers in the "C" locale, and a prompter that fails on any box the test
// did not script.

#include "scripted_prompter.h"

#include "platform/clocale.h"
#include "shared/notify.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ForceCLocaleNumbers();
    nivor::SetNotifySink(NotifyThroughPrompter);
    static StrictPrompter strict;
    SetPrompter(&strict);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
