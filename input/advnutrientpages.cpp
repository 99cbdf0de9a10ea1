/*
 * Builds the nutrient pages as tables of fields, each tying a control id and label to one float of
 * the site record through a small accessor function. The shared base class works from these
 * tables, so most pages are only a constructor. Two pages add behaviour: the reaction rates page
 * shows a volatilization constant that may differ from the stored one, and the interpool page
 * derives two upper limits from other fields on the page.
 */
#include "input/advnutrientpages.h"

#include "input/nutrientparams.h"
#include "platform/ddx.h"
#include "platform/prompter.h"
#include "shared/cmasterp.h"

namespace {

// Record fields by name, for the tables.
#define NIVOR_FIELD(expr) [](CMasterp& s) -> float& { return s.expr; }

// Makes a field that must lie within lo..hi. The tip is only text for the user, so changing a
// limit means changing the tip by hand as well. The accessor is a lambda without captures, which
// is why it converts to the plain function pointer taken here.
NutrientField Ranged(int id, std::string group, std::string label, float& (*f)(CMasterp&), float lo, float hi,
                     std::string tip)
{
    return {id, std::move(group), std::move(label), f, true, lo, hi, std::move(tip)};
}

// Makes a field without a range: the false says so, and the two zeros after it are fillers, not
// limits.
NutrientField Free(int id, std::string group, std::string label, float& (*f)(CMasterp&), std::string tip)
{
    return {id, std::move(group), std::move(label), f, false, 0, 0, std::move(tip)};
}

} // namespace

// The rpop entries run aerobic heterotrophs, autotrophs, anaerobic heterotrophs. The adeath and
// xkp arrays on the death rate and activation energy pages use the same order.
CMyPropertyPage11::CMyPropertyPage11(CMasterp& site)
    : CNutrientFieldPage(
          site, IDD, "Miscellaneous", "",
          {Ranged(1153, "Efficiency Factors", "Biomass converting decayed OM uptake to assimilated BM",
                  NIVOR_FIELD(effmax), 0, 1, "0..1, 0.267"),
           Ranged(1151, "", "Autotroph converting nitrified NH4 to autotroph biomass-N", NIVOR_FIELD(effni), 0, 1,
                  "0..1, 0.01"),
           Ranged(1149, "", "Denitrification to microbial biomass (rest to N2, N2O)", NIVOR_FIELD(effden), 0, 1,
                  "0..1, 0.133"),
           Ranged(1046, "", "Denitrification rate converting to anaerobic OM decay rate", NIVOR_FIELD(denc), 0, 1,
                  "0..1, 0.1"),
           Ranged(1146, "Population Conversion Factors", "Aerobic Heterotrophs", NIVOR_FIELD(rpop[0]), 0, 10000,
                  "0..10000, 950.0"),
           Ranged(1143, "", "Autotrophs", NIVOR_FIELD(rpop[1]), 0, 10000, "0..10000, 9500.0"),
           Ranged(1141, "", "Anaerobic Heterotrophs", NIVOR_FIELD(rpop[2]), 0, 10000, "0..10000, 9500.0"),
           Ranged(1122, "Oxygen Limitation", "Pore Water Saturation Fraction for CH4 \nEmission (0-1)",
                  NIVOR_FIELD(o2lim), 0, 1, "0..1, 0.80")})
{
}

// The volatilization constant is declared without a range because OnApply does its own check,
// which has to tell an edited value from an untouched one. A fixed range here would also judge
// values the user never touched.
CMyPropertyPage21::CMyPropertyPage21(CMasterp& site)
    : CNutrientFieldPage(site, IDD, "Reaction Rates", "",
                         {Free(IDC_VOLATILIZATION, "", "NH3 Volatilization Constant\n ", NIVOR_FIELD(adcay),
                               "Range: 1000 - 4000"),
                          Free(1157, "", "Nitrification", NIVOR_FIELD(anit), "1.0E-9"),
                          Free(1164, "", "N2O Fraction in Nitrification", NIVOR_FIELD(nitfrn2o), ""),
                          Free(1160, "", "Denitrification", NIVOR_FIELD(adenit), "1.0E-13"),
                          Free(1163, "", "Hydrolysis of Urea", NIVOR_FIELD(aurea), "2.5E-4"),
                          Free(1165, "", "Methane Production", NIVOR_FIELD(methane), "")})
{
}

