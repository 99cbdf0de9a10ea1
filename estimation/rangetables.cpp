/*
 * Builds the range tables of five calibration pages from one scenario. Each function lists the Fit
 * flags, then ties every range to its settings fields, its current value, a rule for default
 * bounds and its control ids. An entry names its Fit flag by position in fits, so the two lists
 * have to be filled in matching order. Most value and rule functions hold a reference to the
 * scenario and read it when called, so it must outlive the table; NutrientTable copies its values
 * instead.
 */
#include "estimation/rangetables.h"

#include "estimation/pestparametertables.h"
#include "shared/cmasterp.h"
#include "shared/pestsettings.h"

#include <algorithm>
#include <cstdio>

// The return type is spelled out because a lambda would otherwise return a copy, and Load and
// Store could not write through it. Capturing by value keeps a layer index used in the expression
// alive after the loop that supplied it.
#define FIELD(expr) [=](CPestSettings& s) -> double& { return s.expr; }
// The same accessor for a one-byte Fit flag.
#define FLAG(expr) [=](CPestSettings& s) -> uint8_t& { return s.expr; }

namespace {

// Layers are numbered from 1 in the text: bulk density in the first layer gives "Error with bulk
// density layer #1 Ranges." followed by the shared tail. The buffer limits the first part to 199
// characters.
std::string LayerMessage(const char* what, int layer, const char* rangesWord = "Ranges")
{
    char text[200];
    std::snprintf(text, sizeof text, "Error with %s layer #%d %s.", what, layer, rangesWord);
    return text + std::string(kRangeMessageTail);
}

// A per-layer range over the ten soil layers; layers beyond the scenario's
// horizons keep their range when defaults are generated.
void AddLayers(RangeTable& t, std::function<double&(CPestSettings&)> (*lower)(int),
    std::function<double&(CPestSettings&)> (*upper)(int), std::function<double(int)> value, int fit,
    const int* minIds, const int* initialIds, const int* maxIds, std::function<SearchRange()> generated,
    int horizons, const std::string& what, const char* rangesWord, bool onlyWithValue, bool tested)
{
    // Ten entries are added in layer order whatever the horizon count, so layer i sits at the
    // block's start plus i. WaterCapacityTable relies on this when it fills in its rules
    // afterwards.
    for (int i = 0; i < 10; ++i) {
        RangeEntry e;
        e.lower = lower(i);
        e.upper = upper(i);
        e.value = [value, i] { return value(i); };
        e.fit = fit;
        e.onlyWithValue = onlyWithValue;
        // One Fit flag serves all ten layers. A value missing in a deeper layer zeroes just that
        // layer's range, while a first layer without a value also drops the flag.
        e.dropsFit = onlyWithValue && i == 0;
        e.tested = tested;
        e.message = LayerMessage(what.c_str(), i + 1, rangesWord);
        // The rule takes no layer index and ignores the current range, so each horizon gets the
        // same bounds. With horizons at 0 the rule is not used at all, which is why a caller may
        // then pass nullptr.
        if (i < horizons)
            e.generate = [generated](SearchRange) { return generated(); };
        e.minId = minIds[i];
        // An id of 0 tells ShowValues that there is no initial-value control to fill.
        e.initialId = initialIds ? initialIds[i] : 0;
        e.maxId = maxIds[i];
        t.entries.push_back(std::move(e));
    }
}

// The plus sign turns the captureless lambda into the plain function pointer that AddLayers takes.
// Calling that with a layer index yields the accessor for that element of the settings array.
#define LAYER_FIELD(name) +[](int i) -> std::function<double&(CPestSettings&)> { return FIELD(name[i]); }

// Defers the work: values and horizon count are read when defaults are generated, not when the
// table is built. The scenario is held by reference, the value function by copy.
std::function<SearchRange()> LayerRule(const CMasterp& m, std::function<float(int)> value, LayerQuantity kind)
{
    return [&m, value, kind] {
        float values[10];
        // At least one value is needed, since GenerateLayerRange starts from values[0]; with no
        // horizons the first layer's value stands in. The count must not exceed the ten slots of
        // the array.
        const int n = std::max(m.HorizonCount(), 1);
        for (int i = 0; i < n; ++i)
            values[i] = value(i);
        return GenerateLayerRange(values, n, kind);
    };
}

} // namespace

