#include "management/fertilizerapplication.h"

#include "management/fertbmp.h"
#include "management/fertilizerrows.h"
#include "management/operationdate.h"
#include "management/practicegrid.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/convert.h"

#include <algorithm>

using FA = CFertilizerApplication;

namespace {

const QSize kGridMinimum(900, 360);

const DialogTemplate kFertilization{
    "Fertilization",
    {
        {IDC_STATIC, Ctl::Static, "Enter information for controlling fertilizer application.", 0, Cell(0, 0)},
        {FA::IDC_BMP_OPTIONS, Ctl::Button, "BMP options", 0, Cell(0, 1)},
    }};

GridDesign FertilizerGrid()
{
    const CellAlign c = CellAlign::Center;
    const CellFormat amount = CellFormat::Float(2, 0, 1000);
    return GridDesign{kMaxFertilizerRows,
                      {
                          {"Reference Crop", CropColumnFormat(), 16},
                          {"Timing of Application", CellFormat::Combo(kFertilizerTimingList), 16},
                          {"Date Offset for Applicaton", CellFormat::Integer(0, kMaxOffsetDays), 13, c},
                          {"Method of Application", CellFormat::Combo(kFertilizerMethodList), 18},
                          {"NO3-N      (kg/ha)", amount, 9, c},
                          {"NH4-N      (kg/ha)", amount, 9, c},
                          {"Urea-N     (kg/ha)", amount, 9, c},
                          {"Minimum Days Between Split Applications", CellFormat::Integer(0, 100), 11, c},
                          {"Proportion for Starter (0...1)", CellFormat::Float(3, 0, 1), 10, c},
                          {"Maximum Amount N for Each Split    (kg/ha)", amount, 11, c},
                          {"Chemical Application Option for BMPs", CellFormat::Combo(kBmpChemicalList), 13, CellAlign::Default, true},
                          {"BMP Application Options", CellFormat::Combo(kBmpPlacementList), 18, CellAlign::Default, true},
                          {"P Applied (kg/ha)", CellFormat::Float(2, 0, 5000), 9, c},
                      }};
}

void Lock(GridCore& g, int c1, int c2, int row, bool locked)
{
    g.setLock({c1, row, c2, row}, locked);
}

void Empty(GridCore& g, int c1, int c2, int row)
{
    for (int c = c1; c <= c2; ++c)
        g.setValue(c, row, "");
}

bool IsBmpRow(const GridCore& g, int row)
{
    return g.displayText(kFertMethod, row) == "BMP Options";
}

} // namespace

CFertilizerApplication::CFertilizerApplication() : CPropertyPage(IDD, kFertilization) {}

QSize CFertilizerApplication::PageSizeHint() const
{
    const QSize controls = CPropertyPage::PageSizeHint();
    if (IsCreated())
        return controls;
    return {std::max(controls.width(), kGridMinimum.width()), controls.height() + kGridMinimum.height()};
}

bool CFertilizerApplication::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_grid = CreateGridControl(*this, IDC_GRID, FertilizerGrid(), Cell(1, 0, 1, 2));
    m_grid->setMinimumSize(kGridMinimum);
    WrapGridHeaders(*m_grid, 4);
    m_grid->onChange = [this](int col, int row) { OnChangeGrid(col, row); };
    m_grid->onLeaveCell = [this](int col, int row, int, int, bool&) { OnLeaveCellGrid(col, row); };
    AttachPracticeGestures(*this, *m_grid, m_handler);
    OnClicked(IDC_BMP_OPTIONS, [this] { OnBmpOptions(); });

    FillPracticeRows(m_grid->Core(), FertilizerRowsFrom(g_masterm), kFertOffset, [](const GridRow& r) {
        return CodeOf(r, kFertTiming) == kSpecificDateTiming;
    });
    ShowItem(IDC_BMP_OPTIONS, false);
    LockPass();
    return true;
}

void CFertilizerApplication::LockPass()
{
    GridCore& g = m_grid->Core();
    for (int row = 1; row <= g_masterm.FertilizerCount(); ++row) {
        if (StrToInt(g.value(kFertTiming, row)) + 1 < kSplitTiming) {
            Empty(g, kFertSplitDays, kFertSplitMax, row);
            Lock(g, kFertSplitDays, kFertSplitMax, row, true);
        }
        if (!IsBmpRow(g, row)) {
            Lock(g, kFertNitrate, kFertUrea, row, false);
            Empty(g, kFertBmpChemical, kFertBmpMethod, row);
            Lock(g, kFertBmpChemical, kFertBmpMethod, row, true);
            ShowItem(IDC_BMP_OPTIONS, false);
            continue;
        }
        // The pass ends at the first BMP row: rows after it keep the
        // grid's opening set-up.
        Lock(g, kFertNitrate, kFertUrea, row, true);
        Lock(g, kFertBmpChemical, kFertBmpMethod, row, false);
        ShowItem(IDC_BMP_OPTIONS, true);
        Empty(g, kFertNitrate, kFertUrea, row);
        break;
    }
}

bool CFertilizerApplication::OnSetActive()
{
    if (m_grid) {
        m_grid->SetMaxRows(kMaxFertilizerRows);
        RefreshCropColumn(m_grid->Core(), g_masterm.FertilizerCount(), g_masterm.ifpl);
    }
    return CPropertyPage::OnSetActive();
}

bool CFertilizerApplication::OnApply()
{
    if (m_grid && !ApplyPracticeRows(*this, *m_grid, kFertOffset, [](const std::vector<GridRow>& rows) {
            return StoreFertilizerRows(rows, g_masterm);
        }))
        return false;
    return CPropertyPage::OnApply();
}

void CFertilizerApplication::ApplyMethodRule(int row, bool empty)
{
    GridCore& g = m_grid->Core();
    const bool bmp = IsBmpRow(g, row);
    Lock(g, kFertNitrate, kFertUrea, row, bmp);
    if (!bmp && empty)
        Empty(g, kFertBmpChemical, kFertBmpMethod, row);
    Lock(g, kFertBmpChemical, kFertBmpMethod, row, !bmp);
    ShowItem(IDC_BMP_OPTIONS, bmp);
}

void CFertilizerApplication::OnChangeGrid(int col, int row)
{
    SetModified();
    if (row <= 0)
        return;
    GridCore& g = m_grid->Core();
    if (col == kFertTiming) {
        Lock(g, kFertSplitDays, kFertSplitMax, row, true);
        const std::string timing = g.displayText(kFertTiming, row);
        if (timing == "Specific Date") {
            SetOffsetCell(g, kFertOffset, row, true, OffsetFill::WeatherStart);
            Empty(g, kFertSplitDays, kFertSplitMax, row);
        } else {
            SetOffsetCell(g, kFertOffset, row, false, OffsetFill::Empty);
            if (timing == "Split Applications" || timing == "Chlorophyll Meter")
                Lock(g, kFertSplitDays, kFertSplitMax, row, false);
        }
    }
    if (col == kFertMethod)
        ApplyMethodRule(row, true);
    else if (IsBmpRow(g, row))
        ApplyMethodRule(row, false);
    else
        ShowItem(IDC_BMP_OPTIONS, false);
}

void CFertilizerApplication::OnLeaveCellGrid(int col, int row)
{
    if (col < 1 || row < 1)
        return;
    ApplyMethodRule(row, false);
}

void CFertilizerApplication::OnBmpOptions()
{
    CFertBmp dlg;
    dlg.DoModal();
}
