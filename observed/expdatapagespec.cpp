#include "observed/expdatapagespec.h"

#include "observed/expdataframe.h"

namespace observed {

namespace {

ExpDataSectionSpec Layer(int index)
{
    return {kLayerPart, index, kLayerTokens[std::size_t(index)].sectionTitle, {}};
}

ExpDataSectionSpec Daily(int index)
{
    return {kDailyPart, index, kDailyTokens[std::size_t(index)].sectionTitle, {}};
}

ExpDataPageSpec Page(const char* cls, int idd, const char* tab, int grid, int kind, const char* title,
                     std::vector<ExpDataSectionSpec> sections)
{
    ExpDataPageSpec p;
    p.className = cls;
    p.dialogId = idd;
    p.tabCaption = tab;
    p.gridId = grid;
    p.kind = kind;
    p.title = title;
    p.sections = std::move(sections);
    return p;
}

std::vector<ExpDataPageSpec> BuildSpecs()
{
    return {
        Page("CExpData_SoilWatCon", 268, "Soil Water", 1639, 1, "Soil Water Content Data", {Layer(0)}),
        Page("CExpData_SoilResidue", 316, "  Organic Carbon Pools  ", 1824, 1, "Soil Residue Data",
             {Layer(1), Layer(2), Layer(3), Layer(4), Layer(5)}),
        Page("CExpData_NO3", 270, "  Soil NO3-N  ", 1640, 1, "NO3 Data", {Layer(6)}),
        Page("CExpData_NH4", 272, "  Soil NH4-N  ", 1641, 1, "NH4 Data", {Layer(7)}),
        Page("CExpData_SoilPest", 274, "  Pesticides  ", 1642, 1, "Pesticide Data",
             {Layer(8), Layer(9), Layer(10), Layer(11), Layer(12), Layer(13), Layer(14), Layer(15), Layer(16)}),
        Page("CExpData_SoilTemp", 276, "  Soil Temp  ", 1643, 1, "Soil Temp Data", {Layer(17)}),
        Page("CExpData_SoilOM", 278, "Soil Organic C ", 1644, 1, "Organic Carbon Data", {Layer(18)}),
        Page("CExpData_SoilPressure", 314, "  Soil Pressure Head  ", 1796, 1, "Pressure Head Data", {Layer(19)}),
        Page("CExpData_Yield", 280, "  Yield  ", 1645, 0, "Plant Yield Data", {Daily(0)}),
        Page("CExpData_Biomass", 282, "  AG Biomass  ", 1655, 0, "Plant Biomass Data", {Daily(1)}),
        Page("CExpData_BelowGndBiom", 404, " BG Biomass ", 2404, 0, "Plant Below Ground Biomass Data", {Daily(11)}),
        Page("CExpData_PlantNUp", 284, "  AGND N  ", 1646, 0, "Plant N Uptake Data", {Daily(2)}),
        Page("CExpData_BGNDNUp", 285, "  BGND_N  ", 1646, 0, "BGND N Uptake Data", {Daily(12)}),
        Page("CExpData_GrainNUp", 286, "  Grain N  ", 1647, 0, "Grain N-Uptake Data", {Daily(3)}),
        Page("CExpData_TileFlow", 288, "  Tile Flow  ", 1648, 0, "Tile Flow Data", {Daily(4)}),
        Page("CExpData_WatTable", 290, "  Water Table  ", 1649, 0, "Water Table Data", {Daily(5)}),
        Page("CExpData_Runoff", 292, "  Runoff  ", 1656, 0, "Runoff Data", {Daily(6)}),
        Page("CExpData_PltHeight", 294, "  Plant Height  ", 1650, 0, "Plant Height Data", {Daily(7)}),
        Page("CExpData_ET", 296, "  ET  ", 1651, 0, "ET Data", {Daily(8)}),
        Page("CExpData_LAI", 298, "  LAI  ", 1652, 0, "LAI Data", {Daily(9)}),
        Page("CExpData_SoilN2O", 319, "  Soil N2O ", 1834, 1, "N2O Data", {Layer(20)}),
        Page("CExpData_SoilNxO", 320, "  Soil NxO", 1835, 1, "NxO Data", {Layer(21)}),
        Page("CExpData_SoilCH4", 321, "  Soil CH4  ", 1836, 1, "CH4 Data", {Layer(22)}),
        Page("CExpData_Phenology", 347, "Phenology", 1978, 0, "Phenology Data", {Daily(10)}),
        Page("CExpData_SoilON", 378, "Soil Organic N ", 1644, 1, "Organic Nitrogen Data", {Layer(23)}),
    };
}

} // namespace

const std::vector<ExpDataPageSpec>& MeasurementPageSpecs()
{
    static const std::vector<ExpDataPageSpec> kSpecs = BuildSpecs();
    return kSpecs;
}

const ExpDataPageSpec* FindPageSpec(const std::string& className)
{
    for (const ExpDataPageSpec& p : MeasurementPageSpecs())
        if (className == p.className)
            return &p;
    return nullptr;
}

} // namespace observed