RangeTable SoilPropertiesTable(const CMasterp& m)
{
    // Each list runs in layer order, from the first layer to the tenth. The ids are not
    // consecutive, so they are written out instead of computed; a swapped pair would show one
    // layer's bound in another layer's edit.
    static const int bdMin[] = {1679, 1059, 1062, 1063, 1064, 1065, 1066, 1067, 1680, 1060};
    static const int bdIni[] = {1068, 1069, 1072, 1073, 1074, 1075, 1076, 1077, 1071, 1070};
    static const int bdMax[] = {1078, 1079, 1082, 1083, 1084, 1085, 1086, 1087, 1081, 1080};
    static const int ksMin[] = {1208, 1209, 1212, 1213, 1214, 1215, 1216, 1217, 1211, 1210};
    static const int ksIni[] = {1218, 1219, 1222, 1223, 1224, 1225, 1226, 1227, 1221, 1220};
    static const int ksMax[] = {1228, 1229, 1232, 1233, 1234, 1235, 1236, 1237, 1231, 1230};
    static const int bpMin[] = {1148, 1149, 1152, 1153, 1154, 1155, 1156, 1157, 1151, 1150};
    static const int bpIni[] = {1158, 1159, 1162, 1163, 1164, 1165, 1166, 1167, 1161, 1160};
    static const int bpMax[] = {1168, 1169, 1172, 1173, 1174, 1175, 1176, 1177, 1171, 1170};
    static const int psMin[] = {1238, 1239, 1242, 1243, 1244, 1245, 1246, 1247, 1241, 1240};
    static const int psIni[] = {1248, 1249, 1252, 1253, 1254, 1255, 1256, 1257, 1251, 1250};
    static const int psMax[] = {1258, 1259, 1262, 1263, 1264, 1265, 1266, 1267, 1261, 1260};
    RangeTable t;
    // The kFit constants passed to AddLayers below are positions in this list, so its order and
    // those constants have to change together.
    t.fits = {{FLAG(FitBulkDensity), 1695}, {FLAG(FitBubblingPressure), 1698},
        {FLAG(FitPoreSizeIndex), 1696}, {FLAG(FitKsat), 1697}};
    // Fixed when the table is built and decides which layers get a default rule, whereas LayerRule
    // asks for the count again on each call. A changed horizon count therefore calls for a new
    // table.
    const int n = m.HorizonCount();
    auto bd = [&m](int i) { return m.soilpp[i][2]; };
    auto bp = [&m](int i) { return m.soilhp[i][0]; };
    auto ps = [&m](int i) { return m.soilhp[i][1]; };
    auto ks = [&m](int i) { return m.soilhp[i][3]; };
    // The two flags at the end are onlyWithValue and tested: layers without a bulk density lose
    // their range on loading, and fitted ranges are checked.
    AddLayers(t, LAYER_FIELD(BulkDensityLower), LAYER_FIELD(BulkDensityUpper), bd, kFitBulkDensity, bdMin, bdIni,
        bdMax, LayerRule(m, bd, LayerQuantity::BulkDensity), n, "bulk density", "Ranges", true, true);
    // Here both flags are false: loading keeps the stored range whatever the value is, and the
    // check passes these entries by. The pore size index below is treated alike.
    AddLayers(t, LAYER_FIELD(BubblingPressureLower), LAYER_FIELD(BubblingPressureUpper), bp, kFitBubblingPressure,
        bpMin, bpIni, bpMax, LayerRule(m, bp, LayerQuantity::Other), n, "bubbling pressure", "Ranges", false, false);
    AddLayers(t, LAYER_FIELD(PoreSizeIndexLower), LAYER_FIELD(PoreSizeIndexUpper), ps, kFitPoreSizeIndex, psMin,
        psIni, psMax, LayerRule(m, ps, LayerQuantity::Other), n, "pore size index", "Ranges", false, false);
    // Entries follow the order of the fits: bulk density at 0 to 9, bubbling pressure at 10 to 19,
    // pore size index at 20 to 29 and Ksat at 30 to 39.
    AddLayers(t, LAYER_FIELD(KsatLower), LAYER_FIELD(KsatUpper), ks, kFitKsat, ksMin, ksIni, ksMax,
        LayerRule(m, ks, LayerQuantity::Other), n, "Ksat", "Ranges", true, true);
    return t;
}

