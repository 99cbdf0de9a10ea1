/*
 * Converts a CMastero to the text of the engine control file and back. Both directions walk the
 * one table built by Fields, whose entries point into the record, so key names and value counts
 * are stated once. Writing works on a copy whose two counts are recomputed first. Reading collects
 * the lines by key, stores the single values, checks the two counts, and only then fills the lists
 * whose lengths depend on them.
 */
#include "standins/scrivo/cntrlfile.h"

#include "shared/cmastero.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

namespace nivor::standin {

namespace {

// One key of the file: where its values live and how many it takes
// (-1: as many as the count field names).
struct Field {
    const char* key;
    // Points into the CMastero given to Fields, so the table is usable only while that record
    // exists.
    int32_t* values;
    int count;
    // Read only when count is -1, and null otherwise. Being a pointer, it yields the count as it
    // stands at the time of use, not when the table was built.
    const int32_t* countFrom;
};

// The order here is the order of the lines written. A key added here is also required on reading,
// so files without it are then refused as incomplete.
std::vector<Field> Fields(CMastero& o)
{
    return {
        {"nScalarOut", &o.nScalarOut, 1, nullptr},
        {"scalarOutCodes", o.scalarOutCodes, -1, &o.nScalarOut},
        {"nProfileOut", &o.nProfileOut, 1, nullptr},
        {"profileOutCodes", o.profileOutCodes, -1, &o.nProfileOut},
        {"outputSwitches", o.outputSwitches, 4, nullptr},
        {"breakthroughNode", &o.breakthroughNode, 1, nullptr},
        {"debugFlag", &o.debugFlag, 1, nullptr},
        {"chemEquilibrium", &o.chemEquilibrium, 1, nullptr},
        {"microbialGrowthChoice", &o.microbialGrowthChoice, 1, nullptr},
        {"readStateBin", &o.readStateBin, 1, nullptr},
        {"writeStateBin", &o.writeStateBin, 1, nullptr},
        {"replaceSections", o.replaceSections, 10, nullptr},
        {"numberOfPasses", &o.numberOfPasses, 1, nullptr},
        {"phosphorusSim", &o.phosphorusSim, 1, nullptr},
    };
}

bool ParseInt(const std::string& word, int32_t& value)
{
    // strtol would accept an empty word as 0, since it stops at once at the terminator.
    if (word.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    // The whole word must be used up, so "12x" fails at the x. The limits are tested apart from
    // ERANGE because long can be wider than 32 bits.
    if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

} // namespace

std::string FormatControlFile(const CMastero& in)
{
    // The copy gives Fields a record it can point into for writing and leaves the caller's counts
    // untouched.
    CMastero o = in;
    o.nScalarOut = o.ScalarOutCount();
    o.nProfileOut = o.ProfileOutCount();
    std::string text = std::string(kControlFileId) + "\n";
    text += "= Engine control file written by scrivo from qvzzzz.003\n";
    for (const Field& f : Fields(o)) {
        text += f.key;
        const int n = f.count >= 0 ? f.count : *f.countFrom;
        for (int i = 0; i < n; ++i)
            text += StrFormat(" %d", f.values[i]);
        text += "\n";
    }
    return text;
}

// The record is reset first and filled in steps, so after a failure it may hold some of the new
// values.
bool ParseControlFile(const std::string& text, const std::string& name, CMastero& o,
                      std::string& error)
{
    o = CMastero{};
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.empty() || Trim(lines[0]) != kControlFileId) {
        error = name + ":1: not an engine control file (expected \"" + kControlFileId + "\")";
        return false;
    }
    std::vector<Field> fields = Fields(o);
    std::map<std::string, std::pair<int, std::vector<int32_t>>> seen; // key -> line, values
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string line = Trim(lines[i]);
        const int lineNo = static_cast<int>(i) + 1;
        if (line.empty() || line[0] == '=')
            continue;
        std::istringstream words(line);
        std::string key, word;
        words >> key;
        bool known = false;
        for (const Field& f : fields)
            known = known || key == f.key;
        if (!known) {
            error = StrFormat("%s:%d: unknown key \"%s\"", name.c_str(), lineNo, key.c_str());
            return false;
        }
        if (seen.count(key)) {
            error = StrFormat("%s:%d: \"%s\" given twice", name.c_str(), lineNo, key.c_str());
            return false;
        }
        // A key with nothing after it leaves this empty, which is valid for a code list whose
        // count is 0.
        std::vector<int32_t> values;
        while (words >> word) {
            int32_t v = 0;
            if (!ParseInt(word, v)) {
                error = StrFormat("%s:%d: \"%s\" is not an integer", name.c_str(), lineNo,
                                  word.c_str());
                return false;
            }
            values.push_back(v);
        }
        seen[key] = {lineNo, values};
    }
    // Counts first, so the code lists can be checked against them.
    for (const Field& f : fields) {
        auto it = seen.find(f.key);
        if (it == seen.end()) {
            error = StrFormat("%s: \"%s\" is missing", name.c_str(), f.key);
            return false;
        }
        // Lists are left for the second pass, because their count field may not have been stored
        // yet.
        if (f.count == 1) {
            if (it->second.second.size() != 1) {
                error = StrFormat("%s:%d: \"%s\" takes one value", name.c_str(), it->second.first,
                                  f.key);
                return false;
            }
            *f.values = it->second.second[0];
        }
    }
    // Must come before the lists are copied, since these counts decide how many values go into the
    // record's arrays.
    if (o.nScalarOut < 0 || o.nScalarOut > 20 || o.nProfileOut < 0 || o.nProfileOut > 20) {
        error = name + ": nScalarOut and nProfileOut must lie between 0 and 20";
        return false;
    }
    for (const Field& f : fields) {
        if (f.count == 1)
            continue;
        // The first pass has already refused a file lacking a key, so this lookup finds an
        // existing entry.
        const auto& [lineNo, values] = seen[f.key];
        // With nScalarOut 2, three codes are refused as "takes 2 values, found 3".
        const int n = f.count >= 0 ? f.count : *f.countFrom;
        if (static_cast<int>(values.size()) != n) {
            error = StrFormat("%s:%d: \"%s\" takes %d values, found %zu", name.c_str(), lineNo,
                              f.key, n, values.size());
            return false;
        }
        // Entries beyond the given count keep what the reset at the top gave them.
        std::copy(values.begin(), values.end(), f.values);
    }
    return true;
}

} // namespace nivor::standin
