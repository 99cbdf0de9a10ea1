#include "shared/runaside.h"

#include "shared/checkednumbers.h"
#include "shared/entrykind.h"
#include "shared/filecompare.h"
#include "shared/filesteps.h"
#include "shared/hiddencopy.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/runlock.h"
#include "shared/stepjournal.h"
#include "shared/store.h"
#include "shared/workbenchdirs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <random>
#include <set>
#include <sys/stat.h>

namespace nivor {

namespace {

constexpr const char* kAsideStem = "inputs-aside.";
// A folder set aside is made under this name before it takes its own, so
// that every folder of the set-aside's name holds its bookkeeping, and
// leaves under the other by one rename before anything in it goes, so that
// a removal cut short is never taken for a put-back still due.
constexpr const char* kMakingStem = ".making.";
constexpr const char* kRemovingStem = ".removing.";
// The names of the patterns the folder held at the set-aside.
constexpr const char* kPresentName = ".names-present";
// More than any folder's names take: a larger record is no record of ours.
constexpr std::size_t kMostPresentBytes = 16u << 20;
// The project's analysis file, and the sign that the scenario had none.
constexpr const char* kAnalysisName = ".analysis.ana";
constexpr const char* kNoAnalysisName = ".analysis-none";
// The run the folder was set aside for: the folders of one run share it, and
// one of them marked complete makes the run complete in all of them.
constexpr const char* kRunName = ".run";
constexpr const char* kCompleteName = ".run-complete";
constexpr std::size_t kRunTokenLength = 16;
// Set-asides waiting in one folder at once, at most.
constexpr int kDeepest = 99999;
// A note lists this many names at most, counting the rest.
constexpr std::size_t kNamesShown = 12;

// A name from a listing inside its folder, as it is: a "\" in it is a
// character of the name (an archive from Windows), never a separator.
std::string inFolder(const std::string& folder, const std::string& name)
{
    return WithoutTrailingSlash(folder) + "/" + name;
}

bool matchesAny(const std::vector<std::string>& patterns, const std::string& name)
{
    for (const std::string& pattern : patterns)
        if (MatchPattern(pattern, name))
            return true;
    return false;
}

std::string newRunToken()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::mt19937 pick(device());
    std::uniform_int_distribution<int> letter(0, static_cast<int>(sizeof kLetters) - 2);
    std::string token;
    for (std::size_t k = 0; k < kRunTokenLength; ++k)
        token += kLetters[letter(pick)];
    return token;
}

// The run a folder set aside belongs to; "" when it names none we could
// have written.
std::string runTokenOf(const std::string& aside)
{
    std::string text;
    if (!ReadFileBytes(inFolder(aside, kRunName), text, {64, ReadLinks::Refuse}).ok)
        return {};
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (text.size() != kRunTokenLength)
        return {};
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return {};
    return text;
}

// "a, b, c and 4 more".
std::string namesShown(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t k = 0; k < names.size() && k < kNamesShown; ++k)
        text += (k == 0 ? "" : ", ") + names[k];
    if (names.size() > kNamesShown)
        text += " and " + std::to_string(names.size() - kNamesShown) + " more";
    return text;
}

// The analysis file of the scenario folder, in the project it is in.
std::string analysisPathOf(const std::string& scenarioDir)
{
    const std::string dir = WithoutTrailingSlash(scenarioDir);
    return AnalysisFileOf(PathFolder(dir), PathName(dir));
}

// The scenario's own files, which no run adds: a record that says one was
// added is no record of a run.
bool isOwnFileName(const std::string& name)
{
    if (EqualsNoCase(name, "Scenario.qvp"))
        return true;
    for (const char* image : kStoreFileNames)
        if (EqualsNoCase(name, image))
            return true;
    return false;
}

// The files of the record's patterns that were not there at the set-aside.
// Names beginning with "." or "~" are the workbench's own (a step's journal
// kept for the user) and stay.
std::vector<std::string> addedSince(const std::string& folder, const NamesPresent& record)
{
    const std::set<std::string> present(record.names.begin(), record.names.end());
    std::set<std::string> added;
    for (const std::string& pattern : record.patterns)
        for (const std::string& name : FindFilesToList(folder, pattern, FindKind::Files))
            if (!present.count(name) && name[0] != '.' && name[0] != '~')
                added.insert(name);
    return {added.begin(), added.end()};
}