RangeTable WaterCapacityTable(const CMasterp& m)
{
    int w3Min[10], w3Ini[10], w3Max[10], w15Min[10], w15Ini[10], w15Max[10];
    for (int i = 0; i < 10; ++i) {
        // These ids do run consecutively, in blocks of ten per column. The 1/3-bar edits cover
        // 1846 to 1875 with their Fit box at 1876, and the 15-bar edits 1877 to 1906 with theirs
        // at 1907.
        w3Min[i] = 1846 + i;
        w3Ini[i] = 1856 + i;
        w3Max[i] = 1866 + i;
        w15Min[i] = 1877 + i;
        w15Ini[i] = 1887 + i;
        w15Max[i] = 1897 + i;
    }
    RangeTable t;
    t.fits = {{FLAG(FitWC3Bar), 1876}, {FLAG(FitWC15Bar), 1907}};
    const int n = m.HorizonCount();
    // Single precision, as the engine holds the water contents: +-15 %, and a
    // 1/3-bar minimum kept 1 % above the 15-bar maximum.
    auto w15Max1 = [&m](int i) { return 1.15f * m.soilhp[i][8]; };
    // No rule and a horizon count of 0 are passed because the bounds differ per layer here, which
    // the shared rule of AddLayers cannot express. The loop below sets them layer by layer.
    AddLayers(t, LAYER_FIELD(WC3BarLower), LAYER_FIELD(WC3BarUpper), [&m](int i) { return m.soilhp[i][6]; },
        kFitWC3Bar, w3Min, w3Ini, w3Max, nullptr, 0, "1/3 bar", "Ranges", true, true);
    AddLayers(t, LAYER_FIELD(WC15BarLower), LAYER_FIELD(WC15BarUpper), [&m](int i) { return m.soilhp[i][8]; },
        kFitWC15Bar, w15Min, w15Ini, w15Max, nullptr, 0, "15 bar", "Ranges", true, true);
    for (int i = 0; i < n; ++i) {
        // With 0.30 at 1/3 bar and 0.10 at 15 bar, the 15-bar maximum is 0.115, so the range is
        // 0.255 to 0.345. With 0.25 at 15 bar that maximum is 0.2875, above 0.255, and the minimum
        // moves up to about 0.290.
        t.entries[size_t(i)].generate = [&m, i, w15Max1](SearchRange) {
            const float w13 = m.soilhp[i][6];
            float lo = 0.85f * w13;
            if (w15Max1(i) > lo)
                lo = 1.01f * w15Max1(i);
            return SearchRange{lo, double(1.15f * w13)};
        };
        // The 15-bar block starts at entry 10. Its range depends on its own value alone: 0.10
        // gives 0.085 to 0.115.
        t.entries[size_t(10 + i)].generate = [&m, i, w15Max1](SearchRange) {
            return SearchRange{double(0.85f * m.soilhp[i][8]), double(w15Max1(i))};
        };
    }
    return t;
}

// Divides twice mcpor[0][0] by the area of a circle of radius mcpor[0][1], so doubling the radius
// quarters the result. For 0.001 and a radius of 0.1 that is 0.002 / 0.0314, about 0.064. A result
// of 0 makes Load zero the matching range and drop its Fit flag.
double MacroporeCount(const CMasterp& m)
{
    const float r = m.mcpor[0][1];
    // No radius, no pores to count: 0, not the infinity of a division by zero.
    if (!(r > 0))
        return 0;
    return double(2.0f * m.mcpor[0][0]) / (3.14159 * r * r);
}

