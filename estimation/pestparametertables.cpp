/*
 * Four read-only tables tie calibration parameter names to the settings members that hold their
 * bounds and to a function that reads the current value from a CMasterp. Rows store pointers to
 * members and plain function pointers, not values, so a caller supplies its own settings and site
 * record and sees whatever they hold at that moment. The tables are built on first call and then
 * shared by reference for the rest of the program. LateralKsat and MacroporeDensity serve as value
 * readers inside the tables where a single stored field is not enough.
 */
#include "estimation/pestparametertables.h"

float LateralKsat(const CMasterp& site, int h)
{
    // Zero and negative both count as "not stored". With clat[h] = 0 and soilhp[h][3] = 1.5 the
    // result is 1.5, the same number the c1_ row reads, so lKs_ and c1_ then start out equal. The
    // horizon index is not checked here.
    return site.clat[h] <= 0 ? site.soilhp[h][3] : site.clat[h];
}

// The lambdas must stay without captures, since only those convert to the plain function pointer
// in SoilParameter.
const std::vector<SoilParameter>& SoilParameters()
{
    using S = CPestSettings;
    // Initialisation is by position, so swapping two of the closing flags, or the lower and upper
    // members, still compiles. The flags are noTransform, onlyWithoutWaterContent and
    // waterContent, in that order: s2_ sets the first two, a2_ the second, the wc rows the third.
    // The number after the fit flag is the tie group, not the row's position: lKs_ comes first but
    // has 6.
    static const std::vector<SoilParameter> table = {
        {"lKs_", &S::FitLateralKsat, 6, LateralKsat, &S::LateralKsatLower, &S::LateralKsatUpper, " ksat 1 0 1",
         false, false, false},
        {"bd_", &S::FitBulkDensity, 2, [](const CMasterp& p, int h) { return p.soilpp[h][2]; }, &S::BulkDensityLower,
         &S::BulkDensityUpper, " bd 1 0 1", false, false, false},
        {"s2_", &S::FitBubblingPressure, 4, [](const CMasterp& p, int h) { return p.soilhp[h][0]; },
         &S::BubblingPressureLower, &S::BubblingPressureUpper, " abbubpr 1 0 1", true, true, false},
        {"a2_", &S::FitPoreSizeIndex, 5, [](const CMasterp& p, int h) { return p.soilhp[h][1]; },
         &S::PoreSizeIndexLower, &S::PoreSizeIndexUpper, " porsz 1 0 1", false, true, false},
        {"c1_", &S::FitKsat, 3, [](const CMasterp& p, int h) { return p.soilhp[h][3]; }, &S::KsatLower, &S::KsatUpper,
         " ksat 1 0 1", false, false, false},
        {"wc3bar_", &S::FitWC3Bar, 0, [](const CMasterp& p, int h) { return p.soilhp[h][6]; }, &S::WC3BarLower,
         &S::WC3BarUpper, " wc 1 0 1", false, false, true},
        {"wc15bar_", &S::FitWC15Bar, 1, [](const CMasterp& p, int h) { return p.soilhp[h][8]; }, &S::WC15BarLower,
         &S::WC15BarUpper, " wc 1 0 1", false, false, true},
    };
    return table;
}

// There is no fit flag here as in the other tables; a predicate on the site record decides whether
// a pesticide's parameter may be adjusted. The bound arrays have three entries, so the pesticide
// index must be 0 to 2.
const std::vector<PesticideParameter>& PesticideParameters()
{
    using S = CPestSettings;
    using P = CMasterp;
    // The dpfp_ row needs a value of at least 1, not merely above zero: 0.5 is left out, 1.0 is
    // adjustable. The group strings have no leading space, unlike those of the soil and nutrient
    // tables.
    static const std::vector<PesticideParameter> table = {
        {"ssbh_", [](const P& p, int i) { return p.halfssa[i]; }, [](const P& p, int i) { return p.halfssa[i] > 0; },
         &S::ssbhLower, &S::ssbhUpper, "halfl 1 0 1"},
        {"splh_", [](const P& p, int i) { return p.halfssb[i]; }, [](const P& p, int i) { return p.halfssb[i] > 0; },
         &S::splhLower, &S::splhUpper, "halfl 1 0 1"},
        {"ssah_", [](const P& p, int i) { return p.halfsb[i]; }, [](const P& p, int i) { return p.halfsb[i] > 0; },
         &S::ssahLower, &S::ssahUpper, "halfl 1 0 1"},
        {"dpfp_", [](const P& p, int i) { return p.dyield[i]; }, [](const P& p, int i) { return p.dyield[i] >= 1.0f; },
         &S::dpfpLower, &S::dpfpUpper, "dpct 1 0 1"},
        {"koc_", [](const P& p, int i) { return p.xkoc[i]; }, [](const P& p, int i) { return p.xkoc[i] > 0; },
         &S::kocLower, &S::kocUpper, "abs 1 0 1"},
        {"anaero_", [](const P& p, int i) { return p.halfsn[i]; }, [](const P& p, int i) { return p.halfsb[i] > 0; },
         &S::anaeroLower, &S::anaeroUpper, "halfl 1 0 1"},
        {"aero_", [](const P& p, int i) { return p.halfsa[i]; }, [](const P& p, int i) { return p.halfsa[i] > 0; },
         &S::aeroLower, &S::aeroUpper, "halfl 1 0 1"},
    };
    return table;
}

