/*
 * Rewrites a scenario's crop name list: the old entries are read, those whose ids KeepsPlnameEntry
 * accepts stay in their order, and the caller's entries follow. Update calls ParsePlname first and
 * returns before writing when the old list does not read.
 */
#include "crops/plnameupdate.h"

#include "crops/cropids.h"
#include "crops/customcrop.h"
#include "shared/checkednumbers.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/strformat.h"

bool ParsePlname(const std::string& text, const std::string& fileName, std::vector<std::string>& entries,
                 std::string& error)
{
    const std::vector<std::string> lines = nivor::SplitLines(text);
    int count = 0;
    const NumberStatus status =
        lines.empty() ? NumberStatus::NotANumber : ParseLeadingInt(lines[0], count);
    if (status != NumberStatus::Ok || count < 0) {
        error = nivor::StrFormat("%s:1: expected the number of entries: %s", fileName.c_str(),
                                 status != NumberStatus::Ok
                                     ? DescribeNumberProblem(status, lines.empty() ? "" : lines[0]).c_str()
                                     : "it is negative");
        return false;
    }
    // lines is not empty here, as an empty list failed above, so the subtraction cannot wrap.
    // Lines beyond the count are ignored.
    if (lines.size() - 1 < std::size_t(count)) {
        error = nivor::StrFormat("%s:%zu: the file ends after %zu of %d entries", fileName.c_str(), lines.size(),
                                 lines.size() - 1, count);
        return false;
    }
    entries.assign(lines.begin() + 1, lines.begin() + 1 + count);
    return true;
}

bool KeepsPlnameEntry(const std::string& entry)
{
    const int id = CropId(entry);
    // The upper DSSAT bound is exclusive: an entry whose id equals kLastDssatId is dropped.
    return id <= kLastGenericId || (id >= kFirstDssatId && id < kLastDssatId);
}

nivor::FileResult CPlnameUpdate::Update(const std::string& folder) const
{
    const std::string path = nivor::ResolvePathNoCase(nivor::JoinPath(folder, kPlnameFile));
    std::vector<std::string> old;
    if (nivor::PathExists(path)) {
        std::string bytes, error;
        if (nivor::FileResult r = nivor::ReadFileBytes(path, bytes); !r.ok)
            return r;
        if (!ParsePlname(bytes, path, old, error))
            return {false, error};
    }
    // The first line is held for the count, known only once the entries are in: 2 kept and 1 new
    // make 4 lines, and the count is 3.
    std::vector<std::string> lines{""};
    for (const std::string& entry : old)
        if (KeepsPlnameEntry(entry))
            lines.push_back(entry);
    lines.insert(lines.end(), m_newEntries.begin(), m_newEntries.end());
    lines[0] = std::to_string(lines.size() - 1);
    return nivor::WriteFileAtomic(path, nivor::JoinLines(lines, nivor::LineEnd::LF));
}
