/*
 * Builds the pages for a crop's detailed parameters from tables and moves the numbers between the
 * crop and the edit fields. A table row ties a control id to an index into the crop's reals; from
 * it come both the dialog template and the page's list of values. The constructor copies the
 * values out of the crop, the data exchange moves them to and from the controls, and leaving a
 * page writes them back. The matrix page adds computed complements, and the nitrogen page two
 * flags kept outside the reals.
 */
#include "crops/gencroppages.h"

#include "platform/ddx.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kNote = "Note: Changes are Automatically Saved";

// Stacks the groups from top to bottom and derives the page height from them. A single group of 5
// fields at y 10 is 28 + 5 * 30 = 178 high, has its rows at 36, 66, 96, 126 and 156, and moves y
// to 196, which makes the page 228 high.
DialogTemplate BuildTemplate(const GenCropPageLayout& layout)
{
    DialogTemplate t{layout.caption, {}};
    const int rowHeight = 30;
    int y = 10;
    for (const GenCropGroup& g : layout.groups) {
        const int height = 28 + int(g.fields.size()) * rowHeight;
        t.controls.push_back({IDC_STATIC, Ctl::GroupBox, g.title, 0, At(10, y, 660, height)});
        int rowY = y + 26;
        for (const GenCropField& f : g.fields) {
            // Index 0 means the row has no number behind it. It becomes a check box that carries
            // its own label, while the other rows need a label, an edit field and a unit.
            if (f.real == 0) {
                t.controls.push_back({f.id, Ctl::CheckBox, f.label, 0, At(22, rowY, 420, 24)});
            } else {
                // A line break in the label asks for a taller text that starts 4 above the row
                // instead of 2 below it, so that both lines fit beside the edit field.
                const bool twoLines = std::strchr(f.label, '\n') != nullptr;
                t.controls.push_back({IDC_STATIC, Ctl::Static, f.label, twoLines ? unsigned(Sty::MultiLine) : 0u,
                                      At(22, twoLines ? rowY - 4 : rowY + 2, 430, twoLines ? 32 : 20)});
                // Fields that are not entered are shown but disabled; their numbers still take
                // part in the data exchange.
                t.controls.push_back({f.id, Ctl::Edit, "", f.entered ? 0u : unsigned(Sty::Disabled),
                                      At(458, rowY, 96, 24)});
                t.controls.push_back({IDC_STATIC, Ctl::Static, f.unit, 0, At(562, rowY + 2, 100, 20)});
            }
            rowY += rowHeight;
        }
        y += height + 8;
    }
    if (layout.note)
        t.controls.push_back({IDC_STATIC, Ctl::Static, kNote, 0, At(12, y + 4, 400, 20)});
    t.width = 680;
    t.height = y + 32;
    return t;
}

// In this and the following tables a row holds control id, label, unit and index into the crop's
// reals: field 2303 edits R(36). A wrong index would show and save another parameter under this
// label, with nothing to report it.
const GenCropPageLayout kPhenology{"Plant Phenology and Development", {
    {"Germination Control", {
        {2303, "Avg 10 Day Temperature Required for Initial Growth", "[C]", 36},
        {2304, "Avg 5 Day Soil Water Tension at which Germination is 1/2", "[ < 0.0]", 37},
        {2305, "Germination Rate ", "[#/Day]", 38},
        {2306, "Number of Accumulated Stress-Free Days for Germination", "[# Days]", 39},
        {2307, "N Content in Leaves at Germination", "[0..1]", 40},
        {2308, "N Content in Stems at Germination", "[0..1]", 41},
    }},
    {"Seed Dynamics", {
        {2309, "Starting number of Seeds in trial", "[0..1]", 57},
        {2310, "Elapsed time in the seed trial", "[years]", 58},
        {2311, "Ending number of Seeds in trial", "[0..1]", 59},
        {2312, "Proportion of Photosynthate to Propagules", "[0..1]", 60},
        {2313, "Proportion Propagule to Seeds/day", "[0..1]", 61},
    }},
}};

