#include "app/statustext.h"

#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/strformat.h"

#include <fstream>

std::string StatusProjectText(const std::string& projectName, const std::string& scenarioName)
{
    std::string text;
    if (!projectName.empty())
        text = "PROJECT ==> " + projectName;
    if (!scenarioName.empty())
        text += "    SCENARIO ==> " + scenarioName;
    return text;
}

std::string ClockText(int hour, int minute)
{
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    return nivor::StrFormat("%d:%02d  ", h12, minute) + (hour >= 12 ? "PM " : "AM ");
}

bool UncertaintyParamsPresent(const std::string& folder)
{
    const std::string path = nivor::FindPathNoCase(nivor::PestFile(folder, "params.unc"));
    if (path.empty())
        return false;
    std::ifstream in(path);
    return in.good();
}
