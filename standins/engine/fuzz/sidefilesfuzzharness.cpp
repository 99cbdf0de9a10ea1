#include "standins/engine/fuzz/sidefilesfuzzharness.h"

#include "shared/dates.h"
#include "standins/engine/sidefiles.h"

namespace sidefilesfuzz {

namespace {

bool NamesLine(const std::string& error, const std::string& file)
{
    const std::string prefix = file + ":";
    std::size_t i = prefix.size();
    if (error.compare(0, i, prefix) != 0 || i >= error.size() || error[i] < '1' || error[i] > '9')
        return false;
    while (i < error.size() && error[i] >= '0' && error[i] <= '9')
        ++i;
    return error.compare(i, 2, ": ") == 0 && error.size() > i + 2;
}

} // namespace

std::string CheckSideFileReaders(const uint8_t* data, std::size_t size)
{
    using namespace nivor::standin;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::vector<Cutting> cuttings;
    if (!ParseCuttings(text, "FORGMOW.DAT", cuttings, error)) {
        if (!NamesLine(error, "FORGMOW.DAT"))
            return "FORGMOW.DAT refusal without file and line: " + error;
    } else {
        for (const Cutting& c : cuttings)
            if (!IsYearInRange(c.year) || c.dayOfYear < 1 || c.dayOfYear > 366)
                return "FORGMOW.DAT accepted a date outside the calendar";
    }
    std::vector<YearCo2> co2;
    if (!ParseYearCo2(text, "yearco2.dat", co2, error)) {
        if (!NamesLine(error, "yearco2.dat"))
            return "yearco2.dat refusal without file and line: " + error;
    } else {
        for (const YearCo2& y : co2)
            if (!IsYearInRange(y.year))
                return "yearco2.dat accepted a year outside the calendar";
    }
    return {};
}

} // namespace sidefilesfuzz
