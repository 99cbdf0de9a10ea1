#ifndef SHARED_HIDDENCOPY_H
#define SHARED_HIDDENCOPY_H

// A folder built whole under a hidden name beside the place it is for, and
// renamed into place only once it is whole: a crash never leaves half of it
// under its own name. The hidden folder is the stem and six random letters
// and digits ("." first: a name of the workbench's own), held by a lock for
// as long as the copy goes, so that another workbench's clean-up passes it
// over; one a crash cut is removed by RemoveCutCopies.

#include "shared/fileio.h"

#include <functional>
#include <string>
#include <vector>

namespace nivor {

// A hidden folder held for as long as the step building in it goes, so
// that RemoveCutCopies in another workbench passes it over. Not held where
// the file system cannot lock, or when another holds it.
class HiddenFolderLock {
public:
    explicit HiddenFolderLock(const std::string& folder);
    ~HiddenFolderLock();
    HiddenFolderLock(const HiddenFolderLock&) = delete;
    HiddenFolderLock& operator=(const HiddenFolderLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd;
};

using FolderFill = std::function<FileResult(const std::string& copyDir)>;

// Makes parent/name: `fill` builds it in parent/stem+"XXXXXX"/name, which is
// renamed to parent/name when fill succeeded. Its files and folders are
// put on the disk together before the rename (SyncFolderTree: its own, not
// what others left unwritten on the disk), so `fill` copies without the
// wait for each file (FileSync::NoSync). Refused when an entry of that
// name exists in any case, unless `intoEmptyFolder` and it is an empty
// folder, which the copy then takes the place of. A copy that fails is
// removed, and the error says whether it could be.
[[nodiscard]] FileResult MakeFolderWhole(const std::string& parent, const std::string& name, const std::string& stem,
                                         const FolderFill& fill, bool intoEmptyFolder = false);

// Whether an entry's name is exactly such a hidden folder's: the stem and
// six letters and digits.
bool IsHiddenCopyName(const std::string& entry, const std::string& stem);

// What RemoveCutCopies found under such a name.
struct CutCopy {
    std::string path;
    bool link = false;        // a symbolic link, neither followed nor removed
    std::string inside;       // a cut copy's folder inside it, "" when none
    FileResult removed{true, {}};
};
// Removes the hidden folders of that stem in parent that a crash cut (none
// that a copy still going holds). Only real folders are removed; a link of
// such a name is reported and left. Nothing else is looked at. A cut copy
// holds what it copies one level down: a folder with `ownFile` at its top
// is the user's own (earlier versions let a scenario take such a name) and
// stays.
std::vector<CutCopy> RemoveCutCopies(const std::string& parent, const std::string& stem,
                                     const std::string& ownFile = {});

} // namespace nivor

#endif