// A record of an earlier version names no files of the run: all it set
// aside goes back, and nothing new is taken for the run's.
NamesPresent withRules(NamesPresent record)
{
    if (record.made.empty() && record.rewrites.empty())
        record.rewrites = {"*"};
    return record;
}

// Whether a file that appeared during the run is one the run's programs
// write: by its name, or a write temporary of such a name.
bool madeByRun(const NamesPresent& record, const std::string& name)
{
    if (matchesAny(record.made, name))
        return true;
    const std::size_t tmp = name.rfind(".tmp");
    return IsWriteTemporaryName(name) && tmp != std::string::npos && matchesAny(record.made, name.substr(0, tmp));
}

// What goes back of the files set aside in `aside`: each the run may have
// written, and each that is gone. A file the run does not write that
// changed meanwhile is someone else's change, kept as it is (`kept`); one
// that did not change needs nothing.
std::vector<std::string> namesToPutBack(const std::string& aside, const std::vector<std::string>& names,
                                        const std::string& of, const NamesPresent& record,
                                        std::vector<std::string>& kept)
{
    std::vector<std::string> back;
    for (const std::string& name : names) {
        const std::string now = inFolder(of, name);
        if (matchesAny(record.made, name) || matchesAny(record.rewrites, name) || !EntryPresent(now))
            back.push_back(name);
        else if (!FilesHoldSameBytes(inFolder(aside, name), now))
            kept.push_back(name);
    }
    return back;
}

void tell(std::string& told, const std::string& text)
{
    told += (told.empty() ? "" : "\n") + text;
}

std::string keptText(const std::string& folder, const std::vector<std::string>& kept)
{
    return "Files in " + folder + " that the run does not write changed while it went; they are kept as changed (" +
           std::to_string(kept.size()) + "): " + namesShown(kept) + ".";
}

// Removes the run's own files among `added` and moves the other files into
// a new folder beside the scenario; `told` receives what was done, and the
// result names what stayed, one a line.
std::string dealWithAdded(const std::string& folder, const std::string& scenarioDir,
                          const std::vector<std::string>& added, const NamesPresent& record, std::string& told)
{
    std::vector<std::string> removed, toMove, moved;
    std::string stayed;
    for (const std::string& name : added) {
        if (!madeByRun(record, name))
            toMove.push_back(name);
        else if (StepUnlink(inFolder(folder, name)))
            removed.push_back(name);
        else
            stayed += "\n" + FailedWithErrno(inFolder(folder, name), "could not be removed").error;
    }
    std::string beside;
    if (!toMove.empty()) {
        const std::string scenario = WithoutTrailingSlash(scenarioDir);
        std::string stem = ".~" + PathName(scenario) + ".added.";
        if (stem.size() + 6 > 255)
            stem = ".~added.";
        if (const FileResult made = MakeUniqueFolder(PathFolder(scenario), stem, beside);
            !made.ok) {
            stayed += "\n" + made.error;
            beside.clear();
        }
    }
    if (!beside.empty()) {
        for (const std::string& name : toMove) {
            if (StepRename(inFolder(folder, name), inFolder(beside, name)))
                moved.push_back(name);
            else
                stayed += "\n" + FailedWithErrno(inFolder(folder, name), "could not be moved to " + beside).error;
        }
        SyncFolder(folder);
        SyncFolder(beside);
        if (moved.empty())
            (void)DeleteFolderTree(beside);
    }
    if (!removed.empty())
        tell(told, "The run's own files that were not there before it were removed from " + folder + " (" +
                       std::to_string(removed.size()) + "): " + namesShown(removed) + ".");
    if (!moved.empty())
        tell(told, "Files that appeared in " + folder + " while the run went, and that the run does not write, were "
                   "moved to " + beside + " (" + std::to_string(moved.size()) + "): " + namesShown(moved) + ".");
    return stayed;
}

