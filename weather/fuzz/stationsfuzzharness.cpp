/*
 * Hands arbitrary bytes to the station list reader as if they were a file's text, and returns a
 * sentence naming the first broken promise, or an empty string when all of them hold.
 */
#include "weather/fuzz/stationsfuzzharness.h"

#include "weather/stationsfile.h"

#include <vector>

namespace weatherfuzz {

std::string CheckStationsReader(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<WeatherStation> stations;
    const StationsReadResult r = ReadStationsText(text, "stations", stations);
    if (!r.opened)
        return "a text that was given reads as not opened";
    if (!r.error.empty() && r.error.rfind("stations:", 0) != 0)
        return "a refusal without file and line: " + r.error;
    int previous = 0;
    for (const WeatherStation& s : stations) {
        if (s.name.size() > 37)
            return "a name longer than its field allows";
        if (s.stateCode < -9 || s.stateCode > 99 || s.id < -999 || s.id > 9999)
            return "a number wider than its field";
        // Since previous starts at 0, the strict comparison demands line numbers from 1 up and
        // allows one station per line.
        if (s.line <= previous)
            return "stations out of file order";
        previous = s.line;
    }
    return {};
}

} // namespace weatherfuzz
