#ifndef SHARED_IRRIGATIONRULES_H
#define SHARED_IRRIGATIONRULES_H

// The kinds of irrigation rule by the names the user sees them under (the
// rule pages of the "Irrigation Management" sheet), so that every message
// about a rule names it where the user can find it.

#include <string>

struct CMasterm;

// "Fixed Intervals" (kind 1), "Specific Dates" (2), "Root Zone Depletion"
// (3), "ET Deficit" (4), "CanopyT" (5), "3 Option" (6); "" for other codes.
const char* IrrigationKindName(int kind);

// Rule r (0-based) of the record by its kind and its place among the rules
// of that kind, which is its row on the kind's page when the page has no
// empty rows between: "Irrigation, Specific Dates, rule 2".
std::string IrrigationRuleName(const CMasterm& m, int r);

#endif
