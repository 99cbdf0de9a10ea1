#include "estimation/inputsaside.h"

#include "shared/entrykind.h"
#include "shared/filesteps.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/stepjournal.h"

#include <cctype>
#include <cstring>
#include <set>
#include <sys/stat.h>

namespace nivor {

namespace {

constexpr const char* kAsideStem = "inputs-aside.";

// Removes a folder of inputs, its mark first: a removal cut short then
// reads as a folder that holds nothing to put back.
FileResult removeAsideFolder(const std::string& folder) { return DeleteMarkedFolder(folder); }

// Moves the inputs `names` of `folder` back over the scenario's; what they
// replace goes with the folder. On failure the journal's space, which the
// moves took, marks the originals again for the next open.
FileResult moveBack(const std::string& folder, const std::vector<std::string>& names, const std::string& scenarioDir)
{
    std::string replaced;
    FileResult r = MakeUniqueFolder(folder, "replaced.", replaced);
    if (r.ok)
        r = MoveEntriesIn(folder, names, scenarioDir, {}, replaced);
    if (!r.ok && !HasMoveJournal(folder))
        (void)ReserveMoveJournal(folder);
    return r;
}

// The names of the patterns the folder held at the set-aside, kept in the
// folder of inputs, so that an open after a crash during the runs removes
// what the runs added as a put-back in the same session would.
constexpr const char* kPresentName = ".names-present";
// More than any folder's names take: a larger record is no record of ours.
constexpr std::size_t kMostPresentBytes = 16u << 20;

// The files of the record's patterns that were not there at the set-aside:
// a run that did not complete leaves none of its own files either (the
// engine's raw outputs of a calibration's model runs, the temporaries of a
// program stopped while it wrote). Names beginning with "." or "~" are the
// workbench's own (a step's journal kept for the user) and stay. The
// failures, one a line.
std::string removeAdded(const std::string& folder, const NamesPresent& record)
{
    const std::set<std::string> present(record.names.begin(), record.names.end());
    std::set<std::string> added;
    for (const std::string& pattern : record.patterns)
        for (const std::string& name : FindFilesToList(folder, pattern, FindKind::Files))
            if (!present.count(name) && name[0] != '.' && name[0] != '~')
                added.insert(name);
    std::string stayed;
    for (const std::string& name : added)
        if (const FileResult gone = DeleteOneFile(JoinPath(folder, name)); !gone.ok)
            stayed += "\n" + gone.error;
    return stayed;
}

enum class Record { Absent, Read, Unreadable };

// The record of a folder of inputs; only a regular file of a size such a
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

// "inputs-aside." and the six letters and digits of a unique folder.
bool isAsideName(const std::string& name)
{
    const std::size_t stem = std::strlen(kAsideStem);
    if (name.size() != stem + 6 || name.compare(0, stem, kAsideStem) != 0)
        return false;
    for (std::size_t k = stem; k < name.size(); ++k)
        if (!std::isalnum(static_cast<unsigned char>(name[k])))
            return false;
    return true;
}

} // namespace

FileResult ModelInputsAside::SetAside(const std::string& scenarioDir, const std::vector<std::string>& patterns)
{
    m_scenarioDir = scenarioDir;
    m_names.clear();
    m_patterns = patterns;
    m_present.clear();
    if (FileResult made = MakeUniqueFolder(scenarioDir, kAsideStem, m_folder); !made.ok)
        return made;
    const auto dropFolder = [this](FileResult r) {
        if (const FileResult gone = DeleteFolderTree(m_folder); !gone.ok)
            r.error += "\n" + gone.error;
        m_folder.clear();
        m_names.clear();
        return r;
    };
    for (const std::string& pattern : patterns)
        for (const std::string& name : FindFilesToList(scenarioDir, pattern, FindKind::Files)) {
            m_present.push_back(name);
            if (IsWriteTemporaryName(name))
                continue;
            FileResult r = CopyOneFile(JoinPath(scenarioDir, name), JoinPath(m_folder, name), false, TargetName::Exact);
            if (!r.ok)
                return dropFolder(r);
            m_names.push_back(name);
        }
    if (FileResult r = WriteFileAtomic(JoinPath(m_folder, kPresentName), NamesPresentText({patterns, m_present}));
        !r.ok)
        return dropFolder(r);
    // Last: the put-back's journal space marks the folder whole, for an
    // open after a crash during the runs.
    if (FileResult r = ReserveMoveJournal(m_folder); !r.ok)
        return dropFolder(r);
    SyncFolder(m_folder);
    return {true, {}};
}

FileResult ModelInputsAside::PutBack()
{
    if (m_folder.empty())
        return {true, {}};
    // What the runs added goes first, while the folder still marks the
    // inputs as set aside: an open after a crash from here on does the rest.
    const std::string stayed = removeAdded(m_scenarioDir, {m_patterns, m_present});
    // The inputs the runs rewrote are what the renames replace: they go
    // with the folder.
    if (FileResult r = moveBack(m_folder, m_names, m_scenarioDir); !r.ok) {
        r.error = "The scenario's model inputs could not be put back:\n" + r.error + "\nThe originals are kept in " +
                  m_folder + ".";
        return r;
    }
    const std::string folder = m_folder;
    m_folder.clear();
    m_names.clear();
    m_present.clear();
    FileResult removed = removeAsideFolder(folder);
    if (!stayed.empty())
        removed = {false, "Files of the run that did not complete could not be removed:" + stayed +
                              (removed.ok ? std::string() : "\n" + removed.error)};
    return removed;
}

FileResult ModelInputsAside::Discard()
{
    if (m_folder.empty())
        return {true, {}};
    const std::string folder = m_folder;
    m_folder.clear();
    m_names.clear();
    return removeAsideFolder(folder);
}

FileResult ModelInputsAside::PutBackLeftAside(const std::string& scenarioDir, std::vector<std::string>& notes)
{
    FileResult first{true, {}};
    for (const std::string& name : FindFilesToList(scenarioDir, "*", FindKind::Both)) {
        if (!isAsideName(name))
            continue;
        const std::string folder = JoinPath(scenarioDir, name);
        if (!IsRealFolder(folder)) {
            if (EntryPresent(folder))
                notes.push_back(folder +
                                " is not a folder of the scenario's own (a link or a file); it was left alone.");
            continue;
        }
        const auto cannot = [&](const FileResult& r) {
            return FileResult{false, "The scenario's model inputs, set aside for runs of parameter sets or a "
                                     "calibration that the workbench did not finish, could not be put back:\n" +
                                         r.error + "\nThe originals are kept in " + folder + "."};
        };
        bool putBack = false;
        const bool setAside = HasMoveJournal(folder) || PathExists(JoinPath(folder, kMoveJournalSpace));
        if (setAside) {
            NamesPresent record;
            const Record read = readRecord(folder, record);
            if (read == Record::Read) {
                if (const std::string stayed = removeAdded(scenarioDir, record); !stayed.empty())
                    notes.push_back("Files that runs which did not finish had added to " + scenarioDir +
                                    " could not be removed:" + stayed);
            } else if (read == Record::Unreadable) {
                notes.push_back(JoinPath(folder, kPresentName) + " could not be read as the record of the files " +
                                scenarioDir + " held before the runs: files the runs added to it were left.");
            }
        }
        if (HasMoveJournal(folder)) {
            // A put-back that was cut: the rest of it, into this folder only.
            if (const FileResult r = FinishMoveEntriesIn(folder, scenarioDir); !r.ok) {
                if (first.ok)
                    first = cannot(r);
                continue;
            }
            putBack = true;
        } else if (PathExists(JoinPath(folder, kMoveJournalSpace))) {
            // Set aside whole, and the runs may have rewritten the scenario's copies.
            std::vector<std::string> names;
            for (const std::string& file : FindFilesToList(folder, "*", FindKind::Files)) {
                if (file == kMoveJournalSpace || file == kMoveJournalName || file == kPresentName ||
                    IsWriteTemporaryName(file))
                    continue;
                // Only what the set-aside copied there: a file of its own.
                struct stat st {};
                const std::string path = JoinPath(folder, file);
                if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                    names.push_back(file);
                else
                    notes.push_back(path + " " + NotAFileText(st.st_mode, "it was not put into the scenario") + ".");
            }
            if (const FileResult r = moveBack(folder, names, scenarioDir); !r.ok) {
                if (first.ok)
                    first = cannot(r);
                continue;
            }
            putBack = true;
        }
        // Otherwise a copy or a removal cut short: the scenario's own files
        // were not changed yet, or are back already.
        const FileResult gone = removeAsideFolder(folder);
        if (putBack)
            notes.push_back("The workbench stopped during runs of parameter sets or a calibration of this scenario. "
                            "The model inputs it had set aside were put back: the scenario holds them as they were "
                            "before the runs.");
        if (!gone.ok)
            notes.push_back("A folder of model inputs left by runs that did not finish could not be removed:\n" +
                            gone.error);
    }
    return first;
}

} // namespace nivor
