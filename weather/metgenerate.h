#ifndef WEATHER_METGENERATE_H
#define WEATHER_METGENERATE_H

// "Generate Meteorology": the user picks a state, one of its climate
// stations (from the database's station list), a first year, a number of
// years and a base name; OK runs the weather generator in a temporary
// folder of its own, showing the wait box, and puts its daily weather,
// breakpoint and snow files into the meteorology folder under the base name.

#include "platform/dialog.h"
#include "shared/workbenchdirs.h"
#include "weather/stationsfile.h"

#include <string>
#include <vector>

class CMyModeless;

// What the generator makes: 1 to 200 years, starting in a year of the spin's range.
inline constexpr int kMinGeneratedYears = 1;
inline constexpr int kMaxGeneratedYears = 200;
inline constexpr int kMinBeginYear = 1900;
inline constexpr int kMaxBeginYear = 2100;

class CMetGenerate : public CDialog {
    Q_OBJECT
public:
    enum {
        IDD = 173,
        IDC_YEARS = 1063,
        IDC_BEGIN_YEAR_SPIN = 1372,
        IDC_YEARS_SPIN = 1373,
        IDC_STATE = 1409,
        IDC_STATION = 1410,
        IDC_BASE_NAME = 1427,
        IDC_BEGIN_YEAR = 1428,
        IDC_FOLDER = 1430,
    };

    // metDir: the project's meteorology folder, where the files are made;
    // dirs: the installation's, whose database holds the station list and
    // whose program folder the generator.
    CMetGenerate(std::string metDir, WorkbenchDirs dirs, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    // Selection change of the state list.
    void OnSelchangeState();
    // Fills the station list with the stations of the state code, first one selected.
    void LoadStations(int stateCode);

    // The identifiers of the listed stations, in the order they were read;
    // each list entry keeps the index of its identifier here.
    std::vector<int> m_aStationIds;
    // The wait box while the generator runs; null before.
    CMyModeless* m_pWaitBox = nullptr;

private:
    WorkbenchDirs m_dirs;
    std::string m_metDir;
    std::vector<WeatherStation> m_stations; // the whole list, read once
    std::string m_stationsProblem;          // why the list is empty or short; "" when not
};

#endif
