/*
 * Feeds the same bytes to two parsers in turn, once under each file name. A refusal must leave a
 * message that passes the file-and-line check, and an acceptance must hold dates within range. The
 * first broken rule ends the check and is returned as text.
 */
#include "standins/engine/fuzz/sidefilesfuzzharness.h"

#include "shared/dates.h"
#include "shared/fuzz/fuzzinput.h"
#include "standins/engine/sidefiles.h"

namespace sidefilesfuzz {

std::string CheckSideFileReaders(const uint8_t* data, std::size_t size)
{
    using namespace nivor::standin;
    // The length is passed along, so zero bytes inside the input stay in the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::vector<Cutting> cuttings;
    if (!ParseCuttings(text, "FORGMOW.DAT", cuttings, error)) {
        if (std::string fault = nivor::fuzz::CheckFileLineMessage(error, "FORGMOW.DAT"); !fault.empty())
            return fault;
    } else {
        // One upper bound serves all years: day 366 passes without a leap-year test.
        for (const Cutting& c : cuttings)
            if (!IsYearInRange(c.year) || c.dayOfYear < 1 || c.dayOfYear > 366)
                return "FORGMOW.DAT accepted a date outside the calendar";
    }
    std::vector<YearCo2> co2;
    if (!ParseYearCo2(text, "yearco2.dat", co2, error)) {
        if (std::string fault = nivor::fuzz::CheckFileLineMessage(error, "yearco2.dat"); !fault.empty())
            return fault;
    } else {
        for (const YearCo2& y : co2)
            if (!IsYearInRange(y.year))
                return "yearco2.dat accepted a year outside the calendar";
    }
    return {};
}

} // namespace sidefilesfuzz