const GenCropPageLayout kPhotosyn{"Photosynthesis and Respiration", {
    {"Photosynthesis", {
        {2323, "Light use Efficiency Coefficient", "[unitless]", 18},
        {2324, "Theoretical Maximum Photosynthetic Rate", "[0..1]", 19},
        {2325, "Canopy Light Extinction Coefficient", "[0..1]", 20},
    }},
    {"Respiration", {
        {2326, "Q10 Value for Respiration", "[1-10]", 23},
        {2327, "Respiration Coefficient", "[0 - < 1.0]", 24},
    }},
    {"Misc. Growth Parameters", {
        {2328, "Biomass of a Seed ", "[gm]", 33},
        {2329, "Total Maintenance Requirement as PROP. of Photosynthate", "[0..1]", 34},
        {2330, "Maintenance Requirement for Roots as PROP. of Photosynthate", "[0..1]", 35},
    }},
}};

// A trailing false marks a field the user cannot type in. Four of these hold the complement of the
// row above and must keep an id one higher than it, because the page finds them by adding 1. The
// last one, 2322, has no such partner and just shows its stored value.
const GenCropPageLayout kMatrix{"Probability Transition Matrix", {
    {"Probabilities", {
        {2314, "A germinated seed is alive with cotyledons not extended at T+1,\ngiven the same at time T",
         "[P(2.2)]", 45},
        {2315, "A germinated seed emerges at time T", "[P(3,2)]", 46, false},
        {2316, "An emerged plant survives, but remains in the same class", "[P(3,3)]", 47},
        {2317, "An emerged plant begins primary growth", "[P(4,3)]", 48, false},
        {2318, "An established seedling survives, but remains in the same class", "[P(4,4)]", 49},
        {2319, "An established plant becomes a vegetative plant", "[P(5,4)]", 50, false},
        {2320, "A vegetative plant survives, but remains in the same class", "[P(5,5)]", 51},
        {2321, "A vegetative plant becomes reproductive", "[P(6,5)]", 52, false},
        {2322, "A reproductive plant senesces", "[P(7,6)]", 53, false},
    }},
}};

// The indexes follow neither the rows nor the ids: the minimum for leaves is 12 and its maximum
// 11. The two check boxes have index 0, so the nitrogen page loads and stores them itself.
const GenCropPageLayout kNitrogen{"Plant N", {
    {"Plant N Attributes", {
        {2331, "Maximum Whole-Plant N Content ", "[0..1]", 6},
        {2332, "Nitrogen Content When Plant is at Growth Stage of 1.0", "[0..1]", 7},
        {2333, "Minimum Shoot N Needed for Growth", "[0..1]", 8},
        {2334, "N Uptake Efficiency Coefficient (CNUP2)", "[PPM]", 9},
        {1071, "Nitrogen Use Efficiency Coefficient", "[PPM]", 10},
        {CGenCrop_Nitrogen::IDC_N_FIXING, "N-fixing plant", "", 0},
        {CGenCrop_Nitrogen::IDC_NODULE_SIM, "N-fixing Nodule Simulation", "", 0},
    }},
    {"Plant N Contents", {
        {2335, "Minimum N for Leaves", "", 12},
        {2336, "Maximum N for Leaves", "", 11},
        {2337, "Minimum N for Stems", "", 14},
        {2338, "Maximum N for Stems", "", 13},
        {2339, "Minimum N for Roots", "", 15},
        {2340, "Minimum N for Propagules", "", 16},
        {2341, "Maximum N for Seeds", "", 17},
    }},
}};

// The false at the end leaves out the note about automatic saving at the foot of the page.
const GenCropPageLayout kThresholds{"Growth Thresholds", {
    {"Growth Stage Thresholds", {
        {2365, "Growth stage from planting to germination", "[0..1]", 67},
        {2366, "Growth stage from planting to emergence", "[0..1]", 68},
        {2367, "Growth stage from planting to 4-leaf stage", "[0..1]", 69},
        {2368, "Growth stage from planting to end of veg. growth", "[0..1]", 70},
        {2369, "Growth stage from planting to end of repr. growth", "[0..1]", 71},
    }},
}, false};

