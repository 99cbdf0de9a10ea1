#include "shared/runaside.h"

#include "shared/checkednumbers.h"
#include "shared/entrykind.h"
#include "shared/filesteps.h"
#include "shared/hiddencopy.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/stepjournal.h"
#include "shared/store.h"
#include "shared/workbenchdirs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <set>
#include <sys/stat.h>

namespace nivor {

namespace {

constexpr const char* kAsideStem = "inputs-aside.";
// The names of the patterns the folder held at the set-aside.
constexpr const char* kPresentName = ".names-present";
// More than any folder's names take: a larger record is no record of ours.
constexpr std::size_t kMostPresentBytes = 16u << 20;
// The project's analysis file, and the sign that the scenario had none.
constexpr const char* kAnalysisName = ".analysis.ana";
constexpr const char* kNoAnalysisName = ".analysis-none";
// A note lists this many names at most, counting the rest.
constexpr std::size_t kNamesShown = 12;

// The files a run makes, by their names (see IsRunOutputName).
constexpr const char* kRunOutputPatterns[] = {
    // The engine's outputs, its plot files and what the workbench writes for it.
    "*.out", "*.plt", "nivor.dat", "qvinit.dat", "cntrl.dat", "newout.dat", "newint.dat", "newcntrl.dat",
    // The suite's: records, control files, templates, instructions, values,
    // Jacobians, residuals, and the tables of sets and uncertainty.
    "*.rec", "*.par", "*.jco", "*.res", "*.rmr", "*.rst", "*.rei", "*.phi", "*.pst", "*.tpl", "*.ins", "*.in",
    "*.unc", "*.jac", "*.mat", "*.sen", "*.seo", "*.mtt", "*.svd", "*.lsp", "*.lmo", "lhs*.dat", "pest*.txt",
    "pstchk.txt", "lhsin.txt", "preduncin.txt", "randparin.txt", "beopest*.log", "runmodel.sh"};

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

// Removes the run's outputs among `added` and moves the other files into a
// new folder beside the scenario; `told` receives what was done, and the
// result names what stayed, one a line.
std::string dealWithAdded(const std::string& folder, const std::string& scenarioDir,
                          const std::vector<std::string>& added, std::string& told)
{
    std::vector<std::string> removed, toMove, moved;
    std::string stayed;
    for (const std::string& name : added) {
        if (!IsRunOutputName(name)) {
            toMove.push_back(name);
        } else if (const FileResult gone = DeleteOneFile(JoinPath(folder, name)); gone.ok) {
            removed.push_back(name);
        } else {
            stayed += "\n" + gone.error;
        }
    }
    std::string beside;
    if (!toMove.empty()) {
        const std::string scenario = WithoutTrailingSlash(scenarioDir);
        std::string stem = ".~" + PathName(scenario) + ".added.";
        if (stem.size() + 6 > 255)
            stem = ".~added.";
        if (const FileResult made = MakeUniqueFolder(PathFolder(scenario), stem, beside); !made.ok) {
            stayed += "\n" + made.error;
            beside.clear();
        }
    }
    if (!beside.empty()) {
        for (const std::string& name : toMove) {
            if (StepRename(JoinPath(folder, name), JoinPath(beside, name)))
                moved.push_back(name);
            else
                stayed += "\n" + FailedWithErrno(JoinPath(folder, name), "could not be moved to " + beside).error;
        }
        SyncFolder(folder);
        SyncFolder(beside);
        if (moved.empty())
            (void)DeleteFolderTree(beside);
    }
    if (!removed.empty())
        told += (told.empty() ? "" : "\n") + std::string("The run's own outputs that were not there before it were "
                                                         "removed from ") +
                folder + " (" + std::to_string(removed.size()) + "): " + namesShown(removed) + ".";
    if (!moved.empty())
        told += (told.empty() ? "" : "\n") + std::string("Files that appeared in ") + folder +
                " while the run went, and that no run makes, were moved to " + beside + " (" +
                std::to_string(moved.size()) + "): " + namesShown(moved) + ".";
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

// Removes a folder set aside: its record first and then its mark, so that
// a removal cut short reads as a folder with nothing to put back and no
// files to deal with.
FileResult removeAsideFolder(const std::string& folder)
{
    if (const std::string record = JoinPath(folder, kPresentName); EntryPresent(record))
        if (FileResult r = DeleteOneFile(record); !r.ok)
            return r;
    return DeleteMarkedFolder(folder);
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
    return ParseIntInRange(std::string_view(name).substr(stem.size(), dot - stem.size()), depth, 2, 999) ==
                   NumberStatus::Ok
               ? depth
               : 0;
}

// The aside folders in `folder`, the latest set aside first.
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

bool isBookkeeping(const std::string& name)
{
    return name == kMoveJournalSpace || name == kMoveJournalName || name == kPresentName || name == kAnalysisName ||
           name == kNoAnalysisName;
}

} // namespace

bool IsRunOutputName(const std::string& name)
{
    if (IsWriteTemporaryName(name))
        return true;
    for (const char* pattern : kRunOutputPatterns)
        if (MatchPattern(pattern, name))
            return true;
    return false;
}

std::string AnalysisFileOf(const std::string& projectDir, const std::string& scenarioName)
{
    return ResolvePathNoCase(JoinPath(AnalysisDirOf(projectDir), scenarioName + ".ana"));
}

std::string RunAsideLeftIn(const std::string& folder)
{
    const std::vector<std::string> waiting = asidesLatestFirst(folder);
    return waiting.empty() ? std::string() : JoinPath(folder, waiting.front());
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

FileResult RunAside::SetAside(const std::string& folder, const AsideSpec& spec)
{
    m_of = folder;
    m_scenarioDir = spec.scenarioDir.empty() ? folder : spec.scenarioDir;
    m_analysis = spec.scenarioDir.empty() ? spec.analysisFile : std::string();
    m_how = spec.how;
    m_names.clear();
    m_patterns = spec.patterns;
    m_present.clear();
    m_told.clear();
    const std::vector<std::string> waiting = asidesLatestFirst(folder);
    const std::string stem = waiting.empty() ? std::string(kAsideStem)
                                             : kAsideStem + std::to_string(asideDepth(waiting.front()) + 1) + ".";
    if (FileResult made = MakeUniqueFolder(folder, stem, m_folder); !made.ok)
        return made;
    std::vector<std::string> files;
    std::set<std::string> seen; // a name two patterns match is set aside once
    for (const std::string& pattern : spec.patterns)
        for (const std::string& name : FindFilesToList(folder, pattern, FindKind::Files)) {
            if (!seen.insert(name).second)
                continue;
            m_present.push_back(name);
            if (!IsWriteTemporaryName(name) && (spec.how == AsideHow::Copy || IsRealFile(JoinPath(folder, name))))
                files.push_back(name);
        }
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
        if (const FileResult gone = DeleteFolderTree(m_folder); !gone.ok)
            r.error += "\n" + gone.error;
        m_folder.clear();
        m_names.clear();
        return r;
    };
    const auto record = [&] {
        return WriteFileAtomic(JoinPath(m_folder, kPresentName), NamesPresentText({spec.patterns, m_present}));
    };
    if (spec.how == AsideHow::Copy) {
        // A copy that is cut holds nothing the folder needs: marked once whole.
        for (const std::string& name : files) {
            if (FileResult r = CopyOneFile(JoinPath(folder, name), JoinPath(m_folder, name), false, TargetName::Exact);
                !r.ok)
                return undo(r);
            m_names.push_back(name);
        }
        if (FileResult r = record(); !r.ok)
            return undo(r);
        if (FileResult r = ReserveMoveJournal(m_folder); !r.ok)
            return undo(r);
    } else {
        // The files themselves go: marked before the first, so that an open
        // after a kill puts back whatever had gone.
        if (FileResult r = record(); !r.ok)
            return undo(r);
        if (FileResult r = ReserveMoveJournal(m_folder); !r.ok)
            return undo(r);
        for (const std::string& name : files) {
            if (!StepRename(JoinPath(folder, name), JoinPath(m_folder, name)))
                return undo(FailedWithErrno(JoinPath(folder, name), "could not be set aside"));
            m_names.push_back(name);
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
    if (const FileResult r = moveBack(m_folder, m_names, m_of); !r.ok)
        return cannot(r);
    const std::string stayed =
        dealWithAdded(m_of, m_scenarioDir, addedSince(m_of, {m_patterns, m_present}), m_told);
    const std::string folder = m_folder;
    m_folder.clear();
    m_names.clear();
    m_present.clear();
    FileResult removed = removeAsideFolder(folder);
    if (!stayed.empty())
        removed = {false, "Files of the run that did not complete could not be removed or moved:" + stayed +
                              (removed.ok ? std::string() : "\n" + removed.error)};
    return removed;
}

FileResult RunAside::Discard()
{
    m_told.clear();
    if (m_folder.empty())
        return {true, {}};
    // A run that wrote no analysis file leaves the last one in its place.
    if (!m_analysis.empty() && !EntryPresent(m_analysis) && EntryPresent(JoinPath(m_folder, kAnalysisName))) {
        bool back = false;
        if (const FileResult r = putBackAnalysis(m_folder, m_analysis, back); !r.ok)
            return r;
    }
    const std::string folder = m_folder;
    m_folder.clear();
    m_names.clear();
    m_present.clear();
    return removeAsideFolder(folder);
}

FileResult RunAside::PutBackLeftAside(const std::string& folder, const std::string& scenarioDir,
                                      std::vector<std::string>& notes)
{
    FileResult first{true, {}};
    const bool ofScenario = WithoutTrailingSlash(folder) == WithoutTrailingSlash(scenarioDir);
    for (const std::string& name : asidesLatestFirst(folder)) {
        const std::string aside = JoinPath(folder, name);
        if (!IsRealFolder(aside)) {
            if (EntryPresent(aside))
                notes.push_back(aside + " is not a folder of the scenario's own (a link or a file); it was left alone.");
            continue;
        }
        NamesPresent record;
        const Record read = readRecord(aside, record);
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
        if (due) {
            if (ofScenario)
                if (const FileResult r = putBackAnalysis(aside, analysisPathOf(scenarioDir), anaBack); !r.ok) {
                    if (first.ok)
                        first = cannot(r);
                    continue;
                }
            if (HasMoveJournal(aside)) {
                // A put-back that was cut: the rest of it, into this folder only.
                if (const FileResult r = FinishMoveEntriesIn(aside, folder); !r.ok) {
                    if (first.ok)
                        first = cannot(r);
                    continue;
                }
            } else {
                std::vector<std::string> names;
                for (const std::string& file : FindFilesToList(aside, "*", FindKind::Files)) {
                    if (isBookkeeping(file) || IsWriteTemporaryName(file))
                        continue;
                    // Only what the set-aside put there: a file of its own.
                    const std::string path = JoinPath(aside, file);
                    struct stat st {};
                    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                        names.push_back(file);
                    else
                        notes.push_back(path + " " + NotAFileText(st.st_mode, "it was not put into " + folder) + ".");
                }
                if (const FileResult r = moveBack(aside, names, folder); !r.ok) {
                    if (first.ok)
                        first = cannot(r);
                    continue;
                }
            }
            putBack = true;
        }
        // Otherwise a copy or a removal cut short: the folder's own files
        // were not changed yet, or are back already; a record still there
        // belongs to a put-back made whose new files were not dealt with.
        std::string told;
        std::string stayed;
        if (read == Record::Read)
            stayed = dealWithAdded(folder, scenarioDir, added, told);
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