RangeTable WaterMovementTable(const CMasterp& m)
{
    struct Row {
        std::function<double&(CPestSettings&)> lower, upper;
        std::function<uint8_t&(CPestSettings&)> fit;
        std::function<double()> value;
        double defMin, defMax;
        const char* message;
        int minId, initialId, maxId, fitId;
    };
    // Row order fixes both the entry index and the Fit index. The value functions refer to the
    // scenario, so the rows are built anew on each call rather than kept static.
    const Row rows[] = {
        {FIELD(eliLower), FIELD(eliUpper), FLAG(Fit_eli), [&m] { return double(m.effwr); }, 0.01, 2.0,
            "Error in lateral infiltration ranges.", 1071, 1710, 1814, 1681},
        {FIELD(exprLower), FIELD(exprUpper), FLAG(Fit_expr), [&m] { return double(m.xpresf); }, 0.01, 0.3,
            "Error in Express Fraction ranges.", 1072, 1711, 1815, 1682},
        {FIELD(macdenLower), FIELD(macdenUpper), FLAG(Fit_macden),
            [&m] { return RoundToSevenDigits(MacroporeCount(m)); }, 0.001, 1.0,
            "Error in Average Number of** Macropores ranges.", 1073, 1712, 1816, 1683},
        {FIELD(macradLower), FIELD(macradUpper), FLAG(Fit_macrad),
            [&m] { return RoundToSevenDigits(m.mcpor[0][1]); }, 0.01, 10.0,
            "Error in Average Macropore Radius ranges.", 1074, 1713, 1817, 1684},
        {FIELD(chcLower), FIELD(chcUpper), FLAG(Fit_chc), [&m] { return RoundToSevenDigits(m.crustk); }, 0.01, 20.0,
            "Error in Crust Hydraulic Conductivity ranges.", 1075, 1714, 1818, 1685},
        {FIELD(lhgLower), FIELD(lhgUpper), FLAG(Fit_lhg), [&m] { return RoundToSevenDigits(m.hydgrad); }, 0.0001,
            0.01, "Error in Lateral Hydraulic Gradient ranges.", 1076, 1715, 1819, 1686},
    };
    RangeTable t;
    int k = 0;
    for (const Row& r : rows) {
        // One flag and one entry are pushed per row, so k stays equal to the flag's position in
        // fits.
        t.fits.push_back({r.fit, r.fitId});
        RangeEntry e;
        e.lower = r.lower;
        e.upper = r.upper;
        e.value = r.value;
        e.fit = k++;
        // Each of these flags belongs to a single range, so it can go as soon as the value is
        // missing.
        e.dropsFit = true;
        e.message = r.message + std::string(kRangeMessageTail);
        const SearchRange def{r.defMin, r.defMax};
        // A copy for the rule to capture, because the rows end with this function while the rule
        // lives on in the table.
        auto value = r.value;
        // Lateral infiltration starts from 0.01 to 2.0; a value of 3 makes it 0.01 to 3.
        // Generation does not ask whether a value is present, so a value of 0 lowers the minimum
        // to 0.
        e.generate = [def, value](SearchRange) { return WidenToValue(def, value()); };
        e.minId = r.minId;
        e.initialId = r.initialId;
        e.maxId = r.maxId;
        t.entries.push_back(std::move(e));
    }
    // Comes after the six rows and so takes position 6, which kFitLateralKsat has to name. The ten
    // layer entries likewise start at index 6.
    t.fits.push_back({FLAG(FitLateralKsat), 1812});
    // The first id stands apart from the run that follows. Ids are unique within one table only:
    // 1071 is a minimum here and an initial value in SoilPropertiesTable.
    static const int latMin[] = {1823, 1062, 1063, 1064, 1065, 1066, 1067, 1068, 1069, 1070};
    int latIni[10], latMax[10];
    for (int i = 0; i < 10; ++i) {
        latIni[i] = 1700 + i;
        latMax[i] = 1802 + i;
    }
    // Shown, widened and written from the same value as the control file (Ksat where none is stored).
    auto lat = [&m](int i) { return LateralKsat(m, i); };
    // The same value function feeds both the display and the default rule, so the range is built
    // around what the page shows. Layer 1 without a value drops the shared Fit flag.
    AddLayers(t, LAYER_FIELD(LateralKsatLower), LAYER_FIELD(LateralKsatUpper), lat, kFitLateralKsat, latMin, latIni,
        latMax, LayerRule(m, lat, LayerQuantity::Other), m.HorizonCount(), "Lateral Ksat", "ranges", true, true);
    return t;
}

