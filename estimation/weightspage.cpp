/*
 * Shows an edit box for the weight of each observation group and moves the values between the
 * boxes, the page's own array and the scenario's calibration settings. One table drives the
 * layout, the data exchange, the load and store loops and the group names, so a position in it is
 * also a position in m_weights. Values go from the settings through m_weights to the boxes when
 * the page opens, and back to the settings in OnOK. Default weights come from a throwaway control
 * file: a group listed there gets 1, the others 0, and the result stays on the page until OnOK
 * stores it.
 */
#include "estimation/weightspage.h"

#include "estimation/pestfilewriter.h"
#include "platform/ddx.h"
#include "platform/prompter.h"
#include "shared/convert.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestsettings.h"
#include "shared/scenariorecords.h"
#include "shared/workbenchdirs.h"

#include <string_view>
#include <vector>

namespace {

struct Weight {
    const char* box;   // group box it starts, or nullptr
    const char* label;
    int id;
    // Reached through a function because some weights are array elements, such as
    // WeightRunoffPesticide[1], which a pointer to a data member cannot name. It returns a
    // reference, so one accessor serves both loading and storing.
    double& (*field)(CPestSettings&);
    const char* group;
};

// The lambda captures nothing, which is what lets it convert to the plain function pointer in
// Weight.
#define W(box, label, id, expr, group) {box, label, id, [](CPestSettings& s) -> double& { return s.expr; }, group}
// The row order fixes the screen order and the meaning of an index, so m_weights and
// ObservationGroupName shift with it. With fewer rows than kObservationGroups the remaining
// entries would hold a null field, which the load and store loops would call. Rows with nullptr as
// their box belong to the last titled row above them.
const Weight kWeights[kObservationGroups] = {
    W("Plant Variables", "Plant Height:", 1671, WeightPlantHeight, "plantht"),
    W(nullptr, "LAI:", 1666, WeightLAI, "lai"),
    W(nullptr, "AG Biomass:", 1667, WeightAGBiomass, "plantbm"),
    W(nullptr, "BG Biomass:", 1673, WeightBGBiomass, "plantbgb"),
    W(nullptr, "Yield:", 1670, WeightYield, "grainbm"),
    W(nullptr, "ET:", 1710, WeightET, "et"),
    W(nullptr, "AGND N:", 1711, WeightAGNitrogen, "plntNup"),
    W(nullptr, "Grain N:", 1062, WeightGrainN, "grnNup"),
    W("Plant Phenology", "Anthesis:", 1672, WeightAnthesis, "anthesis"),
    W(nullptr, "Maturity:", 1078, WeightMaturity, "maturity"),
    W("Soil Layer In Profile", "Layer Water:", 1668, WeightLayerWater, "soilwat"),
    W(nullptr, "Layer NO3N:", 1063, WeightLayerNO3N, "compNO3"),
    W(nullptr, "Layer NH4N:", 1064, WeightLayerNH4N, "compNH4"),
    W(nullptr, "Layer Soil Temp:", 1071, WeightLayerSoilTemp, "soilt"),
    W(nullptr, "Layer Soil OM:", 1072, WeightLayerSoilOM, "soilsoc"),
    W(nullptr, "Pressure Head:", 1795, WeightPressureHead, "soilpres"),
    W("Soil Profile Totals", "Soil Water:", 1669, WeightSoilWater, "profwat"),
    W(nullptr, "Soil NO3N:", 1067, WeightSoilNO3N, "tot_no3"),
    W(nullptr, "Soil NH4N:", 1068, WeightSoilNH4N, "tot_nh4"),
    W(nullptr, "Water Table:", 1077, WeightWaterTable, "wat_tab"),
    W("Runoff", "Total Runoff:", 1712, WeightTotalRunoff, "ro_wat"),
    W(nullptr, "Nitrogen:", 1714, WeightRunoffNitrogen, "ro_nitro"),
    W(nullptr, "Pesticide #1:", 1697, WeightRunoffPesticide[0], "ro_pest1"),
    W(nullptr, "#2:", 1700, WeightRunoffPesticide[1], "ro_pest2"),
    W(nullptr, "#3:", 1713, WeightRunoffPesticide[2], "ro_pest3"),
    W("Tile Flow", "Water:", 1073, WeightTileWater, "tf_wat"),
    W(nullptr, "Nitrogen:", 1707, WeightTileNitrogen, "tf_nitro"),
    W(nullptr, "Pesticide #1:", 1708, WeightTilePesticide[0], "tf_pest1"),
    W(nullptr, "#2:", 1709, WeightTilePesticide[1], "tf_pest2"),
    W(nullptr, "#3:", 1074, WeightTilePesticide[2], "tf_pest3"),
    W("Soil Layer Absorbed Pesticide", "Pesticide #1:", 1715, WeightLayerAbsorbedPesticide[0], "comp_p1abs"),
    W(nullptr, "#2:", 1716, WeightLayerAbsorbedPesticide[1], "comp_p2abs"),
    W(nullptr, "#3:", 1075, WeightLayerAbsorbedPesticide[2], "comp_p3abs"),
    W("Profile Absorbed Pesticide", "Pesticide #1:", 1717, WeightProfileAbsorbedPesticide[0], "tot_p1abs"),
    W(nullptr, "#2:", 1718, WeightProfileAbsorbedPesticide[1], "tot_p2abs"),
    W(nullptr, "#3:", 1076, WeightProfileAbsorbedPesticide[2], "tot_p3abs"),
    W("Soil Layer Total Pesticide", "Pesticide #1:", 1699, WeightLayerTotalPesticide[0], "comp_p1tot"),
    W(nullptr, "#2:", 1702, WeightLayerTotalPesticide[1], "comp_p2tot"),
    W(nullptr, "#3:", 1066, WeightLayerTotalPesticide[2], "comp_p3tot"),
    W("Profile Total Pesticide", "Pesticide #1:", 1705, WeightProfileTotalPesticide[0], "tot_p1tot"),
    W(nullptr, "#2:", 1706, WeightProfileTotalPesticide[1], "tot_p2tot"),
    W(nullptr, "#3:", 1070, WeightProfileTotalPesticide[2], "tot_p3tot"),
    W("Soil Layer Solution Pesticide", "Pesticide #1:", 1698, WeightLayerSolutionPesticide[0], "comp_p1sln"),
    W(nullptr, "#2:", 1701, WeightLayerSolutionPesticide[1], "comp_p2sln"),
    W(nullptr, "#3:", 1065, WeightLayerSolutionPesticide[2], "comp_p3sln"),
    W("Profile Solution Pesticide", "Pesticide #1:", 1703, WeightProfileSolutionPesticide[0], "tot_p1sln"),
    W(nullptr, "#2:", 1704, WeightProfileSolutionPesticide[1], "tot_p2sln"),
    W(nullptr, "#3:", 1069, WeightProfileSolutionPesticide[2], "tot_p3sln"),
    W("Soil Layer Nutrient Pools", "Fast Residue:", 1719, WeightLayerFastResidue, "comp_frp"),
    W(nullptr, "Slow Residue:", 1720, WeightLayerSlowResidue, "comp_srp"),
    W(nullptr, "Fast Humus:", 1721, WeightLayerFastHumus, "comp_fhp"),
    W(nullptr, "Intermediate Humus:", 1722, WeightLayerIntermediateHumus, "comp_ihp"),
    W(nullptr, "Slow Humus:", 1723, WeightLayerSlowHumus, "comp_shp"),
    W("Profile Nutrient Pools", "Fast Residue:", 1725, WeightProfileFastResidue, "tot_frp"),
    W(nullptr, "Slow Residue:", 1726, WeightProfileSlowResidue, "tot_srp"),
    W(nullptr, "Fast Humus:", 1727, WeightProfileFastHumus, "tot_fhp"),
    W(nullptr, "Intermediate Humus:", 1728, WeightProfileIntermediateHumus, "tot_ihp"),
    W(nullptr, "Slow Humus:", 1729, WeightProfileSlowHumus, "tot_shp"),
};

// Builds the controls from kWeights in one pass: a titled row opens a group box and restarts the
// count of weights, and SameRow decides whether a control continues the line or begins a new one.
DialogTemplate WeightsTemplate()
{
    DialogTemplate t{"Observation Weights", {}};
    t.controls.push_back({IDC_STATIC, Ctl::Static,
        "On this page, you may weigh your various observation groups. Higher numbers result in more importance "
        "being place on matching a given observation group.",
        Sty::MultiLine});
    // The groups two abreast, a few weights a row, keep the page within a screen: the plant,
    // layer, runoff, pesticide and nutrient-pool groups each with their counterpart beside them.
    struct Arrangement {
        const char* box;
        bool beside;
        int perRow;
    };
    // Exceptions to the defaults set in the loop. Titles are compared whole with those in
    // kWeights, so a renamed box has to be changed in both places.
    static const Arrangement kArranged[] = {{"Plant Variables", false, 4}, {"Plant Phenology", true, 2},
        {"Soil Profile Totals", true, 2}, {"Tile Flow", true, 3}};
    int inRow = 0, perRow = 3;
    for (const Weight& w : kWeights) {
        if (w.box) {
            const std::string_view box = w.box;
            // In the table each pesticide or nutrient-pool group for the soil layers is followed
            // by its "Profile ..." counterpart, so the prefix is enough to put that one beside it.
            // "Soil Profile Totals" does not begin this way and needs its entry in kArranged.
            bool beside = box.starts_with("Profile ");
            perRow = 3;
            for (const Arrangement& a : kArranged)
                if (box == a.box)
                    beside = a.beside, perRow = a.perRow;
            t.controls.push_back({IDC_STATIC, Ctl::GroupBox, w.box, beside ? Sty::SameRow : 0u});
            inRow = 0;
        }
        // With perRow 4, the weights counted 0 and 4 begin a line and those between continue it,
        // so the eight plant weights fill two lines. The edit box stays on the line of its label.
        const unsigned same = inRow % perRow ? Sty::SameRow : 0u;
        t.controls.push_back({IDC_STATIC, Ctl::Static, w.label, same});
        t.controls.push_back({w.id, Ctl::Edit, "", Sty::SameRow});
        ++inRow;
    }
    t.controls.push_back({IDC_STATIC, Ctl::GroupBox, ""});
    t.controls.push_back({1965, Ctl::Button, "Generate Default Weights"});
    return t;
}

} // namespace

