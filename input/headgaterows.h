#ifndef INPUT_HEADGATEROWS_H
#define INPUT_HEADGATEROWS_H

// The tile drain's head gate settings as the dialog's rows: a date (the
// grid's "MMDDYYYY" value) and a depth in cm, kept in the management
// record as day of year, year and depth.

#include <string>
#include <vector>

struct CMasterm;

struct HeadGateRow {
    std::string date;  // "MMDDYYYY"; "" = none
    std::string depth; // integer text; "" = none
};

constexpr int kMaxHeadGateRows = 500;

// The record's settings as rows, dates as "%2i%2i%4i" of month, day, year.
std::vector<HeadGateRow> HeadGateRowsFrom(const CMasterm& man);

// Checks every row (a valid date and a depth 0..99999999 each) and only then
// stores them, in date order. false with a message naming the first bad
// row; the record is then untouched.
bool StoreHeadGateRows(std::vector<HeadGateRow> rows, CMasterm& man, std::string& message);

#endif
