/*
 * Turns the set-up wizard's standard deviations into parameter bounds and fit flags. The Apply
 * functions work on the wizard's settings record w, centre the bounds on values from the scenario
 * record m and note in WizardGroups that their group was chosen. FinishWizard copies w over the
 * real settings and derives the soil and nutrient switches from those notes, so it has to come
 * after the Apply calls. WizardSummary words the same notes for the user.
 */
#include "estimation/wizardranges.h"

#include "estimation/pestparametertables.h"
#include "estimation/rangetables.h"
#include "shared/cmasterp.h"
#include "shared/pestsettings.h"

#include <algorithm>

namespace {

// A value of 1.4 with s = 0.1 gives 1.2 to 1.6, and s = 0 makes both bounds equal to v. Nothing is
// clipped: 0.3 with s = 0.2 gives -0.1 to 0.7.
void Range(double v, double s, double& lower, double& upper)
{
    lower = v - 2 * s;
    upper = v + 2 * s;
}

void Fit(double s, uint8_t& flag)
{
    // A zero s leaves the flag alone rather than clearing it, so a flag already set in w survives.
    if (s != 0)
        flag = 1;
}

} // namespace

void ApplyPesticideDeviations(CPestSettings& w, WizardGroups& g, const CMasterp& m, const double dev[3][7])
{
    // Pointers to whole array members let one loop serve all seven parameters; the slot index is
    // applied after the member is chosen.
    struct Param {
        double (CPestSettings::*lower)[3];
        double (CPestSettings::*upper)[3];
        const float (CMasterp::*value)[3];
    };
    // The row index is the column of dev, so the two orders must stay the same. Spelling is no
    // guide to the pairs: ssbh, for instance, is centred on halfssa.
    static const Param params[7] = {
        {&CPestSettings::ssbhLower, &CPestSettings::ssbhUpper, &CMasterp::halfssa},
        {&CPestSettings::splhLower, &CPestSettings::splhUpper, &CMasterp::halfssb},
        {&CPestSettings::ssahLower, &CPestSettings::ssahUpper, &CMasterp::halfsb},
        {&CPestSettings::aeroLower, &CPestSettings::aeroUpper, &CMasterp::halfsa},
        {&CPestSettings::anaeroLower, &CPestSettings::anaeroUpper, &CMasterp::halfsn},
        {&CPestSettings::dpfpLower, &CPestSettings::dpfpUpper, &CMasterp::dyield4},
        {&CPestSettings::kocLower, &CPestSettings::kocUpper, &CMasterp::xkoc},
    };
    // One non-zero deviation selects the whole slot; there is no flag per parameter here.
    for (int slot = 0; slot < 3; ++slot)
        for (int p = 0; p < 7; ++p)
            if (dev[slot][p] != 0) {
                w.CalibratePesticide[slot] = 1;
                g.pesticide = true;
            }
    // Bounds are written for all 21 pairs, chosen or not. A parameter without a deviation gets
    // bounds equal to its current value.
    for (int slot = 0; slot < 3; ++slot)
        for (int p = 0; p < 7; ++p)
            Range((m.*params[p].value)[slot], dev[slot][p], (w.*params[p].lower)[slot], (w.*params[p].upper)[slot]);
}

void ApplyNutrientDeviations(CPestSettings& w, WizardGroups& g, const CMasterp& m, const double dev[15])
{
    struct Row {
        double CPestSettings::*lower;
        double CPestSettings::*upper;
        uint8_t CPestSettings::*fit;
        float value;
    };
    // Matched to dev by position. The centre values are copied out of m as the table is built,
    // while bounds and flags are member pointers, so that the loop writes them into w.
    const Row rows[15] = {
        {&CPestSettings::sToiLower, &CPestSettings::sToiUpper, &CPestSettings::Fit_sToi, m.r14},
        {&CPestSettings::fTofLower, &CPestSettings::fTofUpper, &CPestSettings::Fit_fTof, m.r23},
        {&CPestSettings::fToiLower, &CPestSettings::fToiUpper, &CPestSettings::Fit_fToi, m.r34},
        {&CPestSettings::iTosLower, &CPestSettings::iTosUpper, &CPestSettings::Fit_iTos, m.r45},
        {&CPestSettings::nh3volLower, &CPestSettings::nh3volUpper, &CPestSettings::Fit_nh3vol, m.adcay},
        {&CPestSettings::nitriLower, &CPestSettings::nitriUpper, &CPestSettings::Fit_nitri, m.anit},
        {&CPestSettings::denitLower, &CPestSettings::denitUpper, &CPestSettings::Fit_denit, m.adenit},
        {&CPestSettings::hureaLower, &CPestSettings::hureaUpper, &CPestSettings::Fit_hurea, m.aurea},
        {&CPestSettings::srpLower, &CPestSettings::srpUpper, &CPestSettings::Fit_srp, m.adcayv[0]},
        {&CPestSettings::frpLower, &CPestSettings::frpUpper, &CPestSettings::Fit_frp, m.adcayv[1]},
        {&CPestSettings::fshLower, &CPestSettings::fshUpper, &CPestSettings::Fit_fsh, m.adcayv[2]},
        {&CPestSettings::ishLower, &CPestSettings::ishUpper, &CPestSettings::Fit_ish, m.adcayv[3]},
        {&CPestSettings::sshLower, &CPestSettings::sshUpper, &CPestSettings::Fit_ssh, m.adcayv[4]},
        {&CPestSettings::efden1Lower, &CPestSettings::efden1Upper, &CPestSettings::Fit_efden1, m.effden},
        {&CPestSettings::efden2Lower, &CPestSettings::efden2Upper, &CPestSettings::Fit_efden2, m.denc},
    };
    for (int r = 0; r < 15; ++r) {
        Range(rows[r].value, dev[r], w.*rows[r].lower, w.*rows[r].upper);
        if (dev[r] != 0) {
            w.*rows[r].fit = 1;
            g.nutrient = true;
        }
    }
    // The rates to slow humus follow the first two rows, without a Fit flag of their own.
    Range(m.r53, dev[0], w.sTofLower, w.sTofUpper);
    Range(m.r43, dev[1], w.iTofLower, w.iTofUpper);
}

