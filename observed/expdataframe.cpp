#include "observed/expdataframe.h"

namespace observed {

const std::array<LayerToken, kLayerTokenCount> kLayerTokens{{
    {"SWC", "MOISTURE CONTENT                         ", 1, "Soil Wat. Content"},
    {"SRP", "SLOW RESIDUE POOL SECTION", 3, "Slow Res. Pool"},
    {"FRP", "FAST RESIDUE POOL SECTION", 4, "Fast Res. Pool"},
    {"FHP", "FAST HUMUS POOL SECTION", 5, "Fast Humus Pool"},
    {"IHP", "INTERMEDIATE HUMUS POOL SECTION", 6, "Int. Humus Pool"},
    {"SHP", "SLOW HUMUS POOL SECTION", 7, "Slow Humus"},
    {"NO3", "SOIL NO3-N ", 8, "NO3-N Conc."},
    {"NH4", "SOIL NH4-N ", 10, "NH4-N Conc."},
    {"P1S", "SOIL P1S (PESTICIDE #1 ABSORBED)                       ", 25, "Pest 1 Absrb"},
    {"P1W", "SOIL P1W (PESTICIDE #1 IN THE SOIL SOLUTION)           ", 28, "Pest 1 In Soln"},
    {"P1T", "SOIL P1T (TOTAL PESTICIDE #1 IN THE SOIL)        ", 31, "Pest 1 Ttl. Mass"},
    {"P2S", "SOIL P2S (PESTICIDE #2 ABSORBED)  ", 26, "Pest 2 Absrb"},
    {"P2W", "SOIL P2W (PESTICIDE #2 IN THE SOIL SOLUTION)    ", 29, "Pest 2 In Soln"},
    {"P2T", " SOIL P2T (TOTAL PESTICIDE #2 IN THE SOIL)                ", 32, "Pest 2 Ttl. Mass"},
    {"P3S", "SOIL P3S (PESTICIDE #3 ABSORBED)          ", 27, "Pest 3 Absrb"},
    {"P3W", "SOIL P3W (PESTICIDE #3 IN THE SOIL SOLUTION)  ", 30, "Pest 3 In Soln"},
    {"P3T", "SOIL P3T (TOTAL PESTICIDE #3 IN THE SOIL)", 33, "Pest 3 Ttl. Mass"},
    {"SoilT", "SOIL TEMPERATURE (oC)                              ", 2, "Soil Temp."},
    {"SOC", "TOTAL SOIL ORGANIC CARBON", 51, "Soil Org. C"},
    {"SP", "SOIL PRESSURE HEAD (cm)                             ", 42, "Soil Press. Head"},
    {"N2O", "SOIL N2O", 54, "N2O Prod."},
    {"NxO", "SOIL NxO", 55, "NxO Prod."},
    {"CH4", "TOTAL SOIL CH4", 56, " CH4 Prod."},
    {"TON", "TOTAL SOIL ORGANIC NITROGEN", 58, "Soil Org. N"},
}};

const std::array<DailyToken, kDailyTokenCount> kDailyTokens{{
    {"YIELD", "CROP YIELD     (LIMIT"},
    {"BIOMASS", "AGND BIOMA "},
    {"AGND-N", "AGND BIO_N "},
    {"GRAIN-N", "GRAIN N UPTAKE "},
    {"TILE-FLOW", "TILE FLOW                                                        "},
    {"WATER-T", "WATER TABLE (cm)     (LIMIT"},
    {"RUNOFF", "DAILY RUNOFF  (cm)"},
    {"HEIGHT", "PLANT HGHT "},
    {"ET", "ET ESTIMATION "},
    {"LAI", "LEAF AREAI "},
    {"PHENO", "PLANT PHENOLOGY"},
    {"BGB", "BGND BIOMA "},
    {"BG-N", "BGND BIO_N "},
}};

std::string RuleLine(int n)
{
    return std::string(n > 0 ? std::size_t(n) : 0, '=');
}

std::string FramedLine(const std::string& text, int n)
{
    std::string line = text;
    if (int(line.size()) < n - 1)
        line.append(std::size_t(n - 1) - line.size(), ' ');
    return line + "=";
}

std::vector<std::string> DepthsBlockLines(const std::vector<std::string>& depths)
{
    std::string line;
    for (const std::string& d : depths)
        line += d + " ";
    return {RuleLine(87), FramedLine("=   Horizon.out Depths(cm)", 87), RuleLine(87), line};
}

std::vector<std::string> BannerLines(const std::string& scenarioDir)
{
    static const char* const kText[] = {
        "= DO NOT EDIT OR ADD COMMENTS. IT MAY PREVENT THE FILE FROM FUNCTIONING.",
        "=   DATA INPUT TO CREATE COMP2EXP.OUT FILE FOR MODEL COMPARISON",
        "= MEASURED SOIL PROPERTIES BY SOIL LAYER (LIMIT TO 1200 DATA POINTS PER VARIABLE)",
        "= DAY",
        "= DEPTH (cm)",
        "= SWC, SOIL WATER CONTENT (cm3/cm3 or g/g)",
        "= SRP, SLOW RESIDUE POOL (ug C/g soil)",
        "= FRP, FAST RESIDUE POOL (ug C/g soil)",
        "= FHP, FAST HUMUS POOL (ug C/g soil)",
        "= IHP, INTERMEDIATE HUMUS POOL(ug C/g soil)",
        "= SHP, SLOW HUMUS POOL (ug C/g soil)",
        "= NO3, NO3-N CONC. (ug/g soil)",
        "= NH4, NH4-N CONC. (ug/g soil)",
        "= P1S, PEST#1 CONC. ABSORB. (ug/g soil)",
        "= P1W, PEST#1 CONC. IN SOL. (mg/ml water)",
        "= P1T, PEST#1 TOTAL MASS (ug/g soil)",
        "= P2S, PEST#2 CONC. ABSORB. (ug/g soil)",
        "= P2W, PEST#2 CONC. IN SOL. (ug/ml water)",
        "= P2T, PEST#2 TOTAL MASS (ug/g soil)",
        "= P3S, PEST#3 CONC. ABSORB (ug/g soil)",
        "= P3W, PEST#3 CONC. IN SOL. (mg/ml water)",
        "= P3T, PEST#3 TOTAL MASS (ug/g soil)",
        "= SOILT, SOIL TEMPERATURE (oC)",
        "= SOC, TOTAL SOIL ORGANIC CARBON PER LAYER [Expressed as a fraction] (g-C/g soil)",
        "= SP,  SOIL PRESSURE HEAD (cm)",
        "= N2O, N2O PRODUCTION (kg N/ha)",
        "= NxO, NxO PRODUCTION (kg N/ha)",
        "= CH4, CH4 PRODUCTION (kg N/ha)",
        "= SON, TOTAL SOIL ORGANIC NITROGEN PER LAYER [Expressed as a fraction] (g-N/g soil)",
        "= The following flags apply to the above variables. A vertical section like SWC below",
        "=(record 1=data point count and record 2..n detail) is for each flag=1,",
        "=then Measured daily values for yield... follow",
    };
    std::vector<std::string> lines{RuleLine(98), "= " + scenarioDir + " ="};
    for (const char* t : kText)
        lines.push_back(FramedLine(t, 98));
    lines.push_back("=SWC SRP FRP FHP IHP SHP NO3 NH4 P1S P1W P1T P2S P2W P2T P3S P3W P3T SoilT SOC SP N2O NxO CH4 TON=");
    lines.push_back(RuleLine(98));
    return lines;
}

std::vector<std::string> DailyLegendLines()
{
    static const char* const kText[] = {
        "= MEASURED DAILY RESULTS",
        "= No. of data points",
        "= DAY  (dd mm yyyy)",
        "= CROP YIELD (kg/ha)",
        "= CROP BIOMASS (kg/ha)",
        "= CROP N UPTAKE (kg/ha)",
        "= GRAIN N UPTAKE (kg/ha)",
        "= TILE FLOW SECTION",
        "=    ACCUMULATED TILE FLOW (cm)",
        "=    NITRATE-N IN TILE (mg/L)",
        "=    PEST#1 CONC. IN TILE (mg/L)",
        "=    PEST#2 CONC. IN TILE (mg/L)",
        "=    PEST#3 CONC. IN TILE (mg/L)",
        "= WATER TABLE (cm)",
        "= SURFACE RUNOFF SECTION",
        "=    DAILY RUNOFF  (cm)",
        "=    NITRATE-N IN RUNOFF  (mg/L)",
        "=    PEST#1 CONC. IN RUNOFF (mg/L)",
        "=    PEST#2 CONC. IN RUNOFF (mg/L)",
        "=    PEST#3 CONC. IN RUNOFF (mg/L)",
        "= HEIGHT in cm",
        "= ET, from day1 to day2",
        "= LAI",
        "= PLANT PHENOLOGY",
        "= BELOWGROUND BIOMASS (KG/HA)",
        "= N IN BELOWGROUND BIOMASS (KG/HA)",
    };
    std::vector<std::string> lines{RuleLine(86)};
    for (const char* t : kText)
        lines.push_back(FramedLine(t, 86));
    lines.push_back("=YIELD,BIOMASS,AGND-N,GRAIN-N,TILE-FLOW,WATER-T,RUNOFF,HEIGHT,ET,LAI,PHENO,BGB,BG-N  =");
    lines.push_back(RuleLine(86));
    return lines;
}

std::string LayerFlagLine(const std::array<bool, kLayerTokenCount>& set)
{
    std::string line;
    for (int i = 0; i < kLayerTokenCount; ++i)
        line += set[i] ? (i == kSrpIndex ? "  1" : "  1 ") : "  0 ";
    return line;
}

std::string DailyFlagLine(const std::array<bool, kDailyTokenCount>& set)
{
    std::string line = "   ";
    for (bool b : set)
        line += b ? "1   " : "0   ";
    return line;
}

std::string JoinExpDataLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + kLineEnd;
    return text;
}

} // namespace observed
