/*
 * Feeds one fuzz input to the implement list reader and then to the typed date reader, and returns
 * the first broken rule as text, or an empty string. The two checks share no state, and the date
 * check runs only when the list check passes.
 */
#include "management/fuzz/tilltoolsfuzzharness.h"

#include "management/operationdate.h"
#include "management/tilltools.h"
#include "shared/strformat.h"

namespace management {

namespace {

// A refusal does not end the check: whatever the reader left in tools must still keep the limits
// on number, depth and name.
std::string CheckTools(const std::string& text)
{
    TillTools tools;
    const TillToolsRead r = ParseTillTools(text, "TillTools.qvq", tools);
    if (!r.ok && !nivor::IsFileLineMessage(r.error, "TillTools.qvq"))
        return "implements refused without file and line: " + r.error;
    // Equal sizes are settled first because the loop below indexes depths by the position in
    // names.
    if (tools.names.size() != tools.depths.size())
        return "implements and depths differ in number";
    if (tools.names.size() > std::size_t(kTillToolsEntries))
        return "more implements than the intensity tables hold";
    for (std::size_t i = 0; i < tools.names.size(); ++i) {
        if (tools.depths[i] < 0 || tools.depths[i] > kMaxTillToolDepth)
            return "a depth outside 0-300 cm";
        if (tools.names[i].size() > kMaxTillToolName || tools.names[i].find('\t') != std::string::npos ||
            tools.names[i].find('\n') != std::string::npos)
            return "an implement name that is no combo entry";
    }
    return {};
}

// Text that is no date passes, since refusing it is a valid outcome.
std::string CheckDate(const std::string& text)
{
    int doy = 0, year = 0;
    if (!ReadOperationDate(text, doy, year))
        return {};
    if (doy < 1 || doy > 366 || year < 1 || year > 9999)
        return "a date read outside its year";
    // The pair holds the day of the year first, then the year. Written as a cell and read again,
    // both numbers must return unchanged.
    const int32_t pair[2] = {doy, year};
    const std::string cell = OffsetCellValue(pair, true);
    int doy2 = 0, year2 = 0;
    if (!ReadOperationDate(cell, doy2, year2) || doy2 != doy || year2 != year)
        return "a date does not come back through the grid's form: " + cell;
    return {};
}

} // namespace

std::string CheckTillToolsReaders(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (std::string p = CheckTools(text); !p.empty())
        return p;
    return CheckDate(text);
}

} // namespace management
