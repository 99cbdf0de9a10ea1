/*
 * Reads the soil database's text files and turns one chosen soil into horizons of the site and
 * initial-state records. A state number selects names from the list file, and a soil's number
 * selects the record at that position in the state's own file. Parsing only fills a DatabaseSoil;
 * ApplyDatabaseSoil is the step that changes the scenario, and it refuses an unsuitable soil
 * before writing anything. Unreadable files give empty results, while malformed lines are reported
 * with file and line.
 */
#include "input/soildatabase.h"

#include "shared/cmasteri.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/numericallayers.h"
#include "shared/paths.h"
#include "shared/recordutil.h"
#include "shared/soilproperties.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

using namespace nivor;

namespace {

constexpr std::size_t kMaxSoilNameChars = 43;

// An empty string counts as blank too. The unsigned char parameter matters: isspace is undefined
// for negative char values.
bool IsBlank(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// Leading integer after blanks; pos gets the index after its digits.
bool LeadingInt(const std::string& line, int& value, std::size_t& pos)
{
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    const char* first = line.data() + i;
    const char* last = line.data() + line.size();
    // from_chars accepts a minus sign but neither a plus sign nor leading blanks, so both are
    // stepped over by hand.
    if (i < line.size() && line[i] == '+')
        ++first;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end == first)
        return false;
    // Counted from the start of the line, skipped blanks included: "13 Clarion loam" gives value
    // 13 and pos 2.
    pos = static_cast<std::size_t>(end - line.data());
    return true;
}

bool ParseNumbers(const std::string& line, std::vector<double>& values)
{
    values.clear();
    std::istringstream in(line);
    std::string token;
    while (in >> token) {
        double v = 0;
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
        // The whole token must be a finite number, so "0.40," or "nan" fails the line. On failure
        // `values` holds the numbers read so far; a blank line succeeds with none, so callers must
        // check the count.
        if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(v))
            return false;
        values.push_back(v);
    }
    return true;
}

std::string Where(const std::string& file, std::size_t lineIndex)
{
    return StrFormat("%s:%zu: ", file.c_str(), lineIndex + 1);
}

} // namespace

const std::vector<SoilState>& SoilDatabaseStates()
{
    // The order is part of the file format, since a state's number is its position: Iowa is 13.
    // Sorting the list (Alaska stands before Alabama) would attach soils to the wrong states.
    static const std::vector<SoilState> states = {
        {"Alaska", "AK"},         {"Alabama", "AL"},      {"Arkansas", "AR"},       {"Arizona", "AZ"},
        {"California", "CA"},     {"Colorado", "CO"},     {"Connecticut", "CT"},    {"Georgia", "GA"},
        {"Hawaii", "HI"},         {"Idaho", "ID"},        {"Illinois", "IL"},       {"Indiana", "IN"},
        {"Iowa", "IA"},           {"Kansas", "KS"},       {"Kentucky", "KY"},       {"Louisiana", "LA"},
        {"Maine", "ME"},          {"Maryland", "MD"},     {"Massachusetts", "MA"},  {"Michigan", "MI"},
        {"Minnesota", "MN"},      {"Mississippi", "MS"},  {"Missouri", "MO"},       {"Montana", "MT"},
        {"Nebraska", "NE"},       {"Nevada", "NV"},       {"New Hampshire", "NH"},  {"New Jersey", "NJ"},
        {"New Mexico", "NM"},     {"New York", "NY"},     {"North Carolina", "NC"}, {"North Dakota", "ND"},
        {"Ohio", "OH"},           {"Oklahoma", "OK"},     {"Oregon", "OR"},         {"South Carolina", "SC"},
        {"South Dakota", "SD"},   {"Tennessee", "TN"},    {"Texas", "TX"},          {"Utah", "UT"},
        {"Vermont", "VT"},        {"Washington", "WA"},   {"Wisconsin", "WI"},      {"Wyoming", "WY"},
    };
    return states;
}

std::string SoilNamesPath(const std::string& databaseDir)
{
    return ResolvePathNoCase(JoinPath(JoinPath(databaseDir, "Soils"), "SoilNames"));
}

std::string StateSoilFilePath(const std::string& databaseDir, int state)
{
    const auto& states = SoilDatabaseStates();
    // Checked before states[state - 1] is read; the empty path tells ReadStateSoil to give up.
    if (state < 1 || state > static_cast<int>(states.size()))
        return {};
    const std::string name = std::string(states[state - 1].abbreviation) + "Soils";
    return ResolvePathNoCase(JoinPath(JoinPath(databaseDir, "Soils"), name));
}

SoilList ListStateSoils(const std::string& databaseDir, int state)
{
    SoilList list;
    const std::string path = SoilNamesPath(databaseDir);
    std::vector<std::string> lines;
    if (!ReadTextLines(path, lines).ok)
        return list;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (IsBlank(line))
            continue;
        int number = 0;
        std::size_t pos = 0;
        if (!LeadingInt(line, number, pos)) {
            // Only the first bad line is reported, and reading goes on, so names and an error can
            // come back together.
            if (list.error.empty())
                list.error = Where(PathName(path), i) + "no state number";
            continue;
        }
        if (number != state)
            continue;
        // Starts right after the digits, so the separating blank is kept and counts towards the 43
        // characters.
        const std::string name = TrimRight(line.substr(pos, kMaxSoilNameChars));
        if (!IsBlank(name))
            list.names.push_back(name);
    }
    return list;
}

