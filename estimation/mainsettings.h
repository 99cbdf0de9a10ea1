#ifndef ESTIMATION_MAINSETTINGS_H
#define ESTIMATION_MAINSETTINGS_H

// The control numbers of the Main page and of the Advanced dialog, as a page
// holds them, and how they reach the settings record.

#include <cstdint>

struct CPestSettings;

struct MainValues {
    int32_t NOPTMAX = 0;
    int32_t CpuShare = 0;
    bool NoParameterTransform = false;
    double EIGTHRESH = 0, PHIREDSTP = 0, NPHISTP = 0, PHIMLIM = 0, PHIMACCEPT = 0;
};
MainValues MainValuesFrom(const CPestSettings& s);
// The run steps are cleared when a control number or the transformation
// changed; the processor share does not count.
void ApplyMainValues(CPestSettings& s, const MainValues& v);

struct AdvancedValues {
    double NUMLAM = 0, RLAMBDA1 = 0, NOPTSWITCH = 0, FACPARMAX = 0, RELPARMAX = 0;
};
AdvancedValues AdvancedValuesFrom(const CPestSettings& s);
void ApplyAdvancedValues(CPestSettings& s, const AdvancedValues& v);

// The suite's default control numbers and processor share; ranges, weights,
// run options and run steps are kept.
void RestoreDefaultControlNumbers(CPestSettings& s);

#endif
