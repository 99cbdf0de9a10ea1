#ifndef MANAGEMENT_BMPSETTINGS_H
#define MANAGEMENT_BMPSETTINGS_H

// The scenario's one set of best-management-practice settings for
// fertiliser (single fields of the management record) as the 11 rows of the
// "Best Management Practices" grid, and the rows each state asks for.
// Row 1 is the state, row 5 "Yes"/"No" for a soybean previous crop, the
// others numbers.

#include <array>
#include <string>

struct CMasterm;

constexpr int kBmpRows = 11;
constexpr int kBmpStateRow = 1;
constexpr int kBmpSoybeanRow = 5;

extern const char* const kBmpStateList; // "Missouri\tNebraska\tIowa/Fall\tIowa/Late Spring\tColorado"
extern const char* const kBmpYesNoList; // "Yes\tNo"

// Row headers, row 1 first.
extern const std::array<const char*, kBmpRows> kBmpRowHeaders;

// The rows' values, row 1 first (row 1 the state's index, row 5 "0" for
// Yes and "1" for No).
std::array<std::string, kBmpRows> BmpRowsFrom(const CMasterm& man);

// Writes the rows' values into the record; an empty row stores 0 (the
// state 1, "No" for row 5).
void StoreBmpRows(const std::array<std::string, kBmpRows>& rows, CMasterm& man);

// Whether a state leaves row r (1-based) locked: rows 2 to 9 it does not
// use. False, and locked untouched, when the text names no state.
bool BmpLockedRows(const std::string& stateText, std::array<bool, kBmpRows + 1>& locked);

#endif