SoilRead ReadSoilRecord(const std::vector<std::string>& lines, const std::string& fileName, int soilNumber)
{
    SoilRead read;
    std::size_t i = 0;
    // Moves i to the next non-blank line but not past it; whoever uses the line steps over it with
    // ++i. False means the lines have run out.
    auto nextLine = [&]() -> bool {
        while (i < lines.size() && IsBlank(lines[i]))
            ++i;
        return i < lines.size();
    };
    // Records carry no index, so each earlier one must be parsed to learn where the next begins. A
    // malformed record before the wanted one therefore ends the search with an error.
    for (int record = 1; record <= soilNumber; ++record) {
        // Running out of lines between records is no error: the file just has fewer soils, and
        // found stays false.
        if (!nextLine())
            return read;
        int n = 0;
        std::size_t pos = 0;
        // A count of 0 is accepted: the soil is found without horizons, and ApplyDatabaseSoil then
        // answers NoSoil.
        if (!LeadingInt(lines[i], n, pos) || n < 0) {
            read.error = Where(fileName, i) + "a soil record must begin with its number of horizons";
            return read;
        }
        DatabaseSoil soil;
        soil.description = Trim(lines[i].substr(pos));
        ++i;
        std::vector<double> v;
        for (int k = 0; k < n; ++k) {
            if (!nextLine()) {
                // The message points at the file's last line, where the horizons ran out; k is the
                // number read completely before that.
                read.error = Where(fileName, lines.size() ? lines.size() - 1 : 0) +
                             StrFormat("the soil ends after %d of its %d horizons", k, n);
                return read;
            }
            if (!ParseNumbers(lines[i], v) || v.size() != 10) {
                read.error = Where(fileName, i) + "a horizon line needs 10 numbers";
                return read;
            }
            ++i;
            // Horizons of earlier records are checked for form but not kept.
            if (record != soilNumber)
                continue;
            DatabaseHorizon h;
            // Clamped before the cast, because converting a double outside the range of int is
            // undefined. The cast drops decimals: 25.9 becomes 25.
            h.depth = static_cast<int>(std::clamp(v[0], -1e9, 1e9));
            h.particleDensity = static_cast<float>(v[1]);
            h.bulkDensity = static_cast<float>(v[2]);
            h.sand = static_cast<float>(v[3]);
            h.silt = static_cast<float>(v[4]);
            h.clay = static_cast<float>(v[5]);
            h.theta333 = static_cast<float>(v[6]);
            h.theta100 = static_cast<float>(v[7]);
            h.theta15000 = static_cast<float>(v[8]);
            h.ph = static_cast<float>(v[9]);
            soil.horizons.push_back(h);
        }
        if (record == soilNumber) {
            read.found = true;
            read.soil = std::move(soil);
        }
    }
    return read;
}

SoilRead ReadStateSoil(const std::string& databaseDir, int state, int soilNumber)
{
    const std::string path = StateSoilFilePath(databaseDir, state);
    std::vector<std::string> lines;
    if (path.empty() || soilNumber < 1 || !ReadTextLines(path, lines).ok)
        return {};
    return ReadSoilRecord(lines, PathName(path), soilNumber);
}

