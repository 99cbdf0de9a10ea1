#ifndef CROPS_PLNAMEUPDATE_H
#define CROPS_PLNAMEUPDATE_H

// "plname.qvq", the scenario's crop name list:
//   3                        <- number of entries
//   0001  CORN (MAIZE)       <- crop entries: id, two blanks, name
//   1000  CORN (EARLY)
//   7000  maize IB0001
//
// A rewrite keeps the entries of the generic crops (ids below 2000) and of
// the DSSAT cultivars 7000-7998, in their order, drops every other entry
// and appends the new ones. The quick plant and quick tree editors rewrite
// it when their last crop is deleted.

#include "shared/fileio.h"

#include <string>
#include <vector>

inline constexpr const char* kPlnameFile = "plname.qvq";

// The entries of a crop name list; "file:line: what" in `error` when the
// count is not a non-negative number or the file holds fewer entries.
bool ParsePlname(const std::string& text, const std::string& fileName, std::vector<std::string>& entries,
                 std::string& error);

// True for an entry a rewrite keeps.
bool KeepsPlnameEntry(const std::string& entry);

class CPlnameUpdate {
public:
    explicit CPlnameUpdate(std::vector<std::string> newEntries) : m_newEntries(std::move(newEntries)) {}
    virtual ~CPlnameUpdate() = default;

    // Rewrites `folder`/"plname.qvq" (a missing file counts as empty). A
    // file that does not read is left as it was and the failure returned;
    // the write is atomic, so a failed one keeps the old file too.
    nivor::FileResult Update(const std::string& folder) const;

private:
    std::vector<std::string> m_newEntries;
};

#endif
