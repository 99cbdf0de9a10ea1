#ifndef MANAGEMENT_IRRIGATIONCONVERSION_H
#define MANAGEMENT_IRRIGATIONCONVERSION_H

// Irrigation rules between the rule grids and the management record.
// Grids are indexed by kind code (1 to 6; index 0 unused), laid out by
// IrrigationGridDesign. Dates in grids are "MMDDYYYY"; the record keeps
// rule dates as day, month and year and event dates as (day of year, year).
//
// Grids -> record: the kinds in use are converted in the order 5, 6, 4, 3,
// 1, 2, one rule per data row (wholly empty rows are skipped), up to the
// record's 200 rules; later rows are counted as left out. Record -> grids:
// each rule becomes the next row of its kind's grid.

#include <array>
#include <string>

class GridCore;
struct CMasterm;

// Use flags by kind code (index 0 unused).
using IrrigationUse = std::array<bool, 7>;

// The kinds the record's rules have.
IrrigationUse IrrigationUseFromRecord(const CMasterm& m);
// A click on a kind's box: fixed intervals, root zone depletion, ET deficit,
// canopy temperature and three options exclude one another; specific dates
// go with any of them.
void ToggleIrrigationUse(IrrigationUse& use, int kind);

// The rule-set values in centimetres (root-zone options 1 and 3) are kept
// as entered; in per cent (0 and 2) the record keeps fractions.
bool RootZoneInPercent(int triggerOption);

// Fills rows from row 1 of each kind's grid from the record's rules.
using IrrigationGrids = std::array<GridCore*, 7>;
void RebuildIrrigationGrids(const CMasterm& m, const IrrigationGrids& grids);
// The same for one kind's grid.
void RebuildIrrigationGrid(const CMasterm& m, int kind, GridCore& g);

// What the editors say, after the reader's message, of a kind's grid file
// they could not read and so take from the record's rules instead:
//   "The page shows the scenario's 2 Specific Dates rules in its place."
std::string RulesShownInstead(int kind, int rules);
//   "ITSpecific.ss2 could not be read. The scenario's 2 Specific Dates rules
//    are kept in its place; the file stays as it is until a change on the
//    Specific Dates page is saved."
std::string RulesKeptInstead(int kind, int rules);

// One group of the summary; shown only when count > 0 (boxes keep what they
// showed otherwise). Dates are MMDDYYYY running over the kinds converted
// so far, or the bounds kNoEarliestDate / kNoLatestDate.
struct IrrigationSummaryGroup {
    bool shown = false;
    int count = 0;
    std::string earliest, latest;
    float sum = 0;
};
extern const char* const kNoEarliestDate; // "12312099"
extern const char* const kNoLatestDate;   // "01011900"

struct IrrigationConversion {
    IrrigationSummaryGroup kinds[7]; // by kind code
    IrrigationSummaryGroup overall;
    int leftOut = 0; // data rows of kinds in use beyond the record's 200 rules
};

using ConstIrrigationGrids = std::array<const GridCore*, 7>;
IrrigationConversion ConvertIrrigationGrids(const ConstIrrigationGrids& grids, const IrrigationUse& use,
                                            CMasterm& m);

// Whether the grids (laid out for `selectedCrops` as the Irrigation page's
// hidden grids are) hold just what RebuildIrrigationGrids makes of m's rules,
// and the kinds in use are those of m's rules: converting them would only
// restate the record, in kind order and rounded to what the grids show.
bool IrrigationGridsRestateRecord(const ConstIrrigationGrids& grids, const IrrigationUse& use, const CMasterm& m,
                                  const std::string& selectedCrops);

// Compares MMDDYYYY texts by year, then month, then day, as texts:
// 1 when a is earlier, 2 when later, 0 when equal.
int CompareGridDates(const std::string& a, const std::string& b);
// "15/MAR/2001" for "03152001"; "" for either bound date (or a month
// outside 1 to 12).
std::string FormatSummaryDate(const std::string& date);

#endif
