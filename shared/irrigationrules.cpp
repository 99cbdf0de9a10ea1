/*
 * Names an irrigation rule for messages by its kind and its rank among the rules of that kind.
 */
#include "shared/irrigationrules.h"

#include "shared/cmasterm.h"

const char* IrrigationKindName(int kind)
{
    switch (kind) {
    case 1: return "Fixed Intervals";
    case 2: return "Specific Dates";
    case 3: return "Root Zone Depletion";
    case 4: return "ET Deficit";
    case 5: return "CanopyT";
    case 6: return "3 Option";
    default: return "";
    }
}

std::string IrrigationRuleName(const CMasterm& m, int r)
{
    const int kind = m.itoi[r];
    int n = 0;
    // Rule r counts itself, so n is at least 1: with kinds 2, 1, 2, index 2 gives "Specific Dates,
    // rule 2".
    for (int i = 0; i <= r; ++i)
        if (m.itoi[i] == kind)
            ++n;
    const std::string name = IrrigationKindName(kind);
    // Without a kind name, the number is the rule's place among all rules.
    if (name.empty())
        return "Irrigation, rule " + std::to_string(r + 1) + " (of kind " + std::to_string(kind) + ")";
    return "Irrigation, " + name + ", rule " + std::to_string(n);
}
