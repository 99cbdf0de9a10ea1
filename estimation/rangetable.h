#ifndef ESTIMATION_RANGETABLE_H
#define ESTIMATION_RANGETABLE_H

// The search ranges one calibration page edits, as a table: each entry ties a
// minimum and a maximum of the settings record to the scenario's current value
// and to a Fit flag. The page keeps a working copy; loading zeroes the ranges
// of values the scenario does not have (in the record too), storing clears the
// run steps when anything changed, and the check asks the user about every
// fitted range that does not hold its current value.

#include "estimation/rangerules.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CPestSettings;

struct RangeEntry {
    std::function<double&(CPestSettings&)> lower;
    std::function<double&(CPestSettings&)> upper;
    std::function<double()> value;       // the scenario's current value
    int fit = -1;                        // index of its Fit flag in the table; -1 none
    bool onlyWithValue = true;           // a value <= 0 zeroes the range when loading
    bool dropsFit = false;               // ... and drops the Fit flag as well
    bool tested = true;                  // the check looks at it (hidden ranges are not)
    int messageGroup = -1;               // entries of one group give one message at most
    std::string message;                 // message of a failed check
    bool explainFailure = false;         // message + the reason the range fails
    std::function<SearchRange(SearchRange current)> generate; // empty: kept
    int minId = 0, initialId = 0, maxId = 0;
};

struct FitEntry {
    std::function<uint8_t&(CPestSettings&)> flag;
    int checkId = 0;
};

// Why a range fails, or "" when it holds its value (the tests in this order).
std::string RangeFailureReason(double minimum, double maximum, double value);

extern const char kRangeMessageTail[]; // "\nCancel to correct these values, or OK ..."

class RangeTable {
public:
    std::vector<RangeEntry> entries;
    std::vector<FitEntry> fits;
    std::vector<SearchRange> ranges; // working copy, one per entry
    std::vector<int> fitOn;          // working copy, one per Fit flag

    // Working copy from the record, with the zeroing of missing values.
    void Load(CPestSettings& settings);
    // Default ranges into the working copy.
    void Generate();
    // Whether any range or Fit flag differs from the record.
    bool Differs(const CPestSettings& settings) const;
    // Ranges and Fit flags into the record.
    void Store(CPestSettings& settings) const;
    // askCancel(message) is true when the user chose Cancel; Check is then true.
    bool Check(const std::function<bool(const std::string&)>& askCancel) const;
    bool AnyFit() const;
};

#endif
