#ifndef INPUT_GENERALINFO_H
#define INPUT_GENERALINFO_H

// The General Information page's values in page units (angles in degrees),
// their limits, and how they come from and go back to the records. Angles
// are radians in the records: degrees = radians / 0.017453292, radians =
// degrees x 0.017453292.

#include <string>

struct CMasterp;
struct CMasters;

struct GeneralInfo {
    std::string identifyingName; // scenarioDescription, at most 99 characters
    std::string county;          // at most 19
    std::string state;           // at most 19
    std::string fieldNumber;     // at most 9
    std::string soilSeriesName;  // every horizon's name, at most 32
    float area = 0;              // ha, 0..1000
    float elevation = 0;         // m, -100..4000
    float slope = 1.0f;          // degrees, 0..90
    float latitude = 40.0f;      // degrees, -90..90
    float aspect = 0;            // degrees, 0..360
    float longitude = 104.0f;    // degrees, -180..180
    int climateZone = 2;         // 1..3
    int co2 = 330;               // ppm, 0..1000; 0 = entered by year
};

// Limits of the exchange checks.
struct GeneralInfoLimits {
    static constexpr int kNameChars = 99, kCountyChars = 19, kStateChars = 19, kFieldChars = 9, kSeriesChars = 32;
    static constexpr float kAreaMin = 0, kAreaMax = 1000;
    static constexpr float kElevMin = -100, kElevMax = 4000;
    static constexpr float kAspectMin = 0, kAspectMax = 360;
    static constexpr float kLatMin = -90, kLatMax = 90;
    static constexpr float kSlopeMin = 0, kSlopeMax = 90;
    static constexpr float kLongMin = -180, kLongMax = 180;
    static constexpr int kZoneMin = 1, kZoneMax = 3;
    static constexpr int kCo2Min = 0, kCo2Max = 1000;
};

// True when every value is within its limits.
bool GeneralInfoWithinLimits(const GeneralInfo& info);

// An angle of the records in degrees as the user typed it: the shortest
// decimal (0 to 6 places) whose radians read the same at the precision the
// engine's input files carry them ("%G", six significant digits). A record
// read back from those files (the legacy import) holds -1.5708 for -90
// degrees, which divides to -90.0002 and is shown as -90.
float DegreesFromRadians(float radians);

// The page's values from the records (the first horizon's name as the
// series name).
GeneralInfo LoadGeneralInfo(const CMasterp& site, const CMasters& settings);

// Writes the values back; an angle equal to what LoadGeneralInfo gave keeps
// its stored radians exactly. Horizon names: the series name into every horizon
// 1..nHorizons; an empty series name names them after the first horizon's
// texture class, and leaves them as they are when its fractions fit no
// class.
void StoreGeneralInfo(const GeneralInfo& info, CMasterp& site, CMasters& settings, int nHorizons);

// The "CO2 Input" button is shown only while the ambient CO2 is 0.
inline bool ShowCo2InputButton(int co2) { return co2 == 0; }

#endif
