/*
 * Tests how credits text is split at a separator, how a line's last character picks its style and
 * is dropped from the text, and how the dialog's scrolling control moves step by step until it is
 * back at its start.
 */
#include "app/creditlines.h"
#include "app/creditsdialog.h"
#include "app/creditstatic.h"

#include <gtest/gtest.h>

TEST(Credits, SplitKeepsEmptyLines)
{
    EXPECT_EQ(SplitCredits("one line", '|'), std::vector<std::string>{"one line"});
    // Four separators give five pieces: one at either end of the text yields an empty piece, as
    // does each doubled one.
    EXPECT_EQ(SplitCredits("|a||b|", '|'), (std::vector<std::string>{"", "a", "", "b", ""}));
}

TEST(Credits, LastCharacterPicksTheStyle)
{
    struct {
        const char* line;
        CreditStyle style;
        const char* text;
    } cases[] = {
        {"NIVOR2\t", CreditStyle::TopHeading, "NIVOR2"},  {"Sub\n", CreditStyle::SecondHeading, "Sub"},
        {"Team\r", CreditStyle::ThirdHeading, "Team"},    {"BITMAP1^", CreditStyle::Bitmap, "BITMAP1"},
        {"plain", CreditStyle::Normal, "plain"},          {"", CreditStyle::Normal, ""},
    };
    for (const auto& c : cases) {
        const CreditLine l = ClassifyCreditLine(c.line);
        EXPECT_EQ(l.style, c.style) << c.line;
        EXPECT_EQ(l.text, c.text);
    }
}

TEST(Credits, DialogScrollsAndStartsOverAfterTheLastLine)
{
    CCreditsDialog dlg;
    CCreditStatic* credits = dlg.Credits();
    EXPECT_EQ(dlg.windowTitle(), "Credits");
    ASSERT_FALSE(credits->Lines().empty());
    EXPECT_EQ(credits->Lines()[1].style, CreditStyle::TopHeading);
    EXPECT_EQ(credits->Lines()[1].text, "NIVOR2");
    // Delay index 2 holds 0 ms: the shortest timer instead of a busy loop.
    EXPECT_EQ(credits->TimerInterval(), CCreditStatic::kMinDelayMs);

    credits->Step();
    EXPECT_EQ(credits->ScrollOffset(), 1);
    int steps = 1;
    // The offset is 0 again once the text has run through. The cap of 100000 steps turns a scroll
    // that never wraps into a failure instead of a hang.
    while (credits->ScrollOffset() != 0 && steps < 100000) {
        credits->Step();
        ++steps;
    }
    EXPECT_LT(steps, 100000);
    EXPECT_GT(steps, credits->height());
}