RangeTable PesticideTable(const CMasterp& m)
{
    // Pointers to whole three-element members let one row describe a parameter for all three
    // pesticides, with the slot picked later. The default bounds are used only where halfLife is
    // false, hence the zeros in the half-life rows.
    struct Param {
        double (CPestSettings::*lower)[3];
        double (CPestSettings::*upper)[3];
        const float (CMasterp::*value)[3];
        bool halfLife;
        double defMin, defMax;
        int ids[3][3]; // per slot: minimum, current value, maximum
    };
    static const Param params[] = {
        {&CPestSettings::ssbhLower, &CPestSettings::ssbhUpper, &CMasterp::halfssa, true, 0, 0,
            {{1748, 1749, 1750}, {1745, 1746, 1747}, {1751, 1752, 1753}}},
        {&CPestSettings::splhLower, &CPestSettings::splhUpper, &CMasterp::halfssb, true, 0, 0,
            {{1697, 1698, 1699}, {1700, 1701, 1702}, {1703, 1704, 1705}}},
        {&CPestSettings::ssahLower, &CPestSettings::ssahUpper, &CMasterp::halfsb, true, 0, 0,
            {{1719, 1720, 1721}, {1727, 1728, 1729}, {1735, 1736, 1737}}},
        {&CPestSettings::aeroLower, &CPestSettings::aeroUpper, &CMasterp::halfsa, true, 0, 0,
            {{1754, 1755, 1756}, {1760, 1761, 1762}, {1766, 1767, 1768}}},
        {&CPestSettings::anaeroLower, &CPestSettings::anaeroUpper, &CMasterp::halfsn, true, 0, 0,
            {{1757, 1758, 1759}, {1763, 1764, 1765}, {1769, 1770, 1771}}},
        {&CPestSettings::dpfpLower, &CPestSettings::dpfpUpper, &CMasterp::dyield4, false, 0.001, 100,
            {{1722, 1723, 1724}, {1730, 1731, 1732}, {1738, 1739, 1740}}},
        {&CPestSettings::kocLower, &CPestSettings::kocUpper, &CMasterp::xkoc, false, 0.01, 10000,
            {{1743, 1744, 1725}, {1062, 1063, 1733}, {1064, 1065, 1741}}},
    };
    static const int fitIds[3] = {1726, 1734, 1742};
    RangeTable t;
    // One flag per pesticide covers its seven ranges, so the slot number serves as the Fit index.
    for (int slot = 0; slot < 3; ++slot)
        t.fits.push_back({[slot](CPestSettings& s) -> uint8_t& { return s.CalibratePesticide[slot]; }, fitIds[slot]});
    // Entries are grouped by pesticide, seven to a slot in the order of params: the last parameter
    // of the second pesticide is entry 1 * 7 + 6 = 13.
    for (int slot = 0; slot < 3; ++slot) {
        char text[160];
        std::snprintf(text, sizeof text, "Error with Pesticide #%d Ranges.", slot + 1);
        for (const Param& p : params) {
            RangeEntry e;
            e.lower = [slot, lower = p.lower](CPestSettings& s) -> double& { return (s.*lower)[slot]; };
            e.upper = [slot, upper = p.upper](CPestSettings& s) -> double& { return (s.*upper)[slot]; };
            e.value = [&m, slot, value = p.value] { return double((m.*value)[slot]); };
            e.fit = slot;
            // The seven ranges of a slot share one message text, and the group keeps the user from
            // being asked the same thing again. As dropsFit stays false, a missing value zeroes
            // its own range but leaves the shared flag on.
            e.messageGroup = slot;
            e.message = text + std::string(kRangeMessageTail);
            // Copied out because the entry is moved into the table below, and the rule needs a
            // value function of its own.
            auto value = e.value;
            if (p.halfLife)
                e.generate = [value](SearchRange) {
                    // Bounds are 0.01 to 200 unless the value calls for more room: 150 raises the
                    // maximum to 225, and 0.005 lowers the minimum to 0.005.
                    const double v = value();
                    return SearchRange{std::min(0.01, v), std::max(200.0, 1.5 * v)};
                };
            else
                e.generate = [value, def = SearchRange{p.defMin, p.defMax}](SearchRange) {
                    // The last parameter, for instance, starts from 0.01 to 10000, and a value of
                    // 20000 raises the maximum to 20000.
                    return WidenToValue(def, value());
                };
            e.minId = p.ids[slot][0];
            e.initialId = p.ids[slot][1];
            e.maxId = p.ids[slot][2];
            t.entries.push_back(std::move(e));
        }
    }
    return t;
}

