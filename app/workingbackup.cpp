#include "app/workingbackup.h"

#include "app/scenariofile.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"

#include <set>

namespace nivor {

namespace {

std::string runTimeLine(const std::string& folder, bool& found)
{
    found = false;
    const std::string path = FindPathNoCase(JoinPath(folder, kScenarioFileName));
    std::vector<std::string> lines;
    if (path.empty() || !ReadTextLines(path, lines).ok)
        return "";
    found = true;
    return lines.size() >= 4 ? lines[3] : "";
}

bool calibrationFinished(const std::string& scenarioDir)
{
    // The record in any spelling: the suite may have run on Windows.
    const std::string rec = FindPathNoCase(PestFile(scenarioDir, "main.rec"));
    std::vector<std::string> lines;
    if (rec.empty() || !ReadTextLines(rec, lines).ok)
        return false;
    for (const std::string& l : lines)
        if (l.find("OPTIMISATION RESULTS") != std::string::npos)
            return true;
    return false;
}

} // namespace

std::string BackupFolder(const std::string& projectDir, const std::string& name)
{
    return JoinPath(projectDir, "~" + name);
}

const std::vector<std::string>& BackupPatterns()
{
    static const std::vector<std::string> patterns = {"*.dat*", "*.cul*", "*.qvx", "*.qvq",
                                                      "*.qvp",  "*.ss2",  "*.bin", "qvzzzz.*"};
    return patterns;
}

void MakeScenarioBackup(const std::string& projectDir, const std::string& name)
{
    if (name.empty())
        return;
    const std::string s = FindPathNoCase(JoinPath(projectDir, name));
    if (s.empty() || !IsDirectory(s))
        return;
    DeleteScenarioBackup(projectDir, name);
    const std::string b = BackupFolder(projectDir, name);
    if (!MakeDirectory(b).ok)
        return;
    for (const std::string& pattern : BackupPatterns())
        for (const std::string& file : FindFilesToList(s, pattern, FindKind::Files))
            CopyOneFile(JoinPath(s, file), JoinPath(b, file), false, TargetName::Exact);
    const std::string pest = PestFolder(s);
    if (IsDirectory(pest) && calibrationFinished(s)) {
        // Under its own spelling: the control file names its files so.
        CopyFolderTree(pest, JoinPath(b, PathName(pest)));
        const std::string comp = FindPathNoCase(JoinPath(s, "comp2exp.out"));
        if (!comp.empty())
            CopyOneFile(comp, JoinPath(b, PathName(comp)), false);
    }
}

void DeleteScenarioBackup(const std::string& projectDir, const std::string& name)
{
    if (name.empty())
        return;
    const std::string b = FindPathNoCase(BackupFolder(projectDir, name));
    // Only the "~" copy: the path is built that way, and checked again so that
    // a scenario folder can never be reached from here.
    if (!b.empty() && IsDirectory(b) && PathName(b).rfind('~', 0) == 0)
        DeleteFolderTree(b);
}

bool ScenarioMatchesBackup(const std::string& projectDir, const std::string& name)
{
    const std::string b = FindPathNoCase(BackupFolder(projectDir, name));
    const std::string s = FindPathNoCase(JoinPath(projectDir, name));
    if (name.empty() || b.empty() || s.empty() || !IsDirectory(b))
        return false;
    auto patternFiles = [](const std::string& folder) {
        std::set<std::string> files;
        for (const std::string& pattern : BackupPatterns())
            for (const std::string& file : FindFilesToList(folder, pattern, FindKind::Files))
                if (file != kScenarioFileName)
                    files.insert(file);
        return files;
    };
    const std::set<std::string> inScenario = patternFiles(s);
    if (inScenario != patternFiles(b))
        return false;
    for (const std::string& file : inScenario) {
        std::string a, c;
        if (!ReadFileBytes(JoinPath(s, file), a).ok || !ReadFileBytes(JoinPath(b, file), c).ok || a != c)
            return false;
    }
    return true;
}

bool RunTimesMakeStale(int64_t backupRun, int64_t scenarioRun)
{
    return backupRun < scenarioRun - 15 || backupRun > scenarioRun;
}

bool RestoreScenarioBackup(const std::string& projectDir, const std::string& name, bool& stale)
{
    const std::string b = FindPathNoCase(BackupFolder(projectDir, name));
    const std::string s = FindPathNoCase(JoinPath(projectDir, name));
    if (b.empty() || s.empty() || name.empty())
        return true;
    bool haveB = false, haveS = false;
    const std::string lb = runTimeLine(b, haveB);
    const std::string ls = runTimeLine(s, haveS);
    if (haveB && haveS) {
        const int64_t tb = StampToTime(lb);
        const int64_t ts = StampToTime(ls);
        if (RunTimesMakeStale(tb, ts))
            stale = true;
    }
    if (IsDirectory(PestFolder(b))) {
        const std::string sp = PestFolder(s);
        if (IsDirectory(sp))
            DeleteFolderTree(sp);
    }
    CopyFolderTree(b, s);
    return true;
}

} // namespace nivor
