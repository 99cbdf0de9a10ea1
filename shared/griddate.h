#ifndef SHARED_GRIDDATE_H
#define SHARED_GRIDDATE_H

// A date cell's value ("MMDDYYYY") as month, day and year: false for a text
// that is no such value (months 1-12, days 1-31, years 1-9999).

#include <string>

bool ParseGridDate(const std::string& mmddyyyy, int& day, int& month, int& year);

#endif
