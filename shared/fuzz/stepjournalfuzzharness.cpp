#include "shared/fuzz/stepjournalfuzzharness.h"

#include "shared/stepjournal.h"

namespace nivor::fuzz {

std::string CheckStepJournals(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<GroupJournalEntry> group, again;
    if (ParseGroupJournal(text, group) && (!ParseGroupJournal(GroupJournalText(group), again) || again != group))
        return "a group journal read is not read back the same";
    MoveJournal move, moveAgain;
    if (ParseMoveJournal(text, move) && (!ParseMoveJournal(MoveJournalText(move), moveAgain) || moveAgain != move))
        return "a move journal read is not read back the same";
    return "";
}

} // namespace nivor::fuzz
