/*
 * Moves the site's general values between the records and a plain struct in page units, and checks
 * that struct against fixed limits. Angles are the delicate part: loading picks a short decimal
 * for the stored radians, and storing repeats that conversion to tell an untouched angle from an
 * edited one. Both directions must therefore go on using the same DegreesFromRadians.
 */
#include "input/generalinfo.h"

#include "input/horizontexture.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/numericallayers.h"
#include "shared/recordutil.h"
#include "shared/soilproperties.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cmath>

using namespace nivor;
using L = GeneralInfoLimits;

namespace {

// A NaN fails both comparisons and so counts as out of limits.
bool Within(float v, float lo, float hi) { return v >= lo && v <= hi; }
bool Within(int v, int lo, int hi) { return v >= lo && v <= hi; }
bool Fits(const std::string& s, int maxChars) { return static_cast<int>(s.size()) <= maxChars; }

// An angle left as the page showed it keeps its stored radians bit for bit.
float RadiansFromDegrees(float degrees, float storedRadians)
{
    // With -1.5708 stored and -90 on the page, the stored value stays; multiplying would turn it
    // into about -1.570796.
    return degrees == DegreesFromRadians(storedRadians) ? storedRadians : degrees * kDegreesToRadians;
}

} // namespace

bool GeneralInfoWithinLimits(const GeneralInfo& i)
{
    return Fits(i.identifyingName, L::kNameChars) && Fits(i.county, L::kCountyChars) &&
           Fits(i.state, L::kStateChars) && Fits(i.fieldNumber, L::kFieldChars) &&
           Fits(i.soilSeriesName, L::kSeriesChars) && Within(i.area, L::kAreaMin, L::kAreaMax) &&
           Within(i.elevation, L::kElevMin, L::kElevMax) && Within(i.aspect, L::kAspectMin, L::kAspectMax) &&
           Within(i.latitude, L::kLatMin, L::kLatMax) && Within(i.slope, L::kSlopeMin, L::kSlopeMax) &&
           Within(i.longitude, L::kLongMin, L::kLongMax) && Within(i.climateZone, L::kZoneMin, L::kZoneMax) &&
           Within(i.co2, L::kCo2Min, L::kCo2Max);
}

float DegreesFromRadians(float radians)
{
    const double degrees = double(radians / kDegreesToRadians);
    const std::string stored = StrFormat("%G", double(radians));
    // Fewest places first, so the shortest match wins. For 0.218166 the quotient is about
    // 12.49999: 0 places gives 12, whose radians print as 0.20944, and 1 place gives 12.5, which
    // prints as 0.218166 and is returned.
    for (int places = 0; places <= 6; ++places) {
        const double scale = std::pow(10.0, places);
        const float candidate = float(std::round(degrees * scale) / scale);
        if (StrFormat("%G", double(candidate * kDegreesToRadians)) == stored)
            return candidate;
    }
    // No candidate printed like the stored value, so the plain quotient is given.
    return radians / kDegreesToRadians;
}

GeneralInfo LoadGeneralInfo(const CMasterp& site, const CMasters& settings)
{
    GeneralInfo i;
    i.identifyingName = RecordText(settings.scenarioDescription);
    i.county = RecordText(settings.county);
    i.state = RecordText(settings.state);
    i.fieldNumber = RecordText(settings.fieldNumber);
    i.soilSeriesName = RecordText(site.horizonName[0]);
    i.area = site.area;
    i.elevation = site.elev;
    i.slope = DegreesFromRadians(site.slope);
    i.latitude = DegreesFromRadians(site.xlat);
    i.aspect = DegreesFromRadians(site.aspect);
    i.longitude = DegreesFromRadians(site.longitude);
    i.climateZone = site.climateZone;
    i.co2 = site.co2;
    return i;
}

// Checks no limits itself: the page calls it only after its own exchange has accepted the values.
void StoreGeneralInfo(const GeneralInfo& i, CMasterp& site, CMasters& settings, int nHorizons)
{
    SetRecordText(settings.scenarioDescription, i.identifyingName);
    SetRecordText(settings.county, i.county);
    SetRecordText(settings.state, i.state);
    SetRecordText(settings.fieldNumber, i.fieldNumber);

    std::string name = i.soilSeriesName;
    bool rename = true;
    if (name.empty()) {
        const float* pp = site.soilpp[0];
        name = TextureName(TextureListIndex(pp[kSand], pp[kSilt], pp[kClay]));
        // Without a texture class there is no name to give, and the old horizon names must not be
        // blanked.
        rename = !name.empty();
    }
    if (rename) {
        // Keeps the loop inside the horizon arrays whatever count comes in; 0 or less renames
        // nothing.
        const int n = std::clamp(nHorizons, 0, kMaxHorizons);
        for (int h = 0; h < n; ++h)
            SetRecordText(site.horizonName[h], name);
    }

    site.area = i.area;
    site.elev = i.elevation;
    // The old radians go in as the second argument before the result replaces them; the comparison
    // needs them.
    site.slope = RadiansFromDegrees(i.slope, site.slope);
    site.xlat = RadiansFromDegrees(i.latitude, site.xlat);
    site.aspect = RadiansFromDegrees(i.aspect, site.aspect);
    site.longitude = RadiansFromDegrees(i.longitude, site.longitude);
    site.climateZone = i.climateZone;
    site.co2 = i.co2;
}
