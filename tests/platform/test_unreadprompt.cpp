/*
 * These tests pin down what the user is told and asked when some records of a side file could not
 * be read. One helper builds the description of the loss, and its count selects the wording of the
 * question and the notice. The later tests pass the same description to the prompting functions
 * and check, against a scripted prompter, when a message appears and which save step follows.
 */
#include "platform/unreadprompt.h"

#include "platform/prompter.h"

#include "scripted_prompter.h"

#include <gtest/gtest.h>

namespace {

// Only the count varies: 1 takes the singular noun, larger numbers the plural, and
// kWholeFileUnread a wording without a number.
nivor::UnreadRecords Cuttings(int count)
{
    return {"FORGMOW.DAT", "cutting", "cuttings", count, "FORGMOW.DAT:10: the date: not a number"};
}

} // namespace

TEST(UnreadRecords, QuestionNamesHowManyAreDropped)
{
    EXPECT_EQ(nivor::DropUnreadQuestion(Cuttings(3)),
              "3 cuttings could not be read and will be removed from FORGMOW.DAT. Save anyway?");
    EXPECT_EQ(nivor::DropUnreadQuestion(Cuttings(1)),
              "1 cutting could not be read and will be removed from FORGMOW.DAT. Save anyway?");
    EXPECT_EQ(nivor::DropUnreadQuestion(Cuttings(nivor::kWholeFileUnread)),
              "FORGMOW.DAT could not be read and will be replaced by what is shown. Save anyway?");
}

// The flag says whether the editor opens read-only. In each case the stored reading error comes
// first, on a line of its own.
TEST(UnreadRecords, NoticeSaysWhatWasNotReadAndWhatHappensToIt)
{
    EXPECT_EQ(nivor::UnreadNotice(Cuttings(2), false),
              "FORGMOW.DAT:10: the date: not a number\n2 cuttings could not be read and are not shown; saving a "
              "change asks before removing them from FORGMOW.DAT.");
    EXPECT_EQ(nivor::UnreadNotice(Cuttings(1), true),
              "FORGMOW.DAT:10: the date: not a number\n1 cutting could not be read. The editor opens read-only; "
              "FORGMOW.DAT stays as it is.");
    EXPECT_EQ(nivor::UnreadNotice(Cuttings(nivor::kWholeFileUnread), false),
              "FORGMOW.DAT:10: the date: not a number\nFORGMOW.DAT could not be read; saving a change asks before "
              "replacing it.");
}

TEST(UnreadRecords, CountsNonBlankLinesFromTheStoppingLine)
{
    // Counting starts at index 1, zero-based, so "=" is left out; "a", "b" and "c" count, while
    // the lines of blanks, tab and carriage return do not. A start past the end gives 0.
    EXPECT_EQ(nivor::CountRecordLines({"=", "a", "  ", "b", "\t\r", "c"}, 1), 3);
    EXPECT_EQ(nivor::CountRecordLines({"a"}, 5), 0);
}

TEST(UnreadPrompt, AsksOnlyWhenAnEditWouldDropUnreadRecords)
{
    struct Case {
        int unread;
        bool edited;
        int answer; // 0: no question expected
        SaveStep step;
    };
    // An unedited file is left alone whatever was lost, and an edited one with nothing lost is
    // written without asking. Only the two together raise the question, and No keeps the editor
    // open.
    const Case cases[] = {
        {0, false, 0, SaveStep::LeaveFile},  {3, false, 0, SaveStep::LeaveFile},
        {0, true, 0, SaveStep::Write},       {3, true, IDYES, SaveStep::Write},
        {3, true, IDNO, SaveStep::StayOpen}, {nivor::kWholeFileUnread, true, IDNO, SaveStep::StayOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unread) + (c.edited ? " edited" : " unedited"));
        // A fresh prompter for each case makes message 0 the one this case caused.
        ScriptedPrompter script;
        if (c.answer)
            script.expectMessage(c.answer, "could not be read and will be");
        EXPECT_EQ(AskBeforeSideFileSave(nullptr, Cuttings(c.unread), c.edited), c.step);
        if (c.answer) {
            // The second button, No, is the default, so a hasty Enter does not drop records.
            EXPECT_EQ(script.messages().at(0).style, unsigned(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
        }
    }
}

TEST(UnreadPrompt, OpeningShowsTheNoticeOnlyWhenSomethingWasNotRead)
{
    ScriptedPrompter script;
    ShowUnreadOnOpen(nullptr, Cuttings(0), false);
    script.expectMessage(IDOK, "2 cuttings could not be read");
    ShowUnreadOnOpen(nullptr, Cuttings(2), false);
    // The total covers both calls, so one message means that the call with nothing unread stayed
    // silent.
    EXPECT_EQ(script.messages().size(), 1u);
}