const char* ObservationGroupName(int weight)
{
    // An index outside the table gives an empty name instead of a read past its end.
    return weight >= 0 && weight < kObservationGroups ? kWeights[weight].group : "";
}

CPEST_Edit_Weights::CPEST_Edit_Weights(ScenarioRecords& records, std::string scenarioDir)
    : CPropertyPage(306, WeightsTemplate()), m_records(records), m_scenarioDir(std::move(scenarioDir))
{
}

void CPEST_Edit_Weights::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // The same loop serves both directions, boxes to m_weights and back; pDX carries which one is
    // meant.
    for (int k = 0; k < kObservationGroups; ++k)
        DDX_Text(pDX, kWeights[k].id, m_weights[k]);
}

bool CPEST_Edit_Weights::OnInitDialog()
{
    OnClicked(1965, [this] { OnGenerateDefaultWeights(); });
    CPropertyPage::OnInitDialog();
    // Has to be set before the load, which returns at once while the flag is false.
    initialised = true;
    LoadFromSettings();
    return true;
}

void CPEST_Edit_Weights::OnOK()
{
    // The values come from m_weights, not from the boxes, so an edit counts here once the exchange
    // has brought it into the array.
    for (int k = 0; k < kObservationGroups; ++k)
        kWeights[k].field(m_records.pest) = m_weights[k];
    CPropertyPage::OnOK();
}

