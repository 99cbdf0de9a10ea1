#include "platform/unreadprompt.h"

#include "platform/prompter.h"

void ShowUnreadOnOpen(QWidget* owner, const nivor::UnreadRecords& u, bool readOnly)
{
    if (u.any())
        NivorMessageBox(owner, nivor::UnreadNotice(u, readOnly), "NIVOR2", MB_OK | MB_ICONEXCLAMATION);
}

SaveStep AskBeforeSideFileSave(QWidget* owner, const nivor::UnreadRecords& u, bool edited)
{
    switch (nivor::DecideSideFileSave(u, edited)) {
    case nivor::SideFileSave::LeaveFile:
        return SaveStep::LeaveFile;
    case nivor::SideFileSave::Write:
        return SaveStep::Write;
    case nivor::SideFileSave::AskFirst:
        break;
    }
    const int answer =
        AskBeforeDestroying(owner, nivor::DropUnreadQuestion(u), "NIVOR2", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                            IDYES, "Save Anyway");
    return answer == IDYES ? SaveStep::Write : SaveStep::StayOpen;
}
