#ifndef SHARED_REPLACEFOLDER_H
#define SHARED_REPLACEFOLDER_H

// A folder of results replaced whole by a new one that a run made beside it.

#include "shared/fileio.h"

#include <string>

namespace nivor {

// The folder `replacement` takes the place of `folder` (both on one file
// system), whose old content is removed: one exchange of the two names where
// the file system offers it, else `folder` is renamed to `aside` first (and
// back when the second rename fails). A crash leaves `folder` whole, or its
// old content under `aside` for the caller's next start to put back. A
// folder that does not exist yet is simply `replacement` renamed.
[[nodiscard]] FileResult ReplaceFolder(const std::string& folder, const std::string& replacement,
                                       const std::string& aside);

} // namespace nivor

#endif
