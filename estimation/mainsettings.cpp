/*
 * Copies control numbers between the settings record and the value sets the dialogs edit. Both
 * apply functions first compare new with old, clear the run steps when a compared number differs,
 * and only then overwrite the record. Restoring defaults covers the numbers of both sets at once.
 */
#include "estimation/mainsettings.h"

#include "estimation/rangerules.h"
#include "shared/pestsettings.h"

MainValues MainValuesFrom(const CPestSettings& s)
{
    MainValues v;
    v.NOPTMAX = s.NOPTMAX;
    v.CpuShare = s.CpuShare;
    // Any nonzero flag reads as true and is stored back as 1.
    v.NoParameterTransform = s.NoParameterTransform != 0;
    v.EIGTHRESH = s.EIGTHRESH;
    v.PHIREDSTP = s.PHIREDSTP;
    v.NPHISTP = s.NPHISTP;
    v.PHIMLIM = s.PHIMLIM;
    v.PHIMACCEPT = s.PHIMACCEPT;
    return v;
}

void ApplyMainValues(CPestSettings& s, const MainValues& v)
{
    // CpuShare is left out of the comparison: changing it alone keeps the run steps.
    if (v.NOPTMAX != s.NOPTMAX || v.EIGTHRESH != s.EIGTHRESH || v.PHIREDSTP != s.PHIREDSTP
        || v.NPHISTP != s.NPHISTP || v.PHIMLIM != s.PHIMLIM || v.NoParameterTransform != (s.NoParameterTransform != 0))
        ClearRunSteps(s);
    s.NOPTMAX = v.NOPTMAX;
    s.EIGTHRESH = v.EIGTHRESH;
    s.PHIREDSTP = v.PHIREDSTP;
    s.NPHISTP = v.NPHISTP;
    s.PHIMLIM = v.PHIMLIM;
    // 1.05 times the limit: a PHIMLIM of 100 gives 105. v.PHIMACCEPT is ignored.
    s.PHIMACCEPT = v.PHIMLIM * 1.05;
    s.NoParameterTransform = v.NoParameterTransform ? 1 : 0;
    s.CpuShare = v.CpuShare;
}

AdvancedValues AdvancedValuesFrom(const CPestSettings& s)
{
    // The order must match the fields of AdvancedValues.
    return {s.NUMLAM, s.RLAMBDA1, s.NOPTSWITCH, s.FACPARMAX, s.RELPARMAX};
}

void ApplyAdvancedValues(CPestSettings& s, const AdvancedValues& v)
{
    if (v.NUMLAM != s.NUMLAM || v.RLAMBDA1 != s.RLAMBDA1 || v.NOPTSWITCH != s.NOPTSWITCH
        || v.FACPARMAX != s.FACPARMAX || v.RELPARMAX != s.RELPARMAX)
        ClearRunSteps(s);
    s.NUMLAM = v.NUMLAM;
    s.RLAMBDA1 = v.RLAMBDA1;
    s.NOPTSWITCH = v.NOPTSWITCH;
    s.FACPARMAX = v.FACPARMAX;
    s.RELPARMAX = v.RELPARMAX;
}

void RestoreDefaultControlNumbers(CPestSettings& s)
{
    const CPestSettings d;
    s.NOPTMAX = d.NOPTMAX;
    s.PHIREDSTP = d.PHIREDSTP;
    s.NPHISTP = d.NPHISTP;
    s.NoParameterTransform = d.NoParameterTransform;
    s.EIGTHRESH = d.EIGTHRESH;
    s.PHIMLIM = d.PHIMLIM;
    s.CpuShare = d.CpuShare;
    s.NUMLAM = d.NUMLAM;
    s.RLAMBDA1 = d.RLAMBDA1;
    s.NOPTSWITCH = d.NOPTSWITCH;
    s.FACPARMAX = d.FACPARMAX;
    s.RELPARMAX = d.RELPARMAX;
    // MAXSING is reset too, although neither apply function touches it.
    s.MAXSING = d.MAXSING;
}