RangeTable NutrientTable(const CMasterp& m)
{
    // Names the way a row gets its default bounds; the switch in the generate rule below turns
    // each name into a range.
    enum Rule { FromRow5, FromRow4, Unit, Fixed, Volatilisation, Tenfold, N2O, Efficiency };
    struct Row {
        std::function<double&(CPestSettings&)> lower, upper;
        std::function<uint8_t&(CPestSettings&)> fit;
        float value;
        Rule rule;
        const char* label;
        int minId, initialId, maxId, fitId;
    };
    // The values are copied out of the scenario here, so the finished table does not follow later
    // changes to it and has to be built again to see them.
    const Row rows[] = {
        {FIELD(sToiLower), FIELD(sToiUpper), FLAG(Fit_sToi), m.r14, FromRow5,
            "Slow Residue to Intermediate Soil Humus: ", 1755, 1697, 1746, 1751},
        {FIELD(fTofLower), FIELD(fTofUpper), FLAG(Fit_fTof), m.r23, FromRow4, "Fast Residue to Fast Soil Humus: ",
            1756, 1698, 1747, 1752},
        {FIELD(fToiLower), FIELD(fToiUpper), FLAG(Fit_fToi), m.r34, Unit, "Fast Soil To Intermediate Soil Humus: ",
            1757, 1699, 1748, 1753},
        {FIELD(iTosLower), FIELD(iTosUpper), FLAG(Fit_iTos), m.r45, Unit, "Intermediate Soil to Slow Soil Humus: ",
            1758, 1700, 1749, 1754},
        {FIELD(iTofLower), FIELD(iTofUpper), FLAG(Fit_iTof), m.r43, Fixed, "Fast Residue to Slow Soil Humus: ", 1771,
            1705, 1772, 1775},
        {FIELD(sTofLower), FIELD(sTofUpper), FLAG(Fit_sTof), m.r53, Fixed, "Slow Residue to Slow Soil Humus: ", 1773,
            1706, 1774, 1776},
        {FIELD(nh3volLower), FIELD(nh3volUpper), FLAG(Fit_nh3vol), m.adcay, Volatilisation,
            "NH3 Volatilization Constant: ", 1759, 1701, 1760, 1767},
        {FIELD(nitriLower), FIELD(nitriUpper), FLAG(Fit_nitri), m.anit, Tenfold, "Nitrification: ", 1761, 1702, 1762,
            1768},
        {FIELD(nitfrn2oLower), FIELD(nitfrn2oUpper), FLAG(Fit_nitfrn2o), m.nitfrn2o, N2O,
            "Nitrification N20 Fraction: ", 1798, 1714, 1799, 1800},
        {FIELD(denitLower), FIELD(denitUpper), FLAG(Fit_denit), m.adenit, Tenfold, "Denitrification: ", 1763, 1703,
            1764, 1769},
        {FIELD(hureaLower), FIELD(hureaUpper), FLAG(Fit_hurea), m.aurea, Tenfold, "Hydrolysis of Urea: ", 1765, 1704,
            1766, 1770},
        {FIELD(methaneLower), FIELD(methaneUpper), FLAG(Fit_methane), m.methane, Tenfold, "Methane Production: ",
            1801, 1715, 1802, 1803},
        {FIELD(srpLower), FIELD(srpUpper), FLAG(Fit_srp), m.adcayv[0], Tenfold, "Slow Residue Pool: ", 1777, 1707,
            1778, 1785},
        {FIELD(frpLower), FIELD(frpUpper), FLAG(Fit_frp), m.adcayv[1], Tenfold, "Fast Residue Pool: ", 1779, 1708,
            1780, 1786},
        {FIELD(fshLower), FIELD(fshUpper), FLAG(Fit_fsh), m.adcayv[2], Tenfold, "Fast Soil Humus Pool: ", 1781, 1709,
            1782, 1787},
        {FIELD(ishLower), FIELD(ishUpper), FLAG(Fit_ish), m.adcayv[3], Tenfold, "Intermediate Soil Humus Pool: ",
            1783, 1710, 1784, 1788},
        {FIELD(sshLower), FIELD(sshUpper), FLAG(Fit_ssh), m.adcayv[4], Tenfold, "Slow Soil Humus Pool: ", 1789, 1711,
            1790, 1791},
        {FIELD(efden1Lower), FIELD(efden1Upper), FLAG(Fit_efden1), m.effden, Efficiency,
            "Denitrification (N2,N2O): ", 1792, 1712, 1793, 1796},
        {FIELD(efden2Lower), FIELD(efden2Upper), FLAG(Fit_efden2), m.denc, Efficiency,
            "Denitrification (Anerobic): ", 1794, 1713, 1795, 1797},
    };
    RangeTable t;
    int k = 0;
    for (const Row& r : rows) {
        t.fits.push_back({r.fit, r.fitId});
        RangeEntry e;
        e.lower = r.lower;
        e.upper = r.upper;
        // Rounding removes the tail a float gains when widened: 0.1 in single precision becomes
        // 0.10000000149 as a double and is read back as 0.1. Otherwise a bound of exactly 0.1
        // would count as below the value.
        const double v = RoundToSevenDigits(r.value);
        e.value = [v] { return v; };
        // Flag and entry share a position, from 0 for the first row to 18 for the last.
        e.fit = k++;
        e.dropsFit = true;
        e.message = r.label;
        // The label is only the start of the message. Check adds the reason and the tail, as in
        // "Nitrification: Min value is greater than the max range value."
        e.explainFailure = true;
        const Rule rule = r.rule;
        // Taken when the table is built, like v, so the rule needs no reference to the scenario.
        const double row4 = m.r43;
        const double row5 = m.r53;
        e.generate = [rule, v, row4, row5](SearchRange) {
            // With r53 at 0.1, FromRow5 gives 0.01 to 0.89, and a value of 0.9 stretches that to
            // 0.9. Tenfold turns 0.02 into 0.002 to 0.2. Fixed gives a range of zero width, which
            // still passes the check because it holds its value.
            switch (rule) {
            case FromRow5: return WidenToValue({0.01, 0.99 - row5}, v);
            case FromRow4: return WidenToValue({0.01, 0.99 - row4}, v);
            case Unit: return WidenToValue({0.01, 0.99}, v);
            case Fixed: return SearchRange{v, v};
            case Volatilisation: return WidenToValue({1000, 4000}, v);
            case Tenfold: return SearchRange{v / 10, v * 10};
            case N2O: return WidenToValue({0.0001, 0.99}, v);
            case Efficiency: return WidenToValue({0.001, 0.99}, v);
            }
            // Each named rule returns above, so this covers only a value outside the enumeration.
            return SearchRange{};
        };
        e.minId = r.minId;
        e.initialId = r.initialId;
        e.maxId = r.maxId;
        t.entries.push_back(std::move(e));
    }
    return t;
}
