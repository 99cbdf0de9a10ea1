/*
 * Turns a file's mode bits into the fixed phrases messages use. EntryKindAt gets the bits from
 * lstat itself, while NotAFileText takes a mode its caller already has.
 */
#include "shared/entrykind.h"

#include <sys/stat.h>

namespace nivor {

const char* EntryKindName(mode_t mode)
{
    // Each test looks at the whole type field of the mode, so no two can match and their order
    // does not matter.
    return S_ISREG(mode)                    ? "a file"
           : S_ISDIR(mode)                  ? "a folder"
           : S_ISLNK(mode)                  ? "a symbolic link"
           : S_ISFIFO(mode)                 ? "a FIFO (named pipe)"
           : S_ISSOCK(mode)                 ? "a socket"
           : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                            : "neither a file nor a folder";
}

std::string NotAFileText(mode_t mode, const std::string& notDone)
{
    return std::string("is ") + EntryKindName(mode) + ", not a file; " + notDone;
}

std::string EntryKindAt(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? EntryKindName(st.st_mode) : "";
}

std::string LeftOutNote(const std::string& what, const std::vector<std::string>& paths)
{
    std::string note = what + " leaves out these entries, which are not plain files and are never read:";
    for (const std::string& path : paths) {
        // Looked up only now, so an entry that has gone in the meantime is listed by its path
        // alone.
        const std::string kind = EntryKindAt(path);
        note += "\n" + path + (kind.empty() ? std::string() : ": " + kind);
    }
    return note;
}

} // namespace nivor
