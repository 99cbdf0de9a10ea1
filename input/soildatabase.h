#ifndef INPUT_SOILDATABASE_H
#define INPUT_SOILDATABASE_H

// The soil database under the database directory's "Soils" folder, and
// taking one of its soils into the site and initial-state records.
//
// "Soils/SoilNames": one soil a line, the state number (1..44, the state's
// position in SoilDatabaseStates) then the name, the rest of the line (at
// most 43 characters, right-trimmed; the blank after the number stays):
//   13 Clarion loam
// A state's soils are listed in the order of its soil file.
//
// "Soils/<abbreviation>Soils" (Iowa: "IASoils"): soil records one after the
// other. A record is a line whose first token is the number of horizons n,
// the rest free text, then n lines of 10 numbers: bottom depth (cm,
// integer), particle density, bulk density (g/cc), sand, silt and clay
// fractions, water content at 1/3, 1/10 and 15 bar, pH:
//   3 Clarion loam, Story County
//   25 2.65 1.35 0.40 0.38 0.22 0.29 0.34 0.14 6.1
// Soil k of a state is the k-th record of its file. Blank lines are skipped.

#include <string>
#include <vector>

struct CMasterp;
struct CMasteri;

struct SoilState {
    const char* name;         // shown: "Iowa"
    const char* abbreviation; // file name: "IA"
};

// The 44 states in list order (state number = index + 1).
const std::vector<SoilState>& SoilDatabaseStates();

// Path of "Soils/SoilNames" and of a state's soil file (state 1..44; "" for
// another number), found whatever the case of their spelling on disk.
std::string SoilNamesPath(const std::string& databaseDir);
std::string StateSoilFilePath(const std::string& databaseDir, int state);

struct SoilList {
    std::vector<std::string> names; // in file order
    std::string error;              // "file:line: what" of the first bad line, else ""
};

// The soils of a state (1..44) from "SoilNames": every non-empty name of
// that state. A missing file gives an empty list and no error.
SoilList ListStateSoils(const std::string& databaseDir, int state);

struct DatabaseHorizon {
    int depth = 0; // bottom depth, cm
    float particleDensity = 0;
    float bulkDensity = 0;
    float sand = 0, silt = 0, clay = 0;
    float theta333 = 0, theta100 = 0, theta15000 = 0;
    float ph = 0;
};

struct DatabaseSoil {
    std::string description; // the record's first line after the count
    std::vector<DatabaseHorizon> horizons;
};

struct SoilRead {
    bool found = false;      // the file holds a k-th record
    DatabaseSoil soil;
    std::string error;       // "file:line: what" when the file is malformed up to soil k
};

// Soil k (1-based) of a state's file. A missing file or a file with fewer
// records gives found = false and no error.
SoilRead ReadStateSoil(const std::string& databaseDir, int state, int soilNumber);
// The same on a file's lines (fileName only names the file in messages).
SoilRead ReadSoilRecord(const std::vector<std::string>& lines, const std::string& fileName, int soilNumber);

enum class SoilApply { Applied, NoSoil, TooManyHorizons };

// Replaces the scenario's horizons with the soil: nhor, depths, physical
// rows, hydraulic rows estimated from the texture class and the given water
// contents, pH, macropore, heat and microporosity values, and a default
// initial state for every horizon; horizons are named soilName (trimmed, at
// most 32 characters). A soil without horizons, or with more than a record
// holds (10), changes nothing.
SoilApply ApplyDatabaseSoil(const DatabaseSoil& soil, const std::string& soilName, CMasterp& site, CMasteri& init);

// What the browser tells the user when a soil is refused.
std::string SoilApplyMessage(SoilApply result, const DatabaseSoil& soil);

#endif