void ApplySoilDeviations(CPestSettings& w, WizardGroups& g, const CMasterp& m, const SoilDeviations& d)
{
    w.CalibrateSoil = 0;
    // The loop fills at most ten entries of the bounds arrays, however many horizons the scenario
    // has.
    const int n = std::min(m.HorizonCount(), 10);
    // One deviation serves all horizons, but the centre is the horizon's own value: Ksat values of
    // 2 and 5 with a deviation of 0.5 give 1 to 3 and 4 to 6.
    for (int i = 0; i < n; ++i) {
        Range(m.soilpp[i][2], d.bulkDensity, w.BulkDensityLower[i], w.BulkDensityUpper[i]);
        Range(m.soilhp[i][0], d.bubblingPressure, w.BubblingPressureLower[i], w.BubblingPressureUpper[i]);
        Range(m.soilhp[i][1], d.poreSizeIndex, w.PoreSizeIndexLower[i], w.PoreSizeIndexUpper[i]);
        Range(m.soilhp[i][3], d.ksat, w.KsatLower[i], w.KsatUpper[i]);
        // The control file starts a stored lateral Ksat of 0 or less at Ksat: the range centres there too.
        Range(LateralKsat(m, i), d.lateralKsat, w.LateralKsatLower[i], w.LateralKsatUpper[i]);
        // A fitted water content needs a range as well, or the control file is invalid.
        if (d.wc3Bar != 0)
            Range(m.soilhp[i][6], d.wc3Bar, w.WC3BarLower[i], w.WC3BarUpper[i]);
        if (d.wc15Bar != 0)
            Range(m.soilhp[i][8], d.wc15Bar, w.WC15BarLower[i], w.WC15BarUpper[i]);
    }
    // These values are not held per horizon, hence the separate loop. The four arrays run in step
    // with d.macropore, so a new entry needs the same position in all of them.
    const double macro[6] = {m.effwr, m.xpresf, MacroporeCount(m), m.mcpor[0][1], m.crustk, m.hydgrad};
    double* lowers[6] = {&w.eliLower, &w.exprLower, &w.macdenLower, &w.macradLower, &w.chcLower, &w.lhgLower};
    double* uppers[6] = {&w.eliUpper, &w.exprUpper, &w.macdenUpper, &w.macradUpper, &w.chcUpper, &w.lhgUpper};
    uint8_t* fits[6] = {&w.Fit_eli, &w.Fit_expr, &w.Fit_macden, &w.Fit_macrad, &w.Fit_chc, &w.Fit_lhg};
    for (int k = 0; k < 6; ++k) {
        Range(macro[k], d.macropore[k], *lowers[k], *uppers[k]);
        Fit(d.macropore[k], *fits[k]);
    }
    // A deviation for a water content keeps bubbling pressure and pore size index from being
    // flagged: with bubblingPressure 2 and wc3Bar 0.02, FitWC3Bar becomes 1 and
    // FitBubblingPressure is not touched. The bounds of both have been written above all the same.
    // wcSaturation gets no bounds or flag in this function and counts just for this test.
    const bool noWaterContent = d.wc3Bar == 0 && d.wc15Bar == 0 && d.wcSaturation == 0;
    Fit(d.bulkDensity, w.FitBulkDensity);
    if (noWaterContent) {
        Fit(d.bubblingPressure, w.FitBubblingPressure);
        Fit(d.poreSizeIndex, w.FitPoreSizeIndex);
    }
    Fit(d.ksat, w.FitKsat);
    Fit(d.lateralKsat, w.FitLateralKsat);
    Fit(d.wc3Bar, w.FitWC3Bar);
    Fit(d.wc15Bar, w.FitWC15Bar);
    if (d.bulkDensity != 0 || d.bubblingPressure != 0 || d.poreSizeIndex != 0 || d.ksat != 0) {
        w.CalibrateSoil = 1;
        g.soil = true;
    }
}

void FinishWizard(CPestSettings& settings, const CPestSettings& w, const WizardGroups& g)
{
    // The copy has to come first, or it would undo the three values set below.
    settings = w;
    settings.NOPTMAX = 30;
    // The group notes decide here whatever w holds, so a switch that is on in w goes off when its
    // group was not chosen. The pesticide slots have flags of their own, which come over from w
    // unchanged.
    settings.CalibrateSoil = g.soil ? 1 : 0;
    settings.CalibrateNutrients = g.nutrient ? 1 : 0;
}

std::string WizardSummary(const WizardGroups& g)
{
    std::string text;
    if (g.cultivar)
        text += "Plant Cultivar Parameters\n";
    if (g.soil)
        text += "Soil Parameters\n";
    if (g.pesticide)
        text += "Pesticides\n";
    if (g.nutrient)
        text += "Nutrients\n";
    // Still empty means that none of the four groups was noted, so the user gets an explanation in
    // place of a blank list.
    if (text.empty())
        text = "No variable groups selected.\nThe wizard will simply auto-set your observation weights"
               "\nBe sure to add variables to the optimization before attempting to run.";
    return text;
}
