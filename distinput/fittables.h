#ifndef DISTINPUT_FITTABLES_H
#define DISTINPUT_FITTABLES_H

// The fit tables of a distributed-input run, "DistInput/r2.unc" and "DistInput/rmse.unc", and
// its case list "DistInput/SuccessfulCaseNumbers.out". Rows come from a case's "COMP2EXP.OUT":
// the line two below a block's title holds the compared variables' names, the line three below
// their values; tokens are copied as text, each followed by a comma.
//
//   rmse.unc   "Set-ID,TileWater,ET,LAI," then "7,0.51,1.2,-99,"
//   SuccessfulCaseNumbers.out
//              "Good Parameter Case Numbers", "Case 7     : successful", ...,
//              "Total Successful Cases: 3" (no line end)

#include <string>
#include <vector>

inline constexpr const char* kR2Title = "R SQUARED (R2) FOR";
inline constexpr const char* kRmseTitle = "ROOT MEAN SQUARE ERRORS FOR";

// The header ("Set-ID,") and the row ("<n>,") of the block with `title`; false when the
// text holds no such block or it ends early.
bool FitHeaderLine(const std::string& comp2exp, const char* title, std::string& line);
bool FitRowLine(const std::string& comp2exp, const char* title, int caseNumber, std::string& line);

// Both tables' lines of one case, read before anything is written: all four or nothing.
struct CaseFitLines {
    std::string rmseHeader, r2Header, rmseRow, r2Row;
};
bool ReadCaseFitLines(const std::string& comp2exp, int caseNumber, CaseFitLines& lines);

// "Case 7     : successful".
std::string CaseListLine(int caseNumber, bool successful);
// The whole case list for the flags of cases 1..N.
std::string CaseListText(const std::vector<bool>& successful);

#endif