// Moves the analysis file into the folder by one rename (a copy where the
// project's folder is on another file system), or marks that there is none.
FileResult setAsideAnalysis(const std::string& folder, const std::string& ana)
{
    if (!EntryPresent(ana))
        return WriteFileAtomic(JoinPath(folder, kNoAnalysisName), "");
    if (struct stat st {}; ::lstat(ana.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return {false, ana + " " + NotAFileText(st.st_mode, "the analysis file is set aside only as a file of its own")};
    const std::string aside = JoinPath(folder, kAnalysisName);
    if (StepRename(ana, aside)) {
        SyncFolder(PathFolder(ana));
        return {true, {}};
    }
    if (errno != EXDEV)
        return FailedWithErrno(ana, "could not be set aside");
    return CopyOneFile(ana, aside, false, TargetName::Exact);
}

// The analysis file back under its name: one rename over what the run
// wrote there (a copy across file systems); the one the run made is
// removed when the scenario had none. `back` tells whether anything was done.
FileResult putBackAnalysis(const std::string& folder, const std::string& ana, bool& back)
{
    back = false;
    const std::string aside = JoinPath(folder, kAnalysisName);
    const std::string none = JoinPath(folder, kNoAnalysisName);
    if (!EntryPresent(aside) && !EntryPresent(none))
        return {true, {}};
    // Only the project's own folder and file are touched, never through a link.
    if ((EntryPresent(aside) || EntryPresent(ana)) &&
        (!IsRealFolder(PathFolder(ana)) || (EntryPresent(ana) && !IsRealFile(ana))))
        return {false, ana + ": is not the project's analysis file (a link, or a folder of another kind); the "
                             "analysis file was not put back"};
    if (EntryPresent(aside)) {
        if (struct stat st {}; ::lstat(aside.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return {false, aside + " " + NotAFileText(st.st_mode, "it was not put back as the analysis file")};
        if (!StepRename(aside, ana)) {
            if (errno != EXDEV)
                return FailedWithErrno(aside, "could not be put back as " + ana);
            if (FileResult r = CopyOneFile(aside, ana, true, TargetName::Exact); !r.ok)
                return r;
            if (FileResult r = DeleteOneFile(aside); !r.ok)
                return r;
        }
        SyncFolder(PathFolder(ana));
        back = true;
    } else if (EntryPresent(ana)) {
        if (FileResult r = DeleteOneFile(ana); !r.ok)
            return r;
        back = true;
    }
    if (EntryPresent(none))
        if (FileResult r = DeleteOneFile(none); !r.ok)
            return r;
    return {true, {}};
}

// Moves `names` of `folder` back over the files of `to`; what they replace
// goes with the folder. On failure the journal's space, which the moves
// took, marks the folder again for the next open.
FileResult moveBack(const std::string& folder, const std::vector<std::string>& names, const std::string& to)
{
    std::string replaced;
    FileResult r = MakeUniqueFolder(folder, "replaced.", replaced);
    if (r.ok)
        r = MoveEntriesIn(folder, names, to, {}, replaced);
    if (!r.ok && !HasMoveJournal(folder))
        (void)ReserveMoveJournal(folder);
    return r;
}

// Removes a folder set aside: it leaves its name by one rename first, so
// that a removal cut short is a hidden folder with nothing due, which the
// open removes.
FileResult removeAsideFolder(const std::string& folder)
{
    const std::string dir = WithoutTrailingSlash(folder);
    const std::string gone = inFolder(PathFolder(dir), kRemovingStem + PathName(dir));
    if (!StepRename(dir, gone))
        return FailedWithErrno(dir, "could not be removed");
    SyncFolder(PathFolder(dir));
    return DeleteFolderTree(gone);
}

enum class Record { Absent, Read, Unreadable };

// The record of a folder set aside; only a regular file of a size such a
// record can have is read, and a link is not followed.
Record readRecord(const std::string& folder, NamesPresent& record)
{
    const std::string path = JoinPath(folder, kPresentName);
    if (!EntryPresent(path))
        return Record::Absent;
    std::string text;
    if (!ReadFileBytes(path, text, {kMostPresentBytes, ReadLinks::Refuse}).ok || !ParseNamesPresent(text, record))
        return Record::Unreadable;
    return Record::Read;
}

// "inputs-aside." and the six letters and digits of a unique folder; a
// set-aside made while another waits in the same folder (a run of sets
// inside Generate Sets) puts its depth between them, "inputs-aside.2.",
// so that the open puts the later one back first, as the runs would have.
// 0 when `name` is no aside folder's.
int asideDepth(const std::string& name)
{
    if (IsHiddenCopyName(name, kAsideStem))
        return 1;
    const std::string stem = kAsideStem;
    const std::size_t dot = name.find('.', stem.size());
    if (name.compare(0, stem.size(), stem) != 0 || dot == std::string::npos ||
        !IsHiddenCopyName(name, name.substr(0, dot + 1)))
        return 0;
    int depth = 0;
    return ParseIntInRange(std::string_view(name).substr(stem.size(), dot - stem.size()), depth, 2, kDeepest) ==
                   NumberStatus::Ok
               ? depth
               : 0;
}

// Every entry of `folder` with an aside folder's name, the latest set aside
// first.
std::vector<std::string> asidesLatestFirst(const std::string& folder)
{
    std::vector<std::pair<int, std::string>> found;
    for (const std::string& name : FindFilesToList(folder, "*", FindKind::Both))
        if (const int depth = asideDepth(name); depth > 0)
            found.emplace_back(depth, name);
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> names;
    for (auto& f : found)
        names.push_back(std::move(f.second));
    return names;
}

// A folder of the set-aside's name that the workbench made: a folder of its
// own that holds its run, its record or its mark (what a user names so
// holds none of them).
bool isOurs(const std::string& aside)
{
    return IsRealFolder(aside) && (EntryPresent(JoinPath(aside, kRunName)) || EntryPresent(JoinPath(aside, kPresentName)) ||
                                   EntryPresent(JoinPath(aside, kMoveJournalSpace)) || HasMoveJournal(aside) ||
                                   EntryPresent(JoinPath(aside, kCompleteName)));
}

// The workbench's own set-asides waiting in `folder`, the latest first.
std::vector<std::string> waitingLatestFirst(const std::string& folder)
{
    std::vector<std::string> waiting;
    for (std::string& name : asidesLatestFirst(folder))
        if (isOurs(inFolder(folder, name)))
            waiting.push_back(std::move(name));
    return waiting;
}

// Marks the run complete in each of its set-aside folders (in the scenario
// folder and its calibration folder) where a kill left the mark in one of
// them only: every folder of a complete run is then removed, never put
// back, in whichever order the open comes to them.
void finishMarkingCompleteRuns(const std::string& scenarioDir)
{
    std::vector<std::string> asides;
    for (const std::string& folder : {scenarioDir, PestFolder(scenarioDir)})
        if (IsRealFolder(folder))
            for (const std::string& name : waitingLatestFirst(folder))
                asides.push_back(inFolder(folder, name));
    std::set<std::string> runs;
    for (const std::string& aside : asides)
        if (EntryPresent(JoinPath(aside, kCompleteName)))
            if (const std::string run = runTokenOf(aside); !run.empty())
                runs.insert(run);
    for (const std::string& aside : asides)
        if (!EntryPresent(JoinPath(aside, kCompleteName)) && runs.count(runTokenOf(aside)) &&
            !StepRename(JoinPath(aside, kMoveJournalSpace), JoinPath(aside, kCompleteName)))
            (void)WriteFileAtomic(JoinPath(aside, kCompleteName), "");
}

bool isBookkeeping(const std::string& name)
{
    return name == kMoveJournalSpace || name == kMoveJournalName || name == kPresentName || name == kAnalysisName ||
           name == kNoAnalysisName || name == kRunName || name == kCompleteName;
}

// What a workbench that stopped left of a set-aside's making or removal:
// nothing of the folder had changed yet, or all of it is done, and the
// folder goes.
void removeCutMakingsAndRemovals(const std::string& folder, std::vector<std::string>& notes)
{
    for (const std::string& name : FindFilesToList(folder, "*", FindKind::Both)) {
        const bool making = name.rfind(kMakingStem, 0) == 0 && asideDepth(name.substr(std::strlen(kMakingStem))) > 0;
        const bool removing =
            name.rfind(kRemovingStem, 0) == 0 && asideDepth(name.substr(std::strlen(kRemovingStem))) > 0;
        if (!making && !removing)
            continue;
        const std::string path = inFolder(folder, name);
        if (!IsRealFolder(path)) {
            notes.push_back(path + " is not a folder of the workbench's own (a link or a file); it was left alone.");
            continue;
        }
        if (const FileResult gone = DeleteFolderTree(path); !gone.ok)
            notes.push_back("A folder left by a run that did not finish could not be removed:\n" + gone.error);
        else
            notes.push_back(making ? "A folder that a run was setting aside when the workbench stopped was removed "
                                     "(the run had changed nothing yet): " + path + "."
                                   : "A folder that a run had set aside, whose removal the workbench's stop cut "
                                     "short, was removed: " + path + ".");
    }
}

// The files a set-aside takes of `folder`: every name of the patterns, once,
// goes into the record (`present`); those it sets aside are returned. A
// name with a "\" is recorded but not copied: no program of a run writes
// one, so it never needs putting back.
std::vector<std::string> filesToSetAside(const std::string& folder, const AsideSpec& spec,
                                         std::vector<std::string>& present)
{
    std::vector<std::string> files;
    std::set<std::string> seen; // a name two patterns match is set aside once
    for (const std::string& pattern : spec.patterns)
        for (const std::string& name : FindFilesToList(folder, pattern, FindKind::Files)) {
            if (!seen.insert(name).second)
                continue;
            present.push_back(name);
            if (!IsWriteTemporaryName(name) && name.find('\\') == std::string::npos &&
                (spec.how == AsideHow::Copy || IsRealFile(inFolder(folder, name))))
                files.push_back(name);
        }
    return files;
}

} // namespace

std::string AnalysisFileOf(const std::string& projectDir, const std::string& scenarioName)
{
    return ResolvePathNoCase(JoinPath(AnalysisDirOf(projectDir), scenarioName + ".ana"));
}

std::string RunAsideLeftIn(const std::string& folder)
{
    const std::vector<std::string> waiting = waitingLatestFirst(folder);
    return waiting.empty() ? std::string() : inFolder(folder, waiting.front());
}

bool RunLeftAsideIn(const std::string& scenarioDir)
{
    if (!RunAsideLeftIn(scenarioDir).empty())
        return true;
    const std::string pest = PestFolder(scenarioDir);
    return IsRealFolder(pest) && !RunAsideLeftIn(pest).empty();
}

std::string JoinToldTexts(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts)
        if (!text.empty())
            joined += (joined.empty() ? "" : "\n\n") + text;
    return joined;
}

FileResult RunAside::SetAside(const std::string& folder, const AsideSpec& spec, const RunAside* sameRun)
{
    m_of = folder;
    m_scenarioDir = spec.scenarioDir.empty() ? folder : spec.scenarioDir;
    m_analysis = spec.scenarioDir.empty() ? spec.analysisFile : std::string();
    m_how = spec.how;
    m_folder.clear();
    m_names.clear();
    m_record = {spec.patterns, {}, spec.made, spec.rewrites};
    m_told.clear();
    m_run = sameRun && !sameRun->m_run.empty() ? sameRun->m_run : newRunToken();
    const std::vector<std::string> waiting = waitingLatestFirst(folder);
    const int depth = waiting.empty() ? 1 : asideDepth(waiting.front()) + 1;
    if (depth > kDeepest)
        return {false, folder + ": holds " + std::to_string(kDeepest) +
                           " folders of runs that did not finish; open the scenario to put them back"};
    const std::string stem = depth == 1 ? std::string(kAsideStem) : kAsideStem + std::to_string(depth) + ".";
    std::string making;
    if (FileResult made = MakeUniqueFolder(folder, kMakingStem + stem, making); !made.ok)
        return made;
    const std::string placed = inFolder(folder, PathName(making).substr(std::strlen(kMakingStem)));
    const std::vector<std::string> files = filesToSetAside(folder, spec, m_record.names);
    // Until the folder has its name nothing of `folder` has changed: it goes.
    const auto unmade = [&](FileResult r) {
        if (const FileResult gone = DeleteFolderTree(making); !gone.ok)
            r.error += "\n" + gone.error;
        m_names.clear();
        return r;
    };
    if (FileResult r = WriteFileAtomic(JoinPath(making, kRunName), m_run + "\n"); !r.ok)
        return unmade(r);
    if (spec.how == AsideHow::Copy)
        for (const std::string& name : files) {
            if (FileResult r = CopyOneFile(inFolder(folder, name), JoinPath(making, name), false, TargetName::Exact);
                !r.ok)
                return unmade(r);
            m_names.push_back(name);
        }
    if (FileResult r = WriteFileAtomic(JoinPath(making, kPresentName), NamesPresentText(m_record)); !r.ok)
        return unmade(r);
    // Marked: an open after a kill from the rename on puts back whatever had gone.
    if (FileResult r = ReserveMoveJournal(making); !r.ok)
        return unmade(r);
    if (EntryPresent(placed))
        return unmade({false, placed + ": already exists"});
    if (!StepRename(making, placed))
        return unmade(FailedWithErrno(making, "could not be renamed to " + placed));
    SyncFolder(folder);
    m_folder = placed;
    // What was done so far goes back, and the folder goes.
    const auto undo = [this](FileResult r) {
        if (!m_analysis.empty()) {
            bool back = false;
            if (const FileResult ana = putBackAnalysis(m_folder, m_analysis, back); !ana.ok)
                r.error += "\n" + ana.error;
        }
        if (m_how == AsideHow::Move && !m_names.empty())
            if (const FileResult back = moveBack(m_folder, m_names, m_of); !back.ok) {
                r.error += "\n" + back.error + "\nThe files set aside are kept in " + m_folder + ".";
                m_folder.clear();
                return r;
            }
        if (const FileResult gone = removeAsideFolder(m_folder); !gone.ok)
            r.error += "\n" + gone.error;
        m_folder.clear();
        m_names.clear();
        return r;
    };
    if (spec.how == AsideHow::Move) {
        for (const std::string& name : files) {
            if (!StepRename(inFolder(folder, name), JoinPath(m_folder, name)))
                return undo(FailedWithErrno(inFolder(folder, name), "could not be set aside"));
            m_names.push_back(name);
            if (matchesAny(spec.copyStays, name))
                if (FileResult r = CopyOneFile(JoinPath(m_folder, name), inFolder(folder, name), false, TargetName::Exact);
                    !r.ok)
                    return undo(r);
        }
        SyncFolder(folder);
    }
    // After the mark: a kill before this leaves the file where it was.
    if (!m_analysis.empty())
        if (FileResult r = setAsideAnalysis(m_folder, m_analysis); !r.ok)
            return undo(r);
    SyncFolder(m_folder);
    return {true, {}};
}

FileResult RunAside::PutBack()
{
    m_told.clear();
    if (m_folder.empty())
        return {true, {}};
    const auto waits = [this](const std::string& why) {
        return FileResult{false, "What the run had set aside was not put back: " + why + "\nIt waits in " + m_folder +
                                     ", and the scenario's next open puts it back."};
    };
    for (const std::string& dir : {m_of, m_scenarioDir})
        if (ProbeRunLock(dir) == RunLockProbe::Held)
            return waits("a program of the run still holds the run lock of " + dir + " and may write there.");
    // A later set-aside of the folder that could not be put back goes first.
    if (const std::string latest = RunAsideLeftIn(m_of);
        !latest.empty() && asideDepth(PathName(latest)) > asideDepth(PathName(m_folder)))
        return waits("the files that a later run set aside in " + latest + " wait to be put back first.");
    const auto cannot = [this](const FileResult& r) {
        return FileResult{false, "What the run had set aside could not be put back:\n" + r.error +
                                     "\nNothing was removed; the files set aside are kept in " + m_folder + "."};
    };
    // The analysis file first, while the folder is marked: an open after a
    // kill from here on puts back the rest.
    if (!m_analysis.empty()) {
        bool back = false;
        if (const FileResult r = putBackAnalysis(m_folder, m_analysis, back); !r.ok)
            return cannot(r);
    }
    std::vector<std::string> kept;
    const std::vector<std::string> names = namesToPutBack(m_folder, m_names, m_of, m_record, kept);
    if (const FileResult r = moveBack(m_folder, names, m_of); !r.ok)
        return cannot(r);
    if (!kept.empty())
        tell(m_told, keptText(m_of, kept));
    const std::string stayed = dealWithAdded(m_of, m_scenarioDir, addedSince(m_of, m_record), m_record, m_told);
    const std::string folder = m_folder;
    m_folder.clear();
    m_names.clear();
    FileResult removed = removeAsideFolder(folder);
    if (!stayed.empty())
        removed = {false, "Files of the run that did not complete could not be removed or moved:" + stayed +
                              (removed.ok ? std::string() : "\n" + removed.error)};
    return removed;
}

FileResult RunAside::Discard()
{
    return DiscardTogether({this});
}

FileResult RunAside::DiscardTogether(const std::vector<RunAside*>& asides)
{
    std::vector<RunAside*> waiting;
    for (RunAside* aside : asides) {
        aside->m_told.clear();
        if (!aside->m_folder.empty())
            waiting.push_back(aside);
    }
    // A run that wrote no analysis file leaves the last one in its place.
    for (RunAside* a : waiting)
        if (!a->m_analysis.empty() && !EntryPresent(a->m_analysis) &&
            EntryPresent(JoinPath(a->m_folder, kAnalysisName))) {
            bool back = false;
            if (const FileResult r = putBackAnalysis(a->m_folder, a->m_analysis, back); !r.ok)
                return r;
        }
    // The run completes in one step: the first folder marked complete marks
    // the run, whose other folders the open then removes with it. The mark
    // takes the place of the put-back's by a rename, which needs no space.
    for (std::size_t k = 0; k < waiting.size(); ++k) {
        const std::string mark = JoinPath(waiting[k]->m_folder, kMoveJournalSpace);
        const std::string complete = JoinPath(waiting[k]->m_folder, kCompleteName);
        if (StepRename(mark, complete) || WriteFileAtomic(complete, "").ok)
            continue;
        if (k == 0)
            return FailedWithErrno(complete, "could not be written; the run's files set aside wait in " +
                                                 waiting[0]->m_folder + ", and the scenario's next open puts them back");
    }
    FileResult result{true, {}};
    for (RunAside* a : waiting) {
        const std::string folder = a->m_folder;
        a->m_folder.clear();
        a->m_names.clear();
        if (const FileResult r = removeAsideFolder(folder); !r.ok)
            result = {false, result.ok ? r.error : result.error + "\n" + r.error};
    }
    return result;
}

namespace {

// A folder a complete run set aside: the run's files stay, and so does the
// analysis file it wrote (the last one goes back only where it wrote none).
void removeCompleteRunsFolder(const std::string& folder, const std::string& aside, const std::string& scenarioDir,
                              bool ofScenario, std::vector<std::string>& notes)
{
    if (ofScenario) {
        const std::string ana = analysisPathOf(scenarioDir);
        bool back = false;
        if (!EntryPresent(ana) && EntryPresent(JoinPath(aside, kAnalysisName)))
            if (const FileResult r = putBackAnalysis(aside, ana, back); !r.ok)
                notes.push_back(r.error);
    }
    if (const FileResult gone = removeAsideFolder(aside); !gone.ok)
        notes.push_back("A folder left by a run that had completed could not be removed:\n" + gone.error);
    else
        notes.push_back("A run had completed when the workbench stopped: its files in " + folder +
                        " are kept, and what it had set aside there was removed.");
}

// The files a put-back that was never begun takes from `aside` into `folder`:
// the regular files the set-aside put there, as PutBack would choose them.
std::vector<std::string> leftNamesToPutBack(const std::string& aside, const std::string& folder, Record read,
                                            const NamesPresent& record, std::vector<std::string>& kept,
                                            std::vector<std::string>& notes)
{
    std::vector<std::string> names;
    for (const std::string& file : FindFilesToList(aside, "*", FindKind::Files)) {
        if (isBookkeeping(file) || IsWriteTemporaryName(file) || file.find('\\') != std::string::npos)
            continue;
        // Only what the set-aside put there: a file of its own.
        const std::string path = JoinPath(aside, file);
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names.push_back(file);
        else
            notes.push_back(path + " " + NotAFileText(st.st_mode, "it was not put into " + folder) + ".");
    }
    // Without a record that can be read, all of it goes back.
    return read == Record::Read ? namesToPutBack(aside, names, folder, record, kept) : names;
}

} // namespace

FileResult RunAside::PutBackLeftAside(const std::string& folder, const std::string& scenarioDir,
                                      std::vector<std::string>& notes)
{
    FileResult first{true, {}};
    const bool ofScenario = WithoutTrailingSlash(folder) == WithoutTrailingSlash(scenarioDir);
    removeCutMakingsAndRemovals(folder, notes);
    finishMarkingCompleteRuns(scenarioDir);
    for (const std::string& name : asidesLatestFirst(folder)) {
        const std::string aside = inFolder(folder, name);
        if (!IsRealFolder(aside)) {
            if (EntryPresent(aside))
                notes.push_back(aside + " is not a folder of the scenario's own (a link or a file); it was left alone.");
            continue;
        }
        if (!isOurs(aside)) {
            notes.push_back(aside + " has the name of a folder that a run sets aside, but the workbench did not make "
                                    "it: it was left as it is.");
            continue;
        }
        if (EntryPresent(JoinPath(aside, kCompleteName))) {
            removeCompleteRunsFolder(folder, aside, scenarioDir, ofScenario, notes);
            continue;
        }
        NamesPresent record;
        const Record read = readRecord(aside, record);
        record = withRules(record);
        std::vector<std::string> added;
        if (read == Record::Read) {
            added = addedSince(folder, record);
            std::vector<std::string> own;
            for (const std::string& file : added)
                if (isOwnFileName(file))
                    own.push_back(file);
            if (!own.empty()) {
                notes.push_back(JoinPath(aside, kPresentName) + " would count the scenario's own files (" +
                                namesShown(own) + ") as made by a run: it is no record of a run of the workbench. "
                                "Nothing was put back or removed, and " + aside + " is kept.");
                continue;
            }
        }
        const auto cannot = [&](const FileResult& r) {
            return FileResult{false, "What a run that the workbench did not finish had set aside in " + aside +
                                         " could not be put back:\n" + r.error +
                                         "\nNothing was removed; the files set aside are kept there."};
        };
        const bool due = HasMoveJournal(aside) || PathExists(JoinPath(aside, kMoveJournalSpace));
        bool putBack = false, anaBack = false;
        std::vector<std::string> kept;
        if (due) {
            FileResult r{true, {}};
            if (ofScenario)
                r = putBackAnalysis(aside, analysisPathOf(scenarioDir), anaBack);
            // A put-back that was cut: the rest of it, into this folder only.
            if (r.ok && HasMoveJournal(aside))
                r = FinishMoveEntriesIn(aside, folder);
            else if (r.ok)
                r = moveBack(aside, leftNamesToPutBack(aside, folder, read, record, kept, notes), folder);
            if (!r.ok) {
                if (first.ok)
                    first = cannot(r);
                continue;
            }
            putBack = true;
        }
        // Otherwise a put-back made whose new files were not dealt with yet.
        std::string told;
        std::string stayed;
        if (!kept.empty())
            tell(told, keptText(folder, kept));
        if (read == Record::Read)
            stayed = dealWithAdded(folder, scenarioDir, added, record, told);
        else if (read == Record::Unreadable && putBack)
            notes.push_back(JoinPath(aside, kPresentName) + " could not be read as the record of the files " + folder +
                            " held before the run: files that appeared during the run were left.");
        const FileResult gone = removeAsideFolder(aside);
        // One sentence per folder, each saying what it holds.
        if (putBack)
            notes.push_back((ofScenario ? "The workbench stopped during a run of this scenario. The scenario's files "
                                          "that the run had set aside were put back into "
                                        : "The calibration files that a run the workbench did not finish had set aside "
                                          "were put back into ") +
                            folder + ": they are as they were before the run" +
                            (anaBack ? ", and so is the project's analysis file " + analysisPathOf(scenarioDir) : "") +
                            ".");
        if (!told.empty())
            notes.push_back(told);
        if (!stayed.empty())
            notes.push_back("Files that the run which did not finish had added to " + folder +
                            " could not be removed or moved:" + stayed);
        if (!gone.ok)
            notes.push_back("A folder left by a run that did not finish could not be removed:\n" + gone.error);
    }
    return first;
}

} // namespace nivor
