/*
 * Swaps a new folder in by the first route that works: a plain rename when nothing is there yet, a
 * single exchange of names, or two renames by way of `aside`. Old content is deleted only after
 * the new folder stands under its final name.
 */
#include "shared/replacefolder.h"

#include "shared/fileops.h"

#include <cstdio>
#include <stdio.h>

#include <fcntl.h>

namespace nivor {

FileResult ReplaceFolder(const std::string& folder, const std::string& replacement, const std::string& aside)
{
    if (!IsDirectory(replacement))
        return {false, replacement + ": no such folder"};
    if (!PathExists(folder))
        return RenameFile(replacement, folder);
#ifdef RENAME_EXCHANGE
    if (::renameat2(AT_FDCWD, replacement.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) == 0) {
        // After the exchange this name holds the old content.
        DeleteFolderTree(replacement);
        return {true, {}};
    }
#endif
    if (const FileResult r = RenameFile(folder, aside); !r.ok)
        return r;
    if (const FileResult r = RenameFile(replacement, folder); !r.ok) {
        if (const FileResult back = RenameFile(aside, folder); !back.ok)
            return {false, r.error + "\nThe earlier content waits in " + aside + ": " + back.error};
        return r;
    }
    DeleteFolderTree(aside);
    return {true, {}};
}

} // namespace nivor
