#ifndef SHARED_TREESYNC_H
#define SHARED_TREESYNC_H

// A folder just written without a wait per file, put on the disk as a
// whole: its own files and folders, not the whole file system's (syncfs
// would also wait for every page other programs left dirty there).

#include "shared/fileio.h"

#include <string>
#include <vector>

namespace nivor {

// Each regular file below `folder`, each folder below it and `folder`
// itself on the disk; links are neither followed nor synced (their folder's
// sync holds them). The files' writes are all started before the first
// wait, and the waits overlap, so that the writes and the disk's flushes go
// out together rather than one file per wait. An entry that the file system
// cannot sync (EINVAL, EROFS) costs only that assurance; any other failure
// refuses, naming the entry and the reason. Nothing is on the disk for
// certain until it returns: what relies on the whole (a rename into place)
// comes after.
[[nodiscard]] FileResult SyncFolderTree(const std::string& folder);

// One entry (a folder after a rename into it, say) on the disk, by the same
// call and with the same failures as SyncFolderTree.
[[nodiscard]] FileResult SyncEntry(const std::string& path);

// The given files and folders on the disk, by the same calls, overlapped
// waits and failures as SyncFolderTree (a run's files before the journal
// that publishes them, say).
[[nodiscard]] FileResult SyncEntries(const std::vector<std::string>& files, const std::vector<std::string>& folders);

// The sync call itself: fsync(2) unless a test stands in a file system that
// refuses it or fails a write.
using FsyncCall = int (*)(int fd);

// For tests: the sync call of every SyncFolderTree, made from several
// threads at once; nullptr puts fsync(2) back.
void SetFsyncCallForTests(FsyncCall call);

} // namespace nivor

#endif