bool CMyPropertyPage21::OnInitDialog()
{
    // The base class goes first, so that the field exists and can be overwritten with the value to
    // show. m_stored is taken from the record itself, not from the field: a stored 500 lies
    // outside the shown range, and the exact 500 must survive.
    CNutrientFieldPage::OnInitDialog();
    m_stored = m_site.adcay;
    Value(IDC_VOLATILIZATION) = ShownVolatilization(m_stored);
    UpdateData(false);
    // The text is read back only after UpdateData has put the shown value in the control. OnApply
    // compares against this exact text, so number formatting cannot pass for an edit.
    m_shownText = GetDlgItemText(IDC_VOLATILIZATION);
    return true;
}

bool CMyPropertyPage21::OnApply()
{
    if (!UpdateData(true))
        return false;
    const std::string text = GetDlgItemText(IDC_VOLATILIZATION);
    float applied = 0;
    // Decides from the stored value, the text first shown and the text now present which value to
    // keep. A refusal returns before OnOK, so no field of the page reaches the record.
    if (!AppliedVolatilization(m_stored, m_shownText, text, Value(IDC_VOLATILIZATION), applied)) {
        NivorMessageBox(this, kVolatilizationMessage, "NIVOR2", MB_OK);
        return false;
    }
    // The field holds the shown value, but OnOK must store the applied one, so the two are swapped
    // around the call. With 500 stored and the text untouched, 500 is put in for OnOK, then the
    // shown value comes back to match the control.
    const float shown = Value(IDC_VOLATILIZATION);
    Value(IDC_VOLATILIZATION) = applied;
    OnOK();
    Value(IDC_VOLATILIZATION) = shown;
    // The applied value and its text become the new baseline, so a second Apply without further
    // edits counts as untouched.
    m_stored = applied;
    m_shownText = text;
    return true;
}

// The adcayv entries follow the pool numbers used on the interpool page: index 0 is pool #1, slow
// residue, and index 4 is pool #5, slow soil humus. This array is separate from adcay, the
// volatilization constant.
CMyPropertyPage31::CMyPropertyPage31(CMasterp& site)
    : CNutrientFieldPage(site, IDD, "OM Decay Rates",
                         "Coefficients for Arrhenius organic matter decay equation for organic matter pools",
                         {Free(1132, "Decay \"A\" Values", "Slow residue pool", NIVOR_FIELD(adcayv[0]), "16.73E-008"),
                          Free(1134, "", "Fast residue pool", NIVOR_FIELD(adcayv[1]), "81.4E-007"),
                          Free(1136, "", "Fast soil humus pool", NIVOR_FIELD(adcayv[2]), "2.5E-007"),
                          Free(1137, "", "Intermediate soil humus pool", NIVOR_FIELD(adcayv[3]), "5.0E-8"),
                          Free(1139, "", "Slow soil humus pool", NIVOR_FIELD(adcayv[4]), "4.5E-10")})
{
}

CMyPropertyPage41::CMyPropertyPage41(CMasterp& site)
    : CNutrientFieldPage(site, IDD, "Death Rates", "Coefficients for biomass death equations",
                         {Free(1166, "Coefficients", "Aerobic Heterotrophs", NIVOR_FIELD(adeath[0]), "3.44e-11"),
                          Free(1168, "", "Autotrophs", NIVOR_FIELD(adeath[1]), "3.628e-20"),
                          Free(1170, "", "Anaerobic Heterotrophs", NIVOR_FIELD(adeath[2]), "4.97e-13")})
{
}

