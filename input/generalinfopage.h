#ifndef INPUT_GENERALINFOPAGE_H
#define INPUT_GENERALINFOPAGE_H

// "General Information" (dialog 103), the first page of the site sheet:
// names, county, state, field number, the soil series name of every
// horizon, and the field's area, elevation, aspect, latitude, slope,
// longitude, climate zone and ambient CO2. Angles are shown in degrees.
// Loads from the site record and the settings record when its window is made; writes them
// back when the sheet ends with OK.

#include "input/generalinfo.h"
#include "platform/propertypage.h"

#include <string>

struct ScenarioRecords;

class CMyPropertyPage1 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 103,
        IDC_NAME = 1037,
        IDC_COUNTY = 1117,
        IDC_STATE = 1121,
        IDC_FIELD = 1128,
        IDC_SERIES = 1506,
        IDC_AREA = 1006,
        IDC_ELEVATION = 1014,
        IDC_ASPECT = 1022,
        IDC_LATITUDE = 1028,
        IDC_SLOPE = 1033,
        IDC_LONGITUDE = 1029,
        IDC_CLIMATE_ZONE = 1030,
        IDC_CO2 = 1031,
        IDC_CO2_INPUT = 2421,
    };

    // `scenarioDir`: the scenario the sheet edits (the CO2 dialog edits its "yearco2.dat").
    CMyPropertyPage1(ScenarioRecords& records, std::string scenarioDir);

    GeneralInfo m_info;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnApply() override;

private:
    void OnChangeCo2();

    const std::string m_scenarioDir;
    ScenarioRecords& m_records; // the sheet's copy of the scenario's records
};

#endif
