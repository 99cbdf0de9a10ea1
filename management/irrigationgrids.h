#ifndef MANAGEMENT_IRRIGATIONGRIDS_H
#define MANAGEMENT_IRRIGATIONGRIDS_H

// The irrigation rule grids: one grid, one file in the scenario folder and
// one kind code per kind of rule. Every grid starts with the reference crop
// (the 0-based position in the selected crops), the method (0-based in
// kIrrigationMethodList) and the application rate (cm/hr). Event kinds (1,
// 2) go on with a list of amounts or of (date, amount) pairs; rule-set
// kinds (3 to 6) with dates, minimum days between applications, the
// seasonal maximum and then sets of values, each starting at a number of
// days after planting. A rule page and the Irrigation page's hidden grid of
// one kind share one layout, so both read the same file.

#include "platform/griddesign.h"

#include <string>

class GridCore;

// Kind codes as the record keeps them (itoi).
enum IrrigationKind : int {
    kIrrFixedInterval = 1,
    kIrrSpecificDates = 2,
    kIrrRootZone = 3,
    kIrrEtDeficit = 4,
    kIrrCanopyT = 5,
    kIrrThreeOptions = 6,
};
constexpr int kIrrigationKinds = 6;
constexpr int kMaxIrrigationGridRows = 200;

// Methods, stored 1-based: 1 Sprinkler, 2 Furrow, 3 Flood, 4 Drip, 5 Subirrigation.
extern const char* const kIrrigationMethodList;
constexpr int kIrrSprinkler = 1;
constexpr int kIrrSubirrigation = 5;

// Columns of every kind.
enum : int { kIrrCrop = 1, kIrrMethod = 2, kIrrRate = 3 };
// Kinds 1 and 3 to 6.
enum : int { kIrrStart = 4, kIrrEnd = 5, kIrrDays = 6, kIrrSeasonMax = 7, kIrrFirstSet = 8 };
// Kind 1: interval in column 6, amounts from column 8.
// Kind 2: seasonal maximum in column 4, (date, amount) pairs from column 5.
enum : int { kIrrDatesSeasonMax = 4, kIrrFirstEvent = 5 };
constexpr int kMaxIrrigationEvents = 10;

// The grid file of a kind: "ITInterval.ss2", "ITSpecific.ss2", "ITDepletion.ss2",
// "ITDeficit.ss2", "ITCanopy.ss2", "IT3Opt.ss2".
const char* IrrigationGridFile(int kind);

// Columns of one set (6 for the three-options kind, else 3) and the
// locked, grey recharge column of each three-options set (offset 4).
int IrrigationSetWidth(int kind);
constexpr int kThreeOptionsLockedOffset = 4;

// Kinds in the order the record receives them.
constexpr int kIrrigationConversionOrder[kIrrigationKinds] = {kIrrCanopyT,  kIrrThreeOptions, kIrrEtDeficit,
                                                               kIrrRootZone, kIrrFixedInterval, kIrrSpecificDates};

// The layout of a kind's grid; date cells accept dateMin..dateMax
// (MMDDYYYY, "" = open). The crop column lists `selectedCrops`.
GridDesign IrrigationGridDesign(int kind, const std::string& selectedCrops, const std::string& dateMin,
                                const std::string& dateMax);

// Where a grid file of scenarioDir is, in whatever case it was spelled.
std::string IrrigationFilePath(const std::string& scenarioDir, const std::string& name);

// A kind's grid file read into g, as LoadGridFile does, and refused (g
// unchanged, "file:line: what" in error) when a crop or method cell is not
// a whole number the record can hold: it keeps the 0-based cell plus one.
bool LoadIrrigationGridFile(GridCore& g, const std::string& path, std::string& error);
// The cell check alone on a grid file's text; "" when it holds.
std::string IrrigationGridFileProblem(const std::string& text, const std::string& name);

#endif
