#ifndef MANAGEMENT_IRRIGATIONCHECKS_H
#define MANAGEMENT_IRRIGATIONCHECKS_H

// The checks a rule page makes before it saves its grid. Each gives the
// message of the first failure, "" when the grid passes. Rows are the data
// rows; wholly empty rows among them hold no rule and are passed over.

#include <string>

class GridCore;

// Every rule row names its reference crop and its type, and a rule of a
// kind with a period (all but specific dates) its first and last date: the
// engine's input cannot be written without them. The message names the
// page and row: "Fixed Intervals, row 2: ...".
std::string CheckIrrigationRowsComplete(const GridCore& g, int kind);

// A "Sprinkler" row needs a rate above 0.
extern const char* const kSprinklerRateMessage;
bool SprinklerRatesValid(const GridCore& g);

// Specific dates: every date later than the one before it, across rows.
std::string CheckSpecificDatesOrder(const GridCore& g);
// Fixed intervals and root zone depletion: each row ends after it starts
// and starts after the previous row ended. With stopAtOpenEnd the check
// ends (passing) at the first row without an end date.
std::string CheckRuleDatesOrder(const GridCore& g, bool stopAtOpenEnd);
// ET deficit, canopy temperature and three options: start and end dates
// within the weather file's period (MMDDYYYY bounds) and in order.
std::string CheckDatesInWeatherPeriod(const GridCore& g, const std::string& dateMin, const std::string& dateMax);

#endif
