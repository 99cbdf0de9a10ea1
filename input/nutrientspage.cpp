#include "input/nutrientspage.h"

#include "input/advancednutrientsheet.h"
#include "input/nutrientparams.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterp.h"
#include "shared/convert.h"
#include "shared/scenariorecords.h"

#include <QGridLayout>

#include <memory>

using P8 = CMyPropertyPage8;

namespace {

const DialogTemplate kNutrients{
    "Nutrients",
    {
        {IDC_STATIC, Ctl::Static,
         "Nutrient parameters determine the behavior of the nutrient model transformations and other components of "
         "the nitrogen cycle.",
         Sty::MultiLine, Cell(0, 0, 1, 2)},
        {IDC_STATIC, Ctl::GroupBox, "Nutrient System C:N and C:P ratios", 0, Cell(1, 0)},
        // Its group's second row: the ratio grid takes the first.
        {P8::IDC_RESET_RATIOS, Ctl::Button, "Reset C:N and C:P Ratios to Default Values", 0, Cell(3, 0)},
        {IDC_STATIC, Ctl::GroupBox, "Detailed Nutrient Parameters", 0, Cell(1, 1)},
        {IDC_STATIC, Ctl::Static, "These parameters are to be\nused by advanced users \nONLY.  ", Sty::MultiLine,
         Cell(2, 1)},
        {P8::IDC_EDIT_DETAILED, Ctl::Button, "Edit Detailed Parameters", 0, Cell(3, 1)},
        {P8::IDC_RESET_DETAILED, Ctl::Button, "Reset Detailed Parameters to Default Values", 0, Cell(4, 1)},
    }};

const char* const kPools[kNutrientPools] = {
    "Slow Residue Pool",       "Fast Residue Pool",      "Fast Soil Humus Pool",
    "Intermediate Soil Humus Pool", "Slow Soil Humus Pool", "Carbon Sink Pool",
    "Aerobic Heterotrophs Pool", "Autotrophs Pool",       "Anaerobic Heterotrophs Pool"};

// Locked cells (the C:P column below its five pools) are grey.
constexpr WinColor kLockedGrey = 0xCCCCCC;

GridDesign RatioGrid()
{
    GridDesign d{kNutrientPools,
                 {{"C:N Ratio", CellFormat::Float(2, 0, 100000), 10}, {"C:P Ratio", CellFormat::Float(2, 0, 100000), 10}}};
    d.rowHeaderWidth = 28;
    return d;
}

} // namespace

CMyPropertyPage8::CMyPropertyPage8(ScenarioRecords& records) : CPropertyPage(IDD, kNutrients), m_records(records) {}

bool CMyPropertyPage8::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Inside its group's frame, between the caption and the reset button:
    // laid over the group in the page's own grid, it would hide the button
    // from the mouse and leave it to the keyboard alone.
    m_grid = CreateGridControl(*this, IDC_RATIO_GRID, RatioGrid(), At(0, 0, 480, 200));
    m_grid->setMinimumSize(480, 200);
    QWidget* group = GetDlgItem(IDC_RESET_RATIOS)->widget()->parentWidget();
    if (auto* rows = qobject_cast<QGridLayout*>(group->layout()))
        rows->addWidget(m_grid, 0, 0);
    GridCore& g = m_grid->Core();
    for (int r = 1; r <= kNutrientPools; ++r)
        g.setRowHeader(r, kPools[r - 1]);
    const GridBlock noRatio{ColCP, kPhosphorusPools + 1, ColCP, kNutrientPools};
    g.setLock(noRatio, true);
    g.setBackColor(noRatio, kLockedGrey);
    FillGrid();

    SetToolTip(IDC_EDIT_DETAILED, "Press this button for advanced users ONLY");
    OnClicked(IDC_EDIT_DETAILED, [this] {
        // On a copy, taken into this sheet's site record on OK (and saved
        // with this sheet's OK): a Cancel after a page refused OK must not
        // keep what the pages before it applied.
        auto site = std::make_unique<CMasterp>(m_records.masterp);
        CMyPropertySheet1 sheet(*site);
        if (sheet.DoModal() == IDOK)
            m_records.masterp = *site;
    });
    OnClicked(IDC_RESET_DETAILED, [this] { ResetDetailedNutrients(m_records.masterp); });
    OnClicked(IDC_RESET_RATIOS, [this] {
        ResetNutrientRatios(m_records.masterp);
        FillGrid();
    });
    return true;
}

void CMyPropertyPage8::FillGrid()
{
    GridCore& g = m_grid->Core();
    m_shown.clear();
    for (int r = 1; r <= kNutrientPools; ++r) {
        g.setValue(ColCN, r, FloatToStr(m_records.masterp.cn[r - 1]));
        m_shown.push_back(g.value(ColCN, r));
    }
    for (int r = 1; r <= kPhosphorusPools; ++r) {
        g.setValue(ColCP, r, FloatToStr(m_records.masterp.cp[r - 1]));
        m_shown.push_back(g.value(ColCP, r));
    }
}

void CMyPropertyPage8::OnOK()
{
    if (!m_grid)
        return;
    const GridCore& g = m_grid->Core();
    std::size_t i = 0;
    for (int r = 1; r <= kNutrientPools; ++r, ++i)
        if (g.value(ColCN, r) != m_shown[i])
            m_records.masterp.cn[r - 1] = StrToFloat(g.value(ColCN, r));
    for (int r = 1; r <= kPhosphorusPools; ++r, ++i)
        if (g.value(ColCP, r) != m_shown[i])
            m_records.masterp.cp[r - 1] = StrToFloat(g.value(ColCP, r));
}
