/*
 * Cuts a fixed-width date text into three number fields, each range-checked on its own.
 */
#include "shared/griddate.h"

#include "shared/checkednumbers.h"
#include "shared/dates.h"

bool ParseGridDate(const std::string& t, int& day, int& month, int& year)
{
    // Length goes first, since substr throws past a short text's end; a later field's failure
    // leaves month already set.
    return t.size() == 8 && ParseIntInRange(t.substr(0, 2), month, 1, 12) == NumberStatus::Ok &&
           ParseIntInRange(t.substr(2, 2), day, 1, 31) == NumberStatus::Ok &&
           ParseIntInRange(t.substr(4, 4), year, kMinDateYear, kMaxDateYear) == NumberStatus::Ok;
}
