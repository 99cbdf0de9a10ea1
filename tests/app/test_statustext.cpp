/*
 * Pins the exact clock and project texts, spaces included, by comparing returned strings with
 * literals.
 */
#include "app/statustext.h"

#include <gtest/gtest.h>

TEST(StatusText, ClockIsTwelveHourWithoutLeadingZero)
{
    // Hours 0 and 12 must both print as 12, so a bare hour % 12 would fail.
    struct {
        int h, m;
        const char* text;
    } cases[] = {
        {0, 5, "12:05  AM "}, {12, 5, "12:05  PM "}, {15, 7, "3:07  PM "},
        {9, 0, "9:00  AM "},  {11, 59, "11:59  AM "}, {23, 59, "11:59  PM "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClockText(c.h, c.m), c.text) << c.h << ":" << c.m;
}

TEST(StatusText, ProjectPaneShowsTheNamesItHas)
{
    EXPECT_EQ(StatusProjectText("Field1", "Wheat"), "PROJECT ==> Field1    SCENARIO ==> Wheat");
    EXPECT_EQ(StatusProjectText("Field1", ""), "PROJECT ==> Field1");
    // The four leading spaces come with the scenario part, even without a project.
    EXPECT_EQ(StatusProjectText("", "Wheat"), "    SCENARIO ==> Wheat");
    EXPECT_EQ(StatusProjectText("", ""), "");
}
