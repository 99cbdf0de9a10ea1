#ifndef MANAGEMENT_OPERATIONDATE_H
#define MANAGEMENT_OPERATIONDATE_H

// When a fertiliser, manure or tillage operation happens: a timing relative
// to its crop (stored 1-based: 1 Preplant, 2 Preemergence, 3 Postemergence,
// 4 Layby, 5 Specific Date; the fertiliser grid adds 6 and 7) and the row's
// offset cell, which holds days after that crop event (0 to 366) or, with a
// specific date, the date itself. The record keeps both in one pair: the
// offset in the first half (the year half left as it was), or (day of year,
// year).

#include <cstdint>
#include <string>

constexpr int kSpecificDateTiming = 5;
constexpr int kMaxOffsetDays = 366;

// The timing list of the manure and tillage grids, each entry followed by a tab.
extern const char* const kTimingList;

// The offset cell's value for a stored pair: "%d" of the offset, or for a
// specific date "%2i%2i%4i" of month, day and year ("" when the pair is no
// date of years 1-9999).
std::string OffsetCellValue(const int32_t pair[2], bool specificDate);

// A date cell's text as day of year and year, in either form the grids
// give: "15/MAR/2001" (day, the month's capital abbreviation, year) or
// month-day-year text "03152001" / " 3152001". False for anything that is
// no date of years 1-9999 (a month name the list does not hold included).
bool ReadOperationDate(const std::string& text, int& dayOfYear, int& year);

// Stores an offset cell's value into the pair. False, with the pair left
// as it was, when a specific date cannot be read.
bool StoreOffsetCell(const std::string& value, bool specificDate, int32_t pair[2]);

#endif