const std::vector<NutrientParameter>& NutrientParameters()
{
    using S = CPestSettings;
    using P = CMasterp;
    // The closing number must agree with the group string beside it, as nothing derives one from
    // the other. It does not rise with the rows: nutadecay (4) comes before nutreff (3), so a
    // group change cannot be taken as the next index.
    static const std::vector<NutrientParameter> table = {
        {"sToi ", "stoi", &S::Fit_sToi, [](const P& p) { return p.r14; }, &S::sToiLower, &S::sToiUpper,
         " nutrrates 1 0 1", 0},
        {"fTof ", "ftof", &S::Fit_fTof, [](const P& p) { return p.r23; }, &S::fTofLower, &S::fTofUpper,
         " nutrrates 1 0 1", 0},
        {"fToi ", "ftoi", &S::Fit_fToi, [](const P& p) { return p.r34; }, &S::fToiLower, &S::fToiUpper,
         " nutrrates 1 0 1", 0},
        {"iTos ", "itos", &S::Fit_iTos, [](const P& p) { return p.r45; }, &S::iTosLower, &S::iTosUpper,
         " nutrrates 1 0 1", 0},
        {"iTof ", "itof", &S::Fit_iTof, [](const P& p) { return p.r43; }, &S::iTofLower, &S::iTofUpper,
         " nutrrates 1 0 1", 0},
        {"sTof ", "stof", &S::Fit_sTof, [](const P& p) { return p.r53; }, &S::sTofLower, &S::sTofUpper,
         " nutrrates 1 0 1", 0},
        {"nh3vol ", "nh3vol", &S::Fit_nh3vol, [](const P& p) { return p.adcay; }, &S::nh3volLower, &S::nh3volUpper,
         " nutrlgcoef 1 0 1", 1},
        {"nitri ", "nitri", &S::Fit_nitri, [](const P& p) { return p.anit; }, &S::nitriLower, &S::nitriUpper,
         " nutrcoef 1 0 1", 2},
        {"nitfrn2o ", "nitfrn2o", &S::Fit_nitfrn2o, [](const P& p) { return p.nitfrn2o; }, &S::nitfrn2oLower,
         &S::nitfrn2oUpper, " nutrcoef 1 0 1", 2},
        {"denit ", "denit", &S::Fit_denit, [](const P& p) { return p.adenit; }, &S::denitLower, &S::denitUpper,
         " nutrcoef 1 0 1", 2},
        {"hurea ", "hurea", &S::Fit_hurea, [](const P& p) { return p.aurea; }, &S::hureaLower, &S::hureaUpper,
         " nutrcoef 1 0 1", 2},
        {"methane ", "methane", &S::Fit_methane, [](const P& p) { return p.methane; }, &S::methaneLower,
         &S::methaneUpper, " nutrcoef 1 0 1", 2},
        {"srp ", "srp", &S::Fit_srp, [](const P& p) { return p.adcayv[0]; }, &S::srpLower, &S::srpUpper,
         " nutadecay 1 0 1", 4},
        {"frp ", "frp", &S::Fit_frp, [](const P& p) { return p.adcayv[1]; }, &S::frpLower, &S::frpUpper,
         " nutadecay 1 0 1", 4},
        {"fsh ", "fsh", &S::Fit_fsh, [](const P& p) { return p.adcayv[2]; }, &S::fshLower, &S::fshUpper,
         " nutadecay 1 0 1", 4},
        {"ish ", "ish", &S::Fit_ish, [](const P& p) { return p.adcayv[3]; }, &S::ishLower, &S::ishUpper,
         " nutadecay 1 0 1", 4},
        {"ssh ", "ssh", &S::Fit_ssh, [](const P& p) { return p.adcayv[4]; }, &S::sshLower, &S::sshUpper,
         " nutadecay 1 0 1", 4},
        {"efden1 ", "efden1", &S::Fit_efden1, [](const P& p) { return p.effden; }, &S::efden1Lower, &S::efden1Upper,
         " nutreff 1 0 1", 3},
        {"efden2 ", "efden2", &S::Fit_efden2, [](const P& p) { return p.denc; }, &S::efden2Lower, &S::efden2Upper,
         " nutreff 1 0 1", 3},
    };
    return table;
}

double MacroporeDensity(const CMasterp& site)
{
    const float twice = 2.0f * site.mcpor[0][0];
    const double r = site.mcpor[0][1];
    // Written as a negated test so that a NaN radius, which fails every comparison, also returns
    // 0, as a negative one does.
    if (!(r > 0))
        return 0; // no radius: no pores to count, instead of a division by zero
    // For a macroporosity of 0.01 and a radius of 0.1 this is 0.02 / 0.0314159, about 0.637;
    // halving the radius gives four times as many.
    return twice / (3.14159 * r * r);
}

// Readers return double here, which lets MacroporeDensity stand in the table directly; the float
// fields are widened to match.
const std::vector<MacroporeParameter>& MacroporeParameters()
{
    using S = CPestSettings;
    using P = CMasterp;
    // The macden and macrad rows both depend on mcpor[0][1], so changing the stored radius moves
    // both starting values.
    static const std::vector<MacroporeParameter> table = {
        {"eli", &S::Fit_eli, [](const P& p) { return double(p.effwr); }, &S::eliLower, &S::eliUpper},
        {"expr", &S::Fit_expr, [](const P& p) { return double(p.xpresf); }, &S::exprLower, &S::exprUpper},
        {"macden", &S::Fit_macden, MacroporeDensity, &S::macdenLower, &S::macdenUpper},
        {"macrad", &S::Fit_macrad, [](const P& p) { return double(p.mcpor[0][1]); }, &S::macradLower, &S::macradUpper},
        {"chc", &S::Fit_chc, [](const P& p) { return double(p.crustk); }, &S::chcLower, &S::chcUpper},
        {"lhg", &S::Fit_lhg, [](const P& p) { return double(p.hydgrad); }, &S::lhgLower, &S::lhgUpper},
    };
    return table;
}
