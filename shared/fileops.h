#ifndef SHARED_FILEOPS_H
#define SHARED_FILEOPS_H

// File and folder operations the workbench did through the Windows file
// functions and shell: copy, rename, delete, folders, trees, the trash and
// the current directory. Every path is found without regard to case
// ("PEST\Main.pst" finds "pest/main.pst"), either separator is accepted, and
// new files and folders reuse an existing spelling. Failures come back as a
// FileResult ("path: reason"); none of these shows a message.

#include "shared/fileio.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nivor {

// Copies one file. Without `overwrite` an existing target is kept and the
// copy fails. The copy is made under a temporary name beside the target and
// renamed over it, so a failed copy leaves the old target whole. The copy
// keeps the source's modification time. With TargetName::Existing a target spelled in another case is the target (a
// file the workbench spells several ways); with Exact the target's name is
// `to`'s own (the copies of a folder's files, where "a.met" and "A.MET" are
// two files); its folder is found without regard to case either way.
// FileSync::NoSync leaves out the wait for the disk, for a working copy
// that nobody needs after a crash (an agent's folder, a file deleted within
// its own step).
enum class TargetName { Existing, Exact };
[[nodiscard]] FileResult CopyOneFile(const std::string& from, const std::string& to, bool overwrite,
                       TargetName name = TargetName::Existing, FileSync sync = FileSync::Durable);

// Renames (moves) a file or folder. Fails when the target exists, unless it
// is the same entry spelled in another case.
FileResult RenameFile(const std::string& from, const std::string& to);

// Deletes one file (not a folder). A file that stays is used, never
// dropped: told to the user, added to a failure, or stopping what needed it gone.
[[nodiscard]] FileResult DeleteOneFile(const std::string& path);

// Deletes the file when it is there (found without regard to case); ok
// when there was none. For what a program is about to write: a file that
// stays would pass for the new one.
[[nodiscard]] FileResult RemoveIfPresent(const std::string& path);

// Sets a file's modification time to now (its bytes stay).
FileResult TouchFile(const std::string& path);

// Lets everyone who may read the file also run it (a script the workbench
// writes for an outside program to start).
FileResult MakeExecutable(const std::string& path);

// Deletes the files (never folders) of `folder` whose names match the
// Windows pattern ("*.cultemp", "lhs_?.out"), case-insensitively. Silent:
// returns how many were deleted.
int DeleteFilesByPattern(const std::string& folder, const std::string& pattern);
// The same for what a program is about to write (RemoveIfPresent): every
// match is tried, and the first that stays (a folder among them) is named.
[[nodiscard]] FileResult RemoveAllMatching(const std::string& folder, const std::string& pattern);

// The temporary files of a scenario or editor folder: "*.TMP", then the
// chart column files "*.pbn". Silent.
void DeleteTempFiles(const std::string& folder);

// Creates the folder and any missing parents; ok when it exists already.
FileResult MakeDirectory(const std::string& path);

// Deletes a folder whose whole content its move journal's space
// (".move-journal-space", filesteps.h) vouches for: that mark goes first,
// on the disk before the rest, so that a removal cut short leaves a folder
// that no longer passes for whole.
[[nodiscard]] FileResult DeleteMarkedFolder(const std::string& folder);

bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);
// What tells one version of a file from another, from one look at the
// disk when the name is spelled as on disk (another spelling is searched
// for, and named in otherPath).
struct FileStamp {
    bool found = false;
    bool isFolder = false;
    std::string otherPath; // the path found when it is not the one given
    int64_t size = 0;
    int64_t seconds = 0;     // last modification, since 1970-01-01 UTC
    int64_t nanoseconds = 0; // within that second
    int64_t ModTimeNs() const { return seconds * 1000000000 + nanoseconds; }
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOfFile(const std::string& path);

// Size in bytes; -1 when the file does not exist.
int64_t FileSize(const std::string& path);
// Last modification as seconds since 1970-01-01 UTC; 0 when missing.
int64_t FileModTime(const std::string& path);
// The same in nanoseconds: files written within one second of each other
// still compare in the order they were written.
int64_t FileModTimeNs(const std::string& path);

// Copies the tree `from` into `to` (created when missing): folders merge,
// files are overwritten, symbolic links are copied as links. Every entry
// below `to` keeps its exact name: an entry there spelled in another case is
// a different one and is left alone, never merged. Silent: goes on
// after a failure and reports the first one. Refuses to copy a folder into
// itself. `skip` (when set) is asked for every entry by its path relative
// to `from`, with "/" between names; true leaves the entry, and all it
// holds, out of the copy. FileSync::NoSync for a working copy nobody needs
// after a crash. An entry that is neither a file, a folder nor a link (a
// FIFO, a socket, a device) is never opened: with `leftOut` it is left out
// and its path added there (for LeftOutNote, entrykind.h), else it is a
// failure that names it.
using CopySkip = std::function<bool(const std::string& relativePath)>;
[[nodiscard]] FileResult CopyFolderTree(const std::string& from, const std::string& to, const CopySkip& skip = {},
                                        FileSync sync = FileSync::Durable,
                                        std::vector<std::string>* leftOut = nullptr);

// Deletes a folder (or file) with everything in it, permanently and
// silently; symbolic links are removed, never followed. Refuses "" and "/".
// With `refuseIfHolds` ("Scenario.qvp") a folder holding that file is kept:
// the cleanup of working copies must never reach a real scenario.
FileResult DeleteFolderTree(const std::string& path, const std::string& refuseIfHolds = "");

// A new, empty folder of this process's own below the system's temporary
// folder ("<tmp>/<stem>XXXXXX"); "" when none could be made.
std::string MakeTemporaryFolder(const std::string& stem);

// A new, empty folder inside `parent` named `stem` and six random letters
// and digits ("setruns.a1B2c3"): a name no folder of the user's holds, so
// that work kept there for a while never takes one over. `made` receives
// its path; the error names the parent and the reason. Private: only its
// owner may enter (a folder of the workbench's work); AsUmask: the mode the
// process's umask gives every other folder of the project (one the user
// is told to look into).
enum class FolderMode { Private, AsUmask };
[[nodiscard]] FileResult MakeUniqueFolder(const std::string& parent, const std::string& stem, std::string& made,
                                          FolderMode mode = FolderMode::Private);

// Moves a file or folder to the desktop's trash (the freedesktop.org trash
// under $XDG_DATA_HOME, by default ~/.local/share/Trash), from where the
// user can restore it. Refuses "" and "/". With `requiredFile`
// ("Project.qvp") a folder without that file is refused: only a project
// folder goes to the trash as a project.
FileResult MoveToTrash(const std::string& path, const std::string& requiredFile = "");

// The trash folder MoveToTrash uses (holding "files" and "info").
std::string TrashFolder();

// The process's current directory; "" when it cannot be read. The
// workbench passes every folder explicitly and never moves it; the stand-in
// programs read theirs, set by whoever started them.
std::string GetCurrentDir();

// For the one library that writes into the current directory (the legacy
// import): makes `path` (found without regard to case) current for the
// guard's life and puts the previous directory back. GUI thread only.
class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const std::string& path);
    ~ScopedCurrentDir();
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;
    // Whether `path` became current; the error names it otherwise.
    const FileResult& result() const { return m_result; }

private:
    std::string m_previous;
    FileResult m_result;
};

} // namespace nivor

#endif