// Ids come from two separate ranges here, so a row's neighbour cannot be found by counting; only
// the probability pairs depend on adjacent ids.
const GenCropPageLayout kRoots{"Root Growth", {
    {"Plant Ratios", {
        {1801, "Maximum root/shoot ratio", "[ 0..1]", 29},
        {2342, "Minimum root/shoot ratio", " [0..1]", 30},
        {2343, "Maximum leaf area", " [cm^2]", 32},
        {1064, "Leaves/shoot ratio", " [0..100]", 31},
    }},
    {"Soil-Driven Root Growth Parameters", {
        {2344, "Growth stage when root depth reaches maximum\n(1.0 = maturity)", " [0..1]", 77},
        {2345, "Ratio of root length to weight at maturity", "[m/g]", 78},
        {2346, "Ratio of root length to weight in 4-leaf seedling", "[m/g]", 79},
        {1069, "Weight coefficient -Geotropism", "[unitless]", 80},
        {1070, "Base temperature for root growth", "[C]", 81},
        {1072, "Optimum temperature for root growth", "[C]", 82},
        {1073, "Fraction of normal root growth when pore space is saturated", "[0..1]", 83},
        {1074, "Weighting coefficient for plasticity", "[unitless]", 88},
    }},
}};

const GenCropPageLayout kMortality{"Mortality", {
    {"Root Mortality", {
        {2347, "Root death rate, maximum", "[0..1]", 89},
    }},
    {"Shoot Mortality", {
        {2348, "Shoot death percent post senescence", "[0..1]", 42},
    }},
    {"Plant Mortality", {
        {2349, "Proportion of water stress induced deaths of plants", "[0..1]", 43},
        {1063, "The temperature at which point the plant freezes", "[C]", 44},
    }},
}};

const GenCropPageLayout kMisc{"Misc. Parameters", {
    {"Drought Resistance", {
        {2350, "Drought tolerance coefficient", "[unitless]", 21},
        {1062, "Leaf Water Tension at which Plant Growth Activity is 1/2 Max", "[ < 0.0]", 22},
    }},
    {"Lodging Effects", {
        {1066, "Effects of Animal Impact Plant Lodging ", "[<1.0]", 54},
        {1067, "Effects of Precipitation Lodging", "[<1.0]", 55},
        {1068, "Effects of Wind Lodging", "[<1.0]", 56},
    }},
}};

// The entered probabilities and their complements.
constexpr int kEntered[4] = {2314, 2316, 2318, 2320};

} // namespace

// The page keeps the pointer and writes through it later, so the crop must outlive the page. The
// values are copied here once; a later change to the crop from elsewhere is not picked up and is
// overwritten when the page saves.
CGenCropPage::CGenCropPage(int idd, const GenCropPageLayout& layout, CCustomCrop* crop)
    : CPropertyPage(idd, BuildTemplate(layout)), m_pCrop(crop)
{
    for (const GenCropGroup& g : layout.groups)
        for (const GenCropField& f : g.fields)
            if (f.real != 0) {
                // Both lists grow together, so m_values[i] is always the number for m_fields[i];
                // the exchange and the save rely on this.
                m_fields.push_back(f);
                m_values.push_back(crop->R(f.real));
            }
}

// An id that is not among the numeric fields, a check box for instance, gives an index equal to
// the size, and at() then throws std::out_of_range.
float& CGenCropPage::ValueRef(int editId)
{
    const auto it = std::find_if(m_fields.begin(), m_fields.end(), [editId](const auto& f) { return f.id == editId; });
    return m_values.at(std::size_t(it - m_fields.begin()));
}

// The cast only reuses the lookup; the value is returned as a copy and nothing is changed.
float CGenCropPage::Value(int editId) const
{
    return const_cast<CGenCropPage*>(this)->ValueRef(editId);
}

// The direction is up to pDX: UpdateData(true) reads the controls into m_values, and
// UpdateData(false) shows m_values in them.
void CGenCropPage::DoDataExchange(CDataExchange* pDX)
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        DDX_Text(pDX, m_fields[i].id, m_values[i]);
}