namespace {

// Initial state of a horizon taken from the database: soil-solution
// chemistry, organic-matter and biomass pools, no pesticide.
constexpr float kIonDefaults[8] = {34.73f, 49.4f, 6.233f, 3.357f, 179.0f, 3.356f, 0.0f, 0.0f};
constexpr float kPoolDefaults[14] = {10.0f, 10.0f,   248.3f,   2942.2f, 19000.0f, 0.0f, 69000.0f,
                                     9080.8f, 12000.0f, 0.0f, 0.1f,    0.0f,     0.0f, 0.0f};
constexpr float kMacroporeDefaults[6] = {0.01f, 0.0f, 0.05f, 10.0f, 10.0f, 0.5f};

// Classes 1 and 2 give group 1, 3 to 7 give group 2, and 8 to 13 give group 3.
int DatabaseTextureGroup(int textureClass)
{
    if (textureClass <= 2)
        return 1;
    if (textureClass <= 7)
        return 2;
    return 3;
}

// Rebuilds horizon i from the database values, estimates and fixed defaults. Order matters: the
// water contents, porosity and Ks go into hp before EstimateSoilHydraulics is called with it, and
// the values taken from hp further down are read after that call.
void ApplyHorizon(const DatabaseHorizon& d, int i, CMasterp& site, CMasteri& init)
{
    float* hp = site.soilhp[i];
    float* pp = site.soilpp[i];
    // Clears the hydraulic row first, so nothing of the horizon that was here before can enter the
    // estimate.
    std::fill(hp, hp + kSoilHpCount, 0.0f);
    site.horthk[i] = static_cast<float>(d.depth);
    // Bulk density 1.35 over particle density 2.65 gives 1 - 0.509 = 0.491. A particle density of
    // 0 gives porosity 0 instead of a division by zero.
    const float porosity = d.particleDensity > 0 ? 1.0f - d.bulkDensity / d.particleDensity : 0.0f;
    pp[kPpFlag] = 1.0f;
    pp[kParticleDensity] = d.particleDensity;
    pp[kBulkDensity] = d.bulkDensity;
    pp[kPorosity] = porosity;
    pp[kSand] = d.sand;
    pp[kSilt] = d.silt;
    pp[kClay] = d.clay;
    hp[kThetaS] = porosity;
    hp[kTheta333] = d.theta333;
    hp[kTheta100] = d.theta100;
    hp[kTheta15000] = d.theta15000;
    init.chemistryProfile[0][i] = d.ph;

    const int c = SoilTextureClass(d.sand, d.silt, d.clay); // 1..13, 13 has its own table row
    hp[kKs] = BrooksCoreyClassTable[c][kKs];
    EstimateSoilHydraulics(hp, pp);

    std::copy(std::begin(kMacroporeDefaults), std::end(kMacroporeDefaults), site.mcpor[i]);
    std::copy(std::begin(kIonDefaults), std::end(kIonDefaults), init.ionConcentrations[i]);
    std::copy(std::begin(kPoolDefaults), std::end(kPoolDefaults), init.initialPools[i]);
    std::fill(std::begin(init.initialPestInSoil[i]), std::end(init.initialPestInSoil[i]), 0.0f);
    std::fill(std::begin(init.chemistryFlags[i]), std::end(init.chemistryFlags[i]), 0);
    // Unlike the values around it, a positive clat already in the record is kept; only zero or
    // less is replaced, by the horizon's Ks.
    if (site.clat[i] <= 0)
        site.clat[i] = hp[kKs];
    site.horizonCoef[i] = 0.002f;
    site.textureGroup[i] = DatabaseTextureGroup(c);
    // With a saturated content of 0.49 and an aef of 0.8, room is 0.392, and a 15 bar content of
    // 0.14 gives 0.14 / 0.392 = 0.36. The result is capped at 1, which is also used when room is
    // not positive.
    const float room = hp[kThetaS] * site.aef;
    site.micp[i] = room > 0 ? std::min(hp[kTheta15000] / room, 1.0f) : 1.0f;

    init.initialSoilWaterPotential[i] = -100.0f;
    // Evaluated at the same head, -100, as the potential stored above. Change both together, or
    // the initial water content and potential will disagree.
    init.initialWaterContent[i] =
        WaterContentAtHead(-100.0f, hp[kHb], hp[kLambda], hp[kThetaR], hp[kThetaS], hp[kA1]);
    init.initialSoilTemperature[i] = 15.0f;
    init.chemistryProfile[1][i] = 0.0001f; // partial pressure of CO2
    init.chemistryProfile[2][i] = 20.0f;   // CEC
    // Completes the eight profile rows: 0 (pH), 1 and 2 are set above, so no chemistry of the
    // former horizon remains.
    for (int k = 3; k < 8; ++k)            // exchangeable Ca, Na, Mg, NH4, Al
        init.chemistryProfile[k][i] = 0.0f;
    init.waterAdjustmentFactor[i] = 0.0f;
}

} // namespace

// Both refusals come before the first write, so a refused soil leaves the two records untouched.
// Rows beyond the new count are not cleared: going from 5 horizons to 3 leaves old values in rows
// 3 and 4, and nhor alone marks them as unused.
SoilApply ApplyDatabaseSoil(const DatabaseSoil& soil, const std::string& soilName, CMasterp& site, CMasteri& init)
{
    const int n = static_cast<int>(soil.horizons.size());
    if (n == 0)
        return SoilApply::NoSoil;
    if (n > kMaxHorizons)
        return SoilApply::TooManyHorizons;
    site.nhor = n;
    const std::string name = Trim(soilName);
    for (int i = 0; i < n; ++i) {
        ApplyHorizon(soil.horizons[i], i, site, init);
        // The database names the soil, not its layers, so every horizon gets the same name.
        SetRecordText(site.horizonName[i], name);
    }
    return SoilApply::Applied;
}

std::string SoilApplyMessage(SoilApply result, const DatabaseSoil& soil)
{
    switch (result) {
    case SoilApply::Applied:
        return {};
    case SoilApply::NoSoil:
        return "No soil is chosen: the scenario's horizons are left as they are.";
    case SoilApply::TooManyHorizons:
        return StrFormat("This soil has %d horizons; a scenario holds at most %d.\nPlease choose another soil.",
                         static_cast<int>(soil.horizons.size()), kMaxHorizons);
    }
    // Each enumerator returns above; this serves only a value outside the enumeration.
    return {};
}
