/*
 * Names case scenarios, and writes and reads back their "Scenario.qvp". WriteCaseScenarioFile
 * takes the modification time of "COMP2EXP.OUT", has CaseScenarioFileText build five lines around
 * it and writes them atomically. IsScenarioUpToDate reads the fifth of such lines, so both must
 * agree on its place and form.
 */
#include "shared/casescenariofile.h"

#include "shared/checkednumbers.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <vector>

namespace nivor {

std::string CaseScenarioName(const std::string& scenarioName, int caseNumber)
{
    return scenarioName + StrFormat("-Case%d", caseNumber);
}

std::string CaseScenarioDescription(int caseNumber)
{
    return StrFormat("Automatically generated scenario for uncertainty case %d", caseNumber);
}

int IsScenarioUpToDate(const std::string& folder)
{
    const std::string path = FindPathNoCase(JoinPath(folder, "Scenario.qvp"));
    std::vector<std::string> lines;
    if (path.empty() || !ReadTextLines(path, lines).ok || lines.size() < 5)
        return 0;
    int status = 0;
    // Just the leading integer is taken, so "2   0" gives 2; the whole-text ParseInt would refuse
    // the line for its second number.
    if (ParseLeadingInt(lines[4], status) != NumberStatus::Ok)
        return 0;
    return status;
}

std::string NotCurrentMessage(const std::string& step)
{
    return "Scenario data is not up to date.\nRun scenario before " + step + ".";
}

std::string CaseScenarioFileText(const std::string& folderName, int caseNumber, int64_t comp2expTime, bool runOk)
{
    const std::string time = std::to_string(comp2expTime);
    return JoinLines({folderName, CaseScenarioDescription(caseNumber), time, time, runOk ? "2   0" : "0   0"},
                     LineEnd::CRLF);
}

FileResult WriteCaseScenarioFile(const std::string& scenarioDir, int caseNumber, bool runOk)
{
    const std::string comp2exp = FindPathNoCase(JoinPath(scenarioDir, "COMP2EXP.OUT"));
    // The time is read at this moment, so the engine run has to be over before the call; 0 stands
    // in when there is no output file.
    const int64_t time = comp2exp.empty() ? 0 : FileModTime(comp2exp);
    return WriteFileAtomic(ResolvePathNoCase(JoinPath(scenarioDir, "Scenario.qvp")),
                           CaseScenarioFileText(PathName(NativePath(scenarioDir)), caseNumber, time, runOk));
}

FileResult CopyEngineControlFile(const std::string& sourceDir, const std::string& newDir)
{
    if (const std::string control = FindPathNoCase(JoinPath(sourceDir, "CNTRL.DAT")); !control.empty())
        return CopyOneFile(control, JoinPath(newDir, PathName(control)), true);
    return {true, {}};
}

} // namespace nivor
