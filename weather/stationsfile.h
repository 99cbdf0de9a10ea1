#ifndef WEATHER_STATIONSFILE_H
#define WEATHER_STATIONSFILE_H

// The weather generator's station list, "stations" in the database's
// "Meteorology" folder: fixed-width text lines, one station a line.
//
//   characters 1-40   station name, blank padded; its last three characters
//                     (a blank and a two-letter region mark) are not shown
//   character  41     not read
//   characters 42-43  state code (the generator's code of the state)
//   characters 44-47  station identifier
//   48 on             not read
//
//   AUSTIN WSO AIRPORT TX                    41 428
//
// Blank lines are skipped, and so is a line whose name field is blank.

#include <string>
#include <vector>

struct WeatherStation {
    std::string name;  // as listed: trailing blanks and the last three characters dropped
    int stateCode = 0;
    int id = 0;
    int line = 0;      // 1-based line of the file
};

struct StationsReadResult {
    bool opened = false; // false: the file is missing or unreadable
    std::string error;   // "stations:7: what" for the first line refused; "" when none
};

// Reads every station of the text into `out`, in file order. A line that is
// too short or whose state code or identifier is no number is left out; the
// first such line is named in `error`, the stations of the other lines are
// kept. `name` names the file in messages.
StationsReadResult ReadStationsText(const std::string& text, const std::string& name,
                                    std::vector<WeatherStation>& out);
StationsReadResult ReadStationsFile(const std::string& path, std::vector<WeatherStation>& out);

// "<databaseDir>/Meteorology/stations", in the spelling found on disk.
std::string StationsFilePath(const std::string& databaseDir);
// "<databaseDir>/Meteorology", in the spelling found on disk: the folder
// the generator is told to read its station data from.
std::string MeteorologyDatabaseDir(const std::string& databaseDir);

#endif
