#ifndef SHARED_KEPTCOPIES_H
#define SHARED_KEPTCOPIES_H

// Copies the workbench keeps for the user under numbered names (a failed
// run's log: "NIVOR2-failed.log", "NIVOR2-failed-2.log" ...), which would
// pile up run after run. Each copy is recorded in a record of the folder's
// own (".~<what>", in the format of stepjournal.h's PublishedRecordText): of
// the copies so recorded that nobody changed since (identity, size,
// modification and change time), only the newest `most` stay, and a freed
// name is used again. A file the record does not list as it is now (the
// user's, a copy the user edited or renamed) is never removed: no name
// alone decides a deletion.

#include "shared/fileio.h"

#include <cstddef>
#include <functional>
#include <string>

namespace nivor {

// Copies `from` into `folder` under the first name `nameFor(1)`,
// `nameFor(2)` ... (up to 99) that nothing holds: `kept` (its full path).
// Then the record `recordName` in `folder` lists it, and the oldest
// recorded copies beyond `most` that are as recorded are removed. A record
// that cannot be read or written costs only the pruning: the copy is kept.
[[nodiscard]] FileResult KeepNumberedCopy(const std::string& from, const std::string& folder,
                                          const std::function<std::string(int)>& nameFor,
                                          const std::string& recordName, std::size_t most, std::string& kept);

} // namespace nivor

#endif