// If a field cannot be read, false keeps the user on the page and the crop keeps its former
// numbers.
bool CGenCropPage::OnKillActive()
{
    if (!UpdateData(true))
        return false;
    SaveToCrop();
    return true;
}

// Writes all the numeric fields, edited or not, through the same indexes the constructor read them
// from.
void CGenCropPage::SaveToCrop()
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_pCrop->R(m_fields[i].real) = m_values[i];
}

// These constructors only pair a dialog number with a layout; the handling of values stays in the
// base class.
CGenCrop_Phenology::CGenCrop_Phenology(CCustomCrop* crop) : CGenCropPage(365, kPhenology, crop) {}
CGenCrop_Photosyn::CGenCrop_Photosyn(CCustomCrop* crop) : CGenCropPage(363, kPhotosyn, crop) {}
CGenCrop_GrowthThresholds::CGenCrop_GrowthThresholds(CCustomCrop* crop) : CGenCropPage(102, kThresholds, crop) {}
CGenCrop_Roots::CGenCrop_Roots(CCustomCrop* crop) : CGenCropPage(366, kRoots, crop) {}
CGenCrop_Mortality::CGenCrop_Mortality(CCustomCrop* crop) : CGenCropPage(367, kMortality, crop) {}
CGenCrop_Misc::CGenCrop_Misc(CCustomCrop* crop) : CGenCropPage(364, kMisc, crop) {}

CGenCrop_Matrix::CGenCrop_Matrix(CCustomCrop* crop) : CGenCropPage(369, kMatrix, crop)
{
    // The id is captured by value because the loop variable is gone by the time a field loses
    // focus.
    for (int id : kEntered)
        OnKillFocus(id, [this, id] { OnKillfocusEntered(id); });
}

// Updates one complement while the user works: 0.9 entered in 2316 puts 0.1 in 2317. The controls
// are read first, since showing the values again would otherwise undo whatever was typed in the
// other fields. If the read fails nothing is recomputed.
void CGenCrop_Matrix::OnKillfocusEntered(int entered)
{
    if (!UpdateData(true))
        return;
    ValueRef(entered + 1) = 1.0f - ValueRef(entered);
    UpdateData(false);
}

// Applies the same rule to the four pairs at once, in memory only; the caller reads the controls
// before and shows the result after.
void CGenCrop_Matrix::ApplyComplements()
{
    for (int id : kEntered)
        ValueRef(id + 1) = 1.0f - ValueRef(id);
}

// The complements are computed again after the read, so the saved pairs match even if no focus
// change came before. The order matters: saving ahead of ApplyComplements would store old
// complements beside new entries.
bool CGenCrop_Matrix::OnKillActive()
{
    if (!UpdateData(true))
        return false;
    ApplyComplements();
    UpdateData(false);
    SaveToCrop();
    return true;
}

CGenCrop_Nitrogen::CGenCrop_Nitrogen(CCustomCrop* crop) : CGenCropPage(362, kNitrogen, crop) {}

// The base class runs first so that the dialog is set up before the boxes are ticked; the flags
// have no entry in m_values and the data exchange does not reach them.
bool CGenCrop_Nitrogen::OnInitDialog()
{
    CGenCropPage::OnInitDialog();
    CheckDlgButton(IDC_N_FIXING, m_pCrop->m_bNFixing ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_NODULE_SIM, m_pCrop->m_bNoduleSim ? BST_CHECKED : BST_UNCHECKED);
    return true;
}

// The numbers come from m_values, but the flags are read straight from the check boxes, so the
// dialog must still exist when this runs. Any state other than checked is stored as false.
void CGenCrop_Nitrogen::SaveToCrop()
{
    CGenCropPage::SaveToCrop();
    m_pCrop->m_bNFixing = IsDlgButtonChecked(IDC_N_FIXING) == BST_CHECKED;
    m_pCrop->m_bNoduleSim = IsDlgButtonChecked(IDC_NODULE_SIM) == BST_CHECKED;
}
