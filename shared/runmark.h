#ifndef SHARED_RUNMARK_H
#define SHARED_RUNMARK_H

// The mark of a folder a run works in outside its run folder (a
// distributed input's working folder in the scenario, its cases' copies
// below "<project>/NIVOR2_slaves"): a file ".~run-held" that the run keeps
// open and locked for as long as it works there. The kernel lets the lock
// go with the process, however it ends, so a later look tells a killed
// run's folder (marked, lock free) from a live one's (held, by this
// workbench or another). A folder without the mark, or on a file system
// that cannot lock, is never taken for a dead run's.
//
//   HeldRunMark mark;
//   if (!mark.Hold(folder).ok) ... the run does not start
//   ... the run works in folder ...
//   RemoveMarkedFolder(folder); mark.Release();

#include "shared/fileio.h"

#include <string>
#include <vector>

namespace nivor {

inline constexpr const char* kRunMarkName = ".~run-held";

class HeldRunMark {
public:
    HeldRunMark() = default;
    ~HeldRunMark() { Release(); }
    HeldRunMark(const HeldRunMark&) = delete;
    HeldRunMark& operator=(const HeldRunMark&) = delete;

    // Writes the mark into `folder` (made by the run just now) and locks
    // it; the error names the path and the reason.
    [[nodiscard]] FileResult Hold(const std::string& folder);
    // Lets the lock go (the mark's file stays until its folder goes).
    void Release();

private:
    int m_fd = -1;
};

enum class RunMarkState {
    Unmarked, // no mark: not a run's of this kind, or made before its mark
    Live,     // its run holds it
    Dead,     // marked, and no run holds it
    Unknown,  // marked, but this file system cannot tell (no locks)
};

// What the folder's mark says now; no link is followed.
RunMarkState RunMarkOf(const std::string& folder);

// Removes a marked folder with all it holds, its mark last, so that a
// removal cut short leaves a folder that still carries it.
[[nodiscard]] FileResult RemoveMarkedFolder(const std::string& folder);

// The folders of `parent` whose names begin with `stem` that a killed run
// left (Dead), removed with all they hold, the mark last; each removed one
// is added to `removed`, each that could not be to `failed` ("path:
// reason"), and each marked one whose state cannot be told to `unknown`.
// An empty unmarked one (a run killed before its mark) is removed by
// rmdir, which removes nothing else; any other is left and not named.
void RemoveDeadRunFolders(const std::string& parent, const std::string& stem, std::vector<std::string>& removed,
                          std::vector<std::string>& failed, std::vector<std::string>& unknown);

} // namespace nivor

#endif
