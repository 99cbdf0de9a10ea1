/*
 * Builds the status bar texts from the arguments alone, keeping no state between calls.
 */
#include "app/statustext.h"

#include "shared/strformat.h"

std::string StatusProjectText(const std::string& projectName, const std::string& scenarioName)
{
    std::string text;
    if (!projectName.empty())
        text = "PROJECT ==> " + projectName;
    // The blanks come even without a project, so the text then starts with four.
    if (!scenarioName.empty())
        text += "    SCENARIO ==> " + scenarioName;
    return text;
}

std::string ClockText(int hour, int minute)
{
    // Hours 0 and 12 both leave 0 and show as 12; 15 shows as 3.
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    return nivor::StrFormat("%d:%02d  ", h12, minute) + (hour >= 12 ? "PM " : "AM ");
}
