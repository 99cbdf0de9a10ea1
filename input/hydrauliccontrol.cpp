/*
 * Translates hydraulic settings between the site record and the dialog's values, and sets the
 * fields that depend on the drain and water table choices. Yes/no choices are list indexes with
 * yes first, so 0 means yes here while the record stores 1.
 */
#include "input/hydrauliccontrol.h"

#include "shared/cmasterp.h"

namespace {

// Any field value other than 1 reads as no, and is stored back as 0.
int YesNoIndex(int field) { return field == 1 ? 0 : 1; }
int YesNoField(int index) { return index == 0 ? 1 : 0; }

constexpr int kConstantFluxIndex = 2;
constexpr int kUnitGradientIndex = 1;

} // namespace

HydraulicControl LoadHydraulicControl(const CMasterp& s)
{
    HydraulicControl v;
    v.crust = YesNoIndex(s.icrust);
    v.crustConductivity = s.crustk;
    v.drains = YesNoIndex(s.idrain);
    v.drainDepth = s.drdep;
    v.drainSpacing = s.drspac;
    v.drainRadius = s.drrad;
    v.waterTable = YesNoIndex(s.itbl);
    v.leakage = s.botflx;
    // Values other than 1 and 2 select index 2, which StoreHydraulicControl writes back as 3.
    v.bottom = s.irebot == 1 ? 0 : (s.irebot == 2 ? 1 : 2);
    v.fieldSaturation = s.aef;
    v.unitGradient = YesNoIndex(s.iugflw);
    v.mixing = s.b;
    v.threshold = s.twl;
    return v;
}

void StoreHydraulicControl(const HydraulicControl& v, CMasterp& s)
{
    s.icrust = YesNoField(v.crust);
    s.crustk = v.crustConductivity;
    s.idrain = YesNoField(v.drains);
    s.drdep = v.drainDepth;
    s.drspac = v.drainSpacing;
    s.drrad = v.drainRadius;
    s.itbl = YesNoField(v.waterTable);
    s.botflx = v.leakage;
    s.irebot = v.bottom + 1;
    s.aef = v.fieldSaturation;
    s.iugflw = YesNoField(v.unitGradient);
    s.b = v.mixing;
    s.twl = v.threshold;
}

HydraulicControlEnables ControlEnables(int crust, int drains, int waterTable)
{
    HydraulicControlEnables e;
    e.crustConductivity = crust == 0;
    e.drainEdits = drains == 0;
    e.headGate = drains == 0;
    e.leakage = waterTable == 0;
    return e;
}

void DrainsYes(ControlCascade& c, const CMasterp& site)
{
    c.drains = 0;
    // The tests look at the stored record, not at the texts in c; positive stored values leave the
    // texts alone.
    if (site.drspac <= 0)
        c.drainSpacing = "1000.0";
    if (site.drrad <= 0)
        c.drainRadius = "20.0";
    if (site.drdep <= 0)
        c.drainDepth = "10.0";
    c.waterTable = 0;
    // Drains bring the water table with them, so its dependent settings must follow too.
    WaterTableYes(c);
}

void WaterTableYes(ControlCascade& c)
{
    c.fieldSaturation = "1.0";
    c.bottom = kConstantFluxIndex;
}

// The reverse dependency: without a water table the drains go to no. Their dimensions are kept.
void WaterTableNo(ControlCascade& c)
{
    c.fieldSaturation = "0.9";
    c.bottom = kUnitGradientIndex;
    c.drains = 1;
}
