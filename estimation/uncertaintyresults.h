#ifndef ESTIMATION_UNCERTAINTYRESULTS_H
#define ESTIMATION_UNCERTAINTYRESULTS_H

// The result files of the parameter-set runs in the scenario's "pest" folder
// and the histograms drawn from them. Plain C++ on texts: the callers read
// PEST's run record ("case.rec"), the engine's "COMP2EXP.OUT" and the case
// control file ("case.pst") and write the lines these functions build.
//
//   case.phi     "case   phi" then " 07    1.2345E+02" (set zero-padded to two digits; "Error" without phi)
//   rmse.unc     "Set-ID,Phi,LAI,ET," then "7,1.2345E+02,0.5,1.2,"
//   params.unc   "Set-ID,bd_1,lKs_1," then "7,1.4,2.5,"
//   output.unc   "Set-ID,lai_1,lai_2," then "7,0.8,1.9,"
// Every line of the ".unc" files ends with "," (readers rely on it).

#include <string>
#include <vector>

namespace nivor {

// The phi of a run record: the text between the first "=" and the next "="
// (or the line's end) of the first "(ie phi)" line after "OPTIMISATION
// RESULTS", blanks trimmed; "-1" when there is none.
std::string ReadCasePhi(const std::string& recText);

// One "case.phi" row for set number n (from 1) and the phi text of
// ReadCasePhi ("-1" gives "Error"). Without the line end.
std::string CasePhiRow(int setNumber, const std::string& phi);

// "case.phi" sorted by set number (then by phi text, equal rows once), the
// header kept. False with "label:line: what" for a row whose first word is
// not a set number.
bool SortCasePhiText(const std::string& text, const std::string& label, std::string& sorted, std::string& error);

// "case.phi" as the non-linear page lists it: after the header, every line
// up to the end or the first empty line; a line holding "Error" is left out
// (and noted), the others give their set number (first word) and phi
// (second word, kept as text and read as a number). False with
// "label:line: what" for a line whose set number or phi is no number.
struct CasePhiEntry {
    int id = 0;
    std::string phiText;
    double phi = 0;
};
struct CasePhiTable {
    std::vector<CasePhiEntry> rows;
    bool hadErrors = false;
};
bool ReadCasePhiTable(const std::string& text, const std::string& label, CasePhiTable& table, std::string& error);

// The "rmse.unc" header and row from "COMP2EXP.OUT": the second and third
// lines after the first "ROOT MEAN SQUARE ERRORS FOR". False without the block.
bool RmseHeader(const std::string& comp2expText, std::string& line);
bool RmseRow(const std::string& comp2expText, int setNumber, const std::string& phi, std::string& line);

// The "params.unc" header and row from a run record's parameter table; false
// when the record has none.
bool ParamsHeader(const std::string& recText, std::string& line);
bool ParamsRow(const std::string& recText, int setNumber, std::string& line);

// The "output.unc" header from "case.pst" (the observation names) and row
// from the run record's observation table (the calculated values).
bool OutputHeader(const std::string& casePstText, std::string& line);
bool OutputRow(const std::string& recText, int setNumber, std::string& line);

// The fields of each line of "rmse.unc" (empty fields skipped, so a value
// after ",," moves one column to the left, as the file was always read),
// the header first: "Set-ID" and "Phi" stand in for a header the file lacks.
std::vector<std::vector<std::string>> RmseTable(const std::string& text);

// x with four significant digits: 0.123456 gives 0.1235, 98.7654 gives 98.77.
double RoundToFourDigits(double x);

// A histogram of one or more columns of values: edges e0..eB (B = 10, or 1
// when all values are equal; inner edges rounded to four digits) and per
// column the counts of its values v with e(b) < v <= e(b+1) (the first
// bucket also takes e0).
struct Histogram {
    std::vector<double> edges;
    std::vector<std::vector<int>> counts;  // per column, B counts
};
Histogram ComputeHistogram(const std::vector<std::vector<double>>& columns);

} // namespace nivor

#endif
