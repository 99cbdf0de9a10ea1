#include "poolinit/fuzz/poolinitfuzzharness.h"

#include "poolinit/poolinitinput.h"
#include "poolinit/poolinitrun.h"
#include "poolinit/poolinitstop.h"
#include "shared/fuzz/fuzzinput.h"

#include <algorithm>
#include <sstream>

namespace poolinit {

std::string CheckPoolInitInput(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    PoolInitInput input;
    std::string error;
    if (!ParsePoolInitInput(text, "POOLINIT.DAT", input, error))
        return nivor::fuzz::CheckFileLineMessage(error, "POOLINIT.DAT");
    input.years = 0;
    input.startDay = std::min(input.startDay, kFuzzDays);
    std::ostringstream console, omni;
    try {
        SimulatePoolInit(input, console, &omni);
    } catch (const PoolInitStop&) {
    }
    return {};
}

} // namespace poolinit
