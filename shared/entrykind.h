#ifndef SHARED_ENTRYKIND_H
#define SHARED_ENTRYKIND_H

// What an entry that is not a plain file is, in the one wording every
// message uses: a reader that refuses it, a lock that finds it in its way,
// a copy that leaves it out.

#include <string>
#include <sys/types.h>
#include <vector>

namespace nivor {

// "a folder", "a symbolic link", "a FIFO (named pipe)", "a socket",
// "a device"; "a file" for a regular file, and "neither a file nor a
// folder" for any other kind.
const char* EntryKindName(mode_t mode);

// What is said of such an entry where a file was wanted, with what was
// not done: "is a FIFO (named pipe), not a file; it was not read".
std::string NotAFileText(mode_t mode, const std::string& notDone);

// The kind of the entry at path, as lstat sees it (a link is not
// followed); "" when nothing is there.
std::string EntryKindAt(const std::string& path);

// The note telling what a copy (`what`: "The working backup of the
// scenario") left out because it is not a plain file, one entry a line:
//   <what> leaves out these entries, which are not plain files and are never read:
//   /p/Field/notes.dat: a FIFO (named pipe)
std::string LeftOutNote(const std::string& what, const std::vector<std::string>& paths);

} // namespace nivor

#endif
