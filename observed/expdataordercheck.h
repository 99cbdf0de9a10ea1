#ifndef OBSERVED_EXPDATAORDERCHECK_H
#define OBSERVED_EXPDATAORDERCHECK_H

// The order checks of the measurement pages. Columns 1, 2, 3 hold day,
// month and year; column 4 the depth in cm (layer check). A cell counts as
// its leading integer ("12.5" is 12, an empty cell 0). Each check stops at
// the first row out of order, sets `message` (empty otherwise) and returns
// whether it found one; the row named is the row before the offending row
// (0 when the first row offends). Nothing is changed or blocked here.

#include <string>

namespace observed {

class ExpDataGrid;

class CExpDataOrderCheck {
public:
    // Dated rows: years, and months within a year, must not go back; days
    // are not compared.
    bool CheckDailyDateOrder(const ExpDataGrid& grid, const std::string& title, std::string& message) const;
    // Rows by depth: ordered by date, and within one date by strictly
    // increasing depth above 0.
    bool CheckLayerDateOrder(const ExpDataGrid& grid, const std::string& title, std::string& message) const;
};

// The leading integer of a cell's text, 0 when it has none (or is out of range).
int LeadingIntOfCell(const std::string& text);

// Why a row's day, month and year texts make no date, e.g. "month 2 of 2001
// has 28 days"; "" when they do. A part that is empty, the missing marker
// -99 or no whole number is not judged (the cell type refuses what is no
// number). Every fourth year is a leap year, as the engine counts.
std::string DateProblem(const std::string& day, const std::string& month, const std::string& year);

} // namespace observed

#endif