CMyPropertyPage51::CMyPropertyPage51(CMasterp& site)
    : CNutrientFieldPage(site, IDD, "Activation Energy", "Coefficients for calculation of activation energy",
                         {Free(1171, "Kp Values", "Aerobic Heterotrophs", NIVOR_FIELD(xkp[0]), "88.6"),
                          Free(1172, "", "Autotrophs", NIVOR_FIELD(xkp[1]), "61.0"),
                          Free(1174, "", "Anaerobic Heterotrophs", NIVOR_FIELD(xkp[2]), "63.1")})
{
}

// Go by the labels, not by the digits in the names: r43 holds the transfer from pool #2 to #5 and
// r53 the one from pool #1 to #5. MaxOf pairs them accordingly with r23 and r14, which leave the
// same source pools.
CMyPropertyPage61::CMyPropertyPage61(CMasterp& site)
    : CNutrientFieldPage(
          site, IDD, "Interpool Coefficients",
          "These are intrapool transfer coefficients for organic matter pools, as decimal fractions transferred "
          "from pool to pool. \nThe rest released as inorganics.",
          {Ranged(IDC_R14, "Source Pool  ->  Destination Pool", "Slow residue pool (#1)  ->  Inter soil humus pool (#4)",
                  NIVOR_FIELD(r14), 0, 1, "0.1, 0.7"),
           Ranged(IDC_R23, "", "Fast residue pool (#2)  ->  Fast soil humus pool (#3)", NIVOR_FIELD(r23), 0, 1,
                  "0.1, 0.7"),
           Ranged(IDC_R34, "", "Fast soil humus pool (#3)  ->  Inter soil humus pool (#4)", NIVOR_FIELD(r34), 0, 1,
                  "0.1, 0.7"),
           Ranged(IDC_R45, "", "Inter soil humus pool (#4)  ->  Slow soil humus pool (#5)", NIVOR_FIELD(r45), 0, 1,
                  "0.1, 0.7"),
           Ranged(IDC_R43, "", "Fast residue pool (#2)  ->  Slow soil humus pool (#5)", NIVOR_FIELD(r43), 0, 1,
                  "0.1, 0.7"),
           Ranged(IDC_R53, "", "Slow residue pool (#1)  ->  Slow soil humus pool (#5)", NIVOR_FIELD(r53), 0, 1,
                  "0.1, 0.7")})
{
}

// Pools #1 and #2 each have two outgoing transfers, so the limit of the second is what the first
// leaves over. With 0.7 entered for r23, r43 may be at most 0.3. The values come from the page,
// not the record, so edits made together are judged together. Other fields keep the limit from
// their table entry.
float CMyPropertyPage61::MaxOf(std::size_t i) const
{
    switch (Fields()[i].id) {
    case IDC_R43: return RemainingFraction(Value(IDC_R23));
    case IDC_R53: return RemainingFraction(Value(IDC_R14));
    default: return CNutrientFieldPage::MaxOf(i);
    }
}

CNutrParamPcoeffi::CNutrParamPcoeffi(CMasterp& site)
    : CNutrientFieldPage(
          site, IDD, "P Parameters", "",
          {Ranged(2419, "P Coefficients", "Replenishment Rate Coefficient", NIVOR_FIELD(phosParams[0]), 0, 2, ""),
           Ranged(2420, "", "Detachibility Coefficient", NIVOR_FIELD(phosParams[1]), 0, 2, ""),
           Ranged(2421, "", "Filtration Coefficient", NIVOR_FIELD(phosParams[2]), 0, 2, ""),
           Ranged(IDC_EXTRACTION, "", "P Extraction Coefficient", NIVOR_FIELD(phosParams[3]), 0.1f, 2, ""),
           Ranged(2425, "", "Initial DRP in GW Reservoir (Kg/ha)", NIVOR_FIELD(phosParams[4]), 0, 25, ""),
           Ranged(2426, "", "Initial PP in GW Reservoir (Kg/ha)", NIVOR_FIELD(phosParams[5]), 0, 25, "")})
{
}
