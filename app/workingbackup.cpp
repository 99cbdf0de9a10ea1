#include "app/workingbackup.h"

#include "app/scenariofile.h"
#include "management/irrigationgrids.h"
#include "shared/fileio.h"
#include "shared/filesteps.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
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

namespace {

// The folder's files of the backup patterns, each once, exact names; a
// crash's write temporaries are not the scenario's.
std::set<std::string> patternFiles(const std::string& folder)
{
    std::set<std::string> files;
    for (const std::string& pattern : BackupPatterns())
        for (const std::string& file : FindFilesToList(folder, pattern, FindKind::Files))
            if (!IsWriteTemporaryName(file))
                files.insert(file);
    return files;
}

// A backup that is not whole would give back a cut scenario: it goes.
FileResult dropCutBackup(const std::string& projectDir, const std::string& name, FileResult why)
{
    if (const FileResult gone = DeleteScenarioBackup(projectDir, name); !gone.ok)
        why.error += "\n" + gone.error;
    return why;
}

} // namespace

FileResult MakeScenarioBackup(const std::string& projectDir, const std::string& name)
{
    if (name.empty())
        return {true, {}};
    const std::string s = FindPathNoCase(JoinPath(projectDir, name));
    if (s.empty() || !IsDirectory(s))
        return {false, JoinPath(projectDir, name) + ": no such folder"};
    if (FileResult gone = DeleteScenarioBackup(projectDir, name); !gone.ok)
        return gone;
    const std::string b = BackupFolder(projectDir, name);
    if (FileResult made = MakeDirectory(b); !made.ok)
        return dropCutBackup(projectDir, name, made);
    for (const std::string& file : patternFiles(s))
        if (FileResult r = CopyOneFile(JoinPath(s, file), JoinPath(b, file), false, TargetName::Exact); !r.ok)
            return dropCutBackup(projectDir, name, r);
    const std::string pest = PestFolder(s);
    if (IsDirectory(pest) && calibrationFinished(s)) {
        // Under its own spelling: the control file names its files so.
        if (FileResult r = CopyFolderTree(pest, JoinPath(b, PathName(pest))); !r.ok)
            return dropCutBackup(projectDir, name, r);
        const std::string comp = FindPathNoCase(JoinPath(s, "comp2exp.out"));
        if (!comp.empty())
            if (FileResult r = CopyOneFile(comp, JoinPath(b, PathName(comp)), false, TargetName::Exact); !r.ok)
                return dropCutBackup(projectDir, name, r);
    }
    // Putting the backup back needs no space: its journal's is kept now,
    // last, so that it also marks the backup whole.
    if (FileResult r = ReserveMoveJournal(b); !r.ok)
        return dropCutBackup(projectDir, name, r);
    return {true, {}};
}

FileResult DeleteScenarioBackup(const std::string& projectDir, const std::string& name)
{
    if (name.empty())
        return {true, {}};
    const std::string b = FindPathNoCase(BackupFolder(projectDir, name));
    // Only the "~" copy: the path is built that way, and checked again so that
    // a scenario folder can never be reached from here.
    if (b.empty() || !IsDirectory(b) || PathName(b).rfind('~', 0) != 0)
        return {true, {}};
    // A discard that a crash cut holds the only copies of some entries.
    if (HasMoveJournal(b))
        return {false, b + ": holds a discard of changes that was interrupted; not deleted"};
    return DeleteFolderTree(b);
}

namespace {

// Files pages make from the records when the scenario has none: the
// erosion page's "Grisel.dat" and the Irrigation page's rule grids. One that
// appeared since the backup restates the records, so it is no edit.
bool MadeFromTheRecords(const std::string& file)
{
    if (file == "Grisel.dat")
        return true;
    for (int kind = 1; kind <= kIrrigationKinds; ++kind)
        if (file == IrrigationGridFile(kind))
            return true;
    return false;
}

} // namespace

bool ScenarioMatchesBackup(const std::string& projectDir, const std::string& name)
{
    const std::string b = FindPathNoCase(BackupFolder(projectDir, name));
    const std::string s = FindPathNoCase(JoinPath(projectDir, name));
    if (name.empty() || b.empty() || s.empty() || !IsDirectory(b))
        return false;
    std::set<std::string> inScenario = patternFiles(s);
    std::set<std::string> inBackup = patternFiles(b);
    inScenario.erase(kScenarioFileName);
    inBackup.erase(kScenarioFileName);
    std::erase_if(inScenario, [&inBackup](const std::string& f) { return !inBackup.count(f) && MadeFromTheRecords(f); });
    if (inScenario != inBackup)
        return false;
    for (const std::string& file : inScenario) {
        std::string a, c;
        if (!ReadFileBytes(JoinPath(s, file), a).ok || !ReadFileBytes(JoinPath(b, file), c).ok || a != c)
            return false;
    }
    return true;
}

