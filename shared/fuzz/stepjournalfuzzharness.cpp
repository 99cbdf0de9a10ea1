#include "shared/fuzz/stepjournalfuzzharness.h"

#include "shared/stepjournal.h"

namespace nivor::fuzz {

std::string CheckStepJournals(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    NamesPresent present, presentAgain;
    if (ParseNamesPresent(text, present)) {
        for (const std::vector<std::string>* list : {&present.patterns, &present.names})
            for (const std::string& n : *list)
                if (!IsPlainName(n))
                    return "a record of names read names something other than a plain name";
        if (!ParseNamesPresent(NamesPresentText(present), presentAgain) || !(presentAgain == present))
            return "a record of names read is not read back the same";
    }
    StepJournal journal, again;
    if (!ParseStepJournal(text, journal))
        return "";
    // What the open acts on is plain names only, whatever the bytes were.
    for (const StepEntry& e : journal.entries)
        if (!IsPlainName(e.name) || (!e.other.empty() && !IsPlainName(e.other)))
            return "a journal read names something other than a plain name";
    if ((!journal.target.empty() && !IsPlainName(journal.target)) ||
        (!journal.aside.empty() && !IsPlainName(journal.aside)))
        return "a journal read names a folder other than by a plain name";
    if (!ParseStepJournal(StepJournalText(journal), again) || !(again == journal))
        return "a journal read is not read back the same";
    return "";
}

} // namespace nivor::fuzz
