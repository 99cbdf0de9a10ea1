#ifndef STANDINS_WEATHERGEN_GENINPUT_H
#define STANDINS_WEATHERGEN_GENINPUT_H

// What the stand-in weather generator reads: the workbench's two work files
// and the station parameters of the database's "Meteorology" folder. Each
// reader takes the file's text and its name (for messages) and returns ""
// or "name:line: what".

#include <string>
#include <vector>

namespace weathergen {

// "zep90.inp": state code, station id, "0", seven flags, begin year, years.
struct ZepRequest {
    int stateCode = 0;
    int stationId = 0;
    int beginYear = 0;
    int years = 0;
};

// "zep90.usr": the quoted station data folder, then three lines of one
// number and four of twelve (-99.9: the station's own values; this
// stand-in always uses the station's own).
struct ZepUserFile {
    std::string stationDataDir;
};

// One line of "zepparam.dat" (after "=" comment lines):
//   state id latitude elevation tmaxJan tmaxJul tminJan tminJul radJan radJul
//   pWetAfterDry pWetAfterWet wetDayRain wind humidity
// temperatures in deg C, radiation MJ/m2/day, probabilities 0-1, mean rain
// of a wet day mm, wind run km/day, relative humidity %.
struct StationParams {
    int stateCode = 0;
    int id = 0;
    double latitude = 0, elevation = 0;
    double tmaxJan = 0, tmaxJul = 0, tminJan = 0, tminJul = 0;
    double radJan = 0, radJul = 0;
    double pWetAfterDry = 0, pWetAfterWet = 0, wetDayRain = 0;
    double wind = 0, humidity = 0;
    int line = 0;
};

constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;
constexpr int kMaxYears = 200;

std::string ReadZepRequest(const std::string& text, const std::string& name, ZepRequest& out);
std::string ReadZepUserFile(const std::string& text, const std::string& name, ZepUserFile& out);
std::string ReadStationParams(const std::string& text, const std::string& name, std::vector<StationParams>& out);

} // namespace weathergen

#endif