FileResult FinishInterruptedSteps(const std::string& projectDir, const std::string& name,
                                  std::vector<std::string>& notes)
{
    const std::string s = FindPathNoCase(JoinPath(projectDir, name));
    if (name.empty() || s.empty())
        return {true, {}};
    const std::string b = FindPathNoCase(BackupFolder(projectDir, name));
    if (!b.empty() && HasMoveJournal(b)) {
        if (FileResult r = FinishMoveEntriesIn(b, s); !r.ok) {
            r.error = "The workbench stopped while the changes to the scenario \"" + name +
                      "\" were being discarded, and the discard could not be finished:\n" + r.error +
                      "\nThe scenario's saved files that are not back in its folder are in " + b +
                      ", which is kept.";
            return r;
        }
        notes.push_back("The workbench stopped while the changes to the scenario \"" + name +
                        "\" were being discarded. The discard has been finished: the scenario holds its last "
                        "saved files.");
    } else if (!b.empty() && PathExists(JoinPath(b, kMoveJournalSpace)) && !ScenarioMatchesBackup(projectDir, name)) {
        // A whole backup left by a session that ended with changes unsaved
        // (or closed with changes it could neither save nor discard): the
        // saved files in it are kept, out of the way of the new backup.
        std::string kept;
        if (FileResult r = MakeUniqueFolder(projectDir, ".~" + name + ".saved.", kept); !r.ok)
            return r;
        if (!StepRename(b, kept))
            return {false, b + ": cannot move to " + kept + " (" + std::strerror(errno) + ")"};
        notes.push_back("The scenario \"" + name + "\" holds changes that were never saved: the workbench stopped, "
                        "or was closed, before they could be saved or discarded. Its folder keeps them; the files "
                        "it held when last saved are in " + kept + ".");
    }
    FileResult first{true, {}};
    // The calibration folder by its own name: a link there is named, never
    // cleaned through.
    for (const std::string& folder : {s, PestFolder(s)})
        if (const FileResult r = FinishCutSteps(folder, notes); !r.ok)
            first = {false, first.ok ? r.error : first.error + "\n\n" + r.error};
    return first;
}

bool RunTimesMakeStale(int64_t backupRun, int64_t scenarioRun)
{
    return backupRun < scenarioRun - 15 || backupRun > scenarioRun;
}

// Removes the empty aside folder of a put-back that moved nothing; "" when
// it went, else a line naming it, so that a folder left behind is told.
static std::string RemovedEmptyAside(const std::string& aside)
{
    std::error_code ec;
    if (std::filesystem::remove(aside, ec) || !ec)
        return {};
    return "\n(The empty folder " + aside + " could not be removed: " + ec.message() + ")";
}

FileResult RestoreScenarioBackup(const std::string& projectDir, const std::string& name, bool& stale)
{
    if (name.empty())
        return {false, "no scenario named"};
    const std::string b = FindPathNoCase(BackupFolder(projectDir, name));
    const std::string s = FindPathNoCase(JoinPath(projectDir, name));
    if (b.empty() || !IsDirectory(b))
        return {false, BackupFolder(projectDir, name) + ": no such folder"};
    if (s.empty() || !IsDirectory(s))
        return {false, JoinPath(projectDir, name) + ": no such folder"};
    bool haveB = false, haveS = false;
    const std::string lb = runTimeLine(b, haveB);
    const std::string ls = runTimeLine(s, haveS);
    const bool nowStale = haveB && haveS && RunTimesMakeStale(StampToTime(lb), StampToTime(ls));

    // The backup's entries are moved in by renames, which a full disk cannot
    // cut short; what they replace, and the scenario's pattern files that
    // the backup does not hold, move into a folder inside the backup, which
    // closing deletes. A move that fails puts every entry back where it was.
    // When the backup was made: its folder has not changed since.
    const int64_t madeAt = FileModTimeNs(b);
    std::string aside;
    if (FileResult r = MakeUniqueFolder(b, ".replaced.", aside); !r.ok)
        return r;
    std::vector<std::string> names;
    for (const std::string& entry : FindFilesToList(b, "*", FindKind::Both))
        if (entry != "." && entry != ".." && entry.rfind(".replaced.", 0) != 0 && entry != kMoveJournalName &&
            entry != kMoveJournalSpace && !IsWriteTemporaryName(entry))
            names.push_back(entry);
    const std::set<std::string> held(names.begin(), names.end());
    // Put back once already (its entries are in the scenario): a second time
    // would take the scenario's files out and put nothing in.
    if (std::none_of(names.begin(), names.end(), [](const std::string& n) { return EqualsNoCase(n, kScenarioFileName); })) {
        return {false, b + ": holds no saved scenario to put back" + RemovedEmptyAside(aside)};
    }
    std::vector<std::string> drop;
    // The engine's control file of a run made since stays with that run's
    // outputs: its time is what the results check compares the inputs with.
    // One a legacy import copied in keeps the old scenario's time, from
    // before the backup was made: it goes with the import.
    for (const std::string& file : patternFiles(s))
        if (!held.count(file) && !(EqualsNoCase(file, "cntrl.dat") && FileModTimeNs(JoinPath(s, file)) > madeAt))
            drop.push_back(file);
    // The calibration folder comes back whole, whatever its spelling was.
    if (IsDirectory(PestFolder(b)) && IsDirectory(PestFolder(s)) && !held.count(PestFolderName(s)))
        drop.push_back(PestFolderName(s));
    FileResult moved = MoveEntriesIn(b, names, s, drop, aside);
    if (!moved.ok) {
        // Nothing went aside: the empty folder is no part of the backup.
        moved.error = "The scenario " + s + " was not changed:\n" + moved.error + RemovedEmptyAside(aside);
        return moved;
    }
    if (nowStale)
        stale = true;
    return {true, {}};
}

} // namespace nivor
