/*
 * Rebuilds the scenario's stamp file from file times, the folder's name and the previous stamp.
 * The old lines are read before the file is replaced, because the description and, after an
 * incomplete run, the earlier run time exist only there.
 */
#include "runs/scenariorunstamp.h"

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/store.h"
#include "shared/strformat.h"

#include <vector>

namespace nivor {

bool UpdateScenarioRunStamp(const std::string& scenarioDir, bool current, std::string* error)
{
    const int64_t controlTime = FileModTime(FindPathNoCase(JoinPath(scenarioDir, "cntrl.dat")));
    int64_t modified = controlTime;
    for (int i = 0; i < 4; ++i) {
        const int64_t t = FileModTime(StorePath(scenarioDir, i));
        if (t > controlTime)
            modified = t;
    }
    const std::string qvp = ResolvePathNoCase(JoinPath(scenarioDir, "Scenario.qvp"));
    std::vector<std::string> old;
    std::string description;
    if (ReadTextLines(qvp, old).ok && old.size() > 1)
        description = TrimRight(old[1]);
    // "Last Executed" names the last run that completed: a failed or
    // cancelled one keeps the time already stamped.
    std::string runTime = StrFormat("%lld", static_cast<long long>(controlTime));
    // Without an earlier run time to keep, even an incomplete run is stamped with the control
    // file's time.
    if (!current && old.size() > 3 && !Trim(old[3]).empty())
        runTime = Trim(old[3]);
    std::string folder = NativePath(scenarioDir);
    // Trailing slashes go so that the path ends in the folder's name; the size check leaves a lone
    // "/" whole.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::vector<std::string> lines = {
        PathName(folder), description, StrFormat("%lld", static_cast<long long>(modified)),
        runTime, current ? "1   0" : "0   1"};
    const FileResult w = WriteFileAtomic(qvp, JoinLines(lines, LineEnd::CRLF));
    if (!w.ok && error)
        *error = w.error;
    return w.ok;
}

} // namespace nivor