void CPEST_Edit_Weights::LoadFromSettings()
{
    // Makes a call before the dialog is set up harmless; OnInitDialog loads the values itself
    // later.
    if (!initialised)
        return;
    for (int k = 0; k < kObservationGroups; ++k)
        m_weights[k] = kWeights[k].field(m_records.pest);
    ShowValues();
}

void CPEST_Edit_Weights::ShowValues()
{
    // Through the exchange, which keeps each weight as it was until its text is edited.
    UpdateData(false);
}

void CPEST_Edit_Weights::ResetWeights()
{
    for (double& w : m_weights)
        w = 0;
}

void CPEST_Edit_Weights::SetDefaultWeight(const std::string& line)
{
    // The name is looked for anywhere in the line, with its case respected, so blanks around it do
    // not matter. No name in kWeights is part of another; a new one that is would also be set by
    // the line of the longer name.
    for (int k = 0; k < kObservationGroups; ++k)
        if (line.find(kWeights[k].group) != std::string::npos)
            m_weights[k] = 1.0;
}

void CPEST_Edit_Weights::OnGenerateDefaultWeights()
{
    // The writer works from the stored settings and the scenario's records, so weights typed on
    // the page but not yet stored play no part in the outcome.
    CPestFileWriter writer(m_records.pest, m_records.masterp);
    writer.m_strScenarioDir = m_scenarioDir;
    // A control file written for the groups only, away from the scenario:
    // "pest/main.pst" stays the one Write made and Check passed, and a
    // control file left from an earlier write cannot give the weights.
    writer.m_strOutputDir = nivor::MakeTemporaryFolder("nivor_weights_");
    writer.m_bGroupsOnly = true;
    // The folder test comes first, so the writer does not run when no temporary folder could be
    // made. The cultivar templates are written before the control file, which takes their result
    // as its argument.
    const bool written = !writer.m_strOutputDir.empty() && writer.WriteControlFile(writer.WriteCultivarTemplates()).ok;
    std::vector<std::string> lines;
    const std::string path = writer.m_strOutputDir.empty() ? "" : writer.PestPath("main.pst");
    if (written)
        nivor::ReadTextLines(path, lines);
    // The lines are in memory by now, so the folder can go before the outcome is judged; this way
    // it is also removed after a failed write.
    if (!writer.m_strOutputDir.empty())
        nivor::DeleteFolderTree(writer.m_strOutputDir);
    if (!written || lines.empty()) {
        NivorMessageBox(this,
            "Weight generation failed.\nEnter more data in the PEST screens to help determine necessary weights",
            "NIVOR2", MB_OK);
        return;
    }
    // Comes after the failure exit, so an unsuccessful run leaves the present weights as they
    // were.
    ResetWeights();
    size_t i = 0;
    while (i < lines.size() && lines[i].find("* observation groups") == std::string::npos)
        ++i;
    // The first step moves past the heading itself. If the heading was not found, i has already
    // reached the end, the loop does not run and all weights stay 0.
    for (++i; i < lines.size() && lines[i].find("* observation data") == std::string::npos; ++i)
        SetDefaultWeight(lines[i]);
    ShowValues();
}
