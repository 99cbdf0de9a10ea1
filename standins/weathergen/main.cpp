// Stand-in for the weather generator "zephraqv.exe": started without
// arguments in a work folder, it reads "zep90.inp" and "zep90.usr" there and
// the station parameters "zepparam.dat" of the folder "zep90.usr" names, and
// writes "NIVOR.MET", "NIVOR.BRK", "NIVOR.SNO" and the run listing
// "ZEP90.FIL". Bad input: a message naming file and line on standard error,
// exit code 2, no output. See README.md.

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "standins/weathergen/geninput.h"
#include "standins/weathergen/genmodel.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

using namespace weathergen;

namespace {

int Refuse(const std::string& message)
{
    std::fprintf(stderr, "zephraqv: %s\n", message.c_str());
    return 2;
}

// The text of a file found whatever its case; false with a message.
bool ReadFound(const std::string& folder, const std::string& name, std::string& text, std::string& path,
               std::string& error)
{
    path = nivor::FindPathNoCase(nivor::JoinPath(folder, name));
    if (path.empty()) {
        error = nivor::JoinPath(folder, name) + ": no such file";
        return false;
    }
    const nivor::FileResult r = nivor::ReadFileBytes(path, text);
    if (!r.ok)
        error = r.error;
    return r.ok;
}

} // namespace

int main()
{
    const std::string here = nivor::GetCurrentDir();
    std::string text, path, error;

    ZepRequest request;
    if (!ReadFound(here, "zep90.inp", text, path, error))
        return Refuse(error);
    if (!(error = ReadZepRequest(text, nivor::PathName(path), request)).empty())
        return Refuse(error);

    ZepUserFile user;
    if (!ReadFound(here, "zep90.usr", text, path, error))
        return Refuse(error);
    if (!(error = ReadZepUserFile(text, nivor::PathName(path), user)).empty())
        return Refuse(error);

    std::vector<StationParams> stations;
    if (!ReadFound(user.stationDataDir, "zepparam.dat", text, path, error))
        return Refuse(error);
    if (!(error = ReadStationParams(text, nivor::PathName(path), stations)).empty())
        return Refuse(error);
    const StationParams* station = nullptr;
    for (const StationParams& s : stations)
        if (s.stateCode == request.stateCode && s.id == request.stationId)
            station = &s;
    if (!station)
        return Refuse(path + ": no station " + std::to_string(request.stationId) + " in state " +
                      std::to_string(request.stateCode));

    // So that the workbench's wait can be watched.
    if (const char* delay = std::getenv("NIVOR_STANDIN_DELAY_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::strtol(delay, nullptr, 10)));

    const std::vector<GeneratedDay> days = GenerateWeather(*station, request.beginYear, request.years);
    int wetDays = 0;
    for (const GeneratedDay& d : days)
        wetDays += d.storm.depths.empty() ? 0 : 1;
    const std::string listing = "Station " + std::to_string(station->stateCode) + "-" +
                                std::to_string(station->id) + ", " + std::to_string(request.years) +
                                " year(s) from " + std::to_string(request.beginYear) + ": " +
                                std::to_string(days.size()) + " days, " + std::to_string(wetDays) + " storms\r\n";
    const std::pair<const char*, std::string> outputs[] = {
        {"NIVOR.MET", DailyWeatherText(*station, days)},
        {"NIVOR.BRK", BreakpointText(*station, days)},
        {"NIVOR.SNO", SnowText(*station)},
        {"ZEP90.FIL", listing},
    };
    for (const auto& [name, bytes] : outputs) {
        const nivor::FileResult w = nivor::WriteFileAtomic(nivor::JoinPath(here, name), bytes);
        if (!w.ok) {
            std::fprintf(stderr, "zephraqv: %s\n", w.error.c_str());
            return 3;
        }
    }
    std::printf("%s", listing.c_str());
    return 0;
}
