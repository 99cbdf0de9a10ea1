/*
 * Runs the grid of pesticide applications and keeps the site record's slots in step with the
 * chemicals its rows name. Edits reach the slots at once: a change, a key or a button reads the
 * chemicals back from the grid, then assigns or frees slots. The rows themselves reach the
 * management record only when they are stored, through StoreApplications. Between edits ipanc
 * holds kinds (parent, daughter, granddaughter); a successful Apply turns them into parent slot
 * numbers, and m_kindsStored remembers that they must be turned back before the next use.
 */
#include "management/pesticideapplication.h"

#include "input/pesticidesheet.h"
#include "management/operationdate.h"
#include "management/pestdat.h"
#include "management/pesticiderows.h"
#include "management/pesticideslots.h"
#include "management/practicegrid.h"
#include "platform/griddesign.h"
#include "platform/prompter.h"
#include "platform/spreadsheet3.h"
#include "shared/checkednumbers.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/convert.h"
#include "shared/paths.h"
#include "shared/scenario.h"
#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"
#include "shared/strformat.h"

#include <memory>

namespace {

const DialogTemplate kPesticides{
    "Pesticides",
    {
        {IDC_STATIC, Ctl::Static,
         "*NOTE* Manual Entry (NO Copy/Paste). First 3 Unique Pesticide Types Entered Are Max for Run. Children "
         "count. Multiple events of each allowed. Always enter Daughter after Parent. \nHalflife path # must be "
         "open in parent to set degradation path # in child.",
         Sty::MultiLine},
        {CPesticideApplication::IDC_DELETE_ENTRY, Ctl::Button, "Delete Entry"},
        {CPesticideApplication::IDC_INSERT_ENTRY, Ctl::Button, "Insert Entry",
         Sty::SameRow | Sty::Hidden | Sty::Disabled},
    }};

GridDesign PesticideGrid(const std::string& selectedCrops, const std::string& chemicals)
{
    const CellAlign c = CellAlign::Center;
    return GridDesign{kMaxPesticideRows,
                      {
                          {"Reference Crop", CropColumnFormat(selectedCrops), 16},
                          {"Pesticide Name", CellFormat::Combo(chemicals), 22},
                          {"Modify Parameters", CellFormat::Button("Parameters"), 11},
                          {"Timing of Pesticide Application", CellFormat::Combo(kTimingList), 14},
                          {"Date Offset for Application", CellFormat::Integer(0, kMaxOffsetDays, true), 13, c},
                          {"Method of Application", CellFormat::Combo(kPesticideMethodList), 24},
                          {"Amount Applied (kg/ha)", CellFormat::Float(2, 0, 1000), 10, c},
                          {"Proportion Daily Release (per day)", CellFormat::Float(3, 0, 1), 11, c},
                      }};
}

} // namespace

CPesticideApplication::CPesticideApplication(ScenarioRecords& records, const ScenarioState& state)
    : CPracticePage(records, state, IDD, kPesticides, kMaxPesticideRows, kPestOffset)
{
}

int CPesticideApplication::StoredCount() const { return m_records.masterm.PesticideAppCount(); }
const int32_t* CPesticideApplication::StoredCrops() const { return m_records.masterm.ippl; }

std::string CPesticideApplication::PestPath() const { return nivor::JoinPath(m_state.install.database, "pest.dat"); }

// ChemicalOf expects a whole grid row and reads its second cell, so the value is wrapped in a
// two-cell row with an empty crop.
int CPesticideApplication::ChemicalAt(int row) const
{
    return ChemicalOf({"", m_grid->Core().value(kPestChemical, row)});
}

// Covers the data rows from the top, with 0 for a row without a chemical. The slot functions
// compare against this list, so it has to be taken after the grid holds the values that should
// count.
std::vector<int> CPesticideApplication::RowChemicals() const
{
    std::vector<int> chemicals;
    for (int r = 1; r <= m_grid->Core().dataRowCount(); ++r)
        chemicals.push_back(ChemicalAt(r));
    return chemicals;
}

bool CPesticideApplication::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // A missing file lists only the blank entry; choosing a chemical then says so.
    CreatePracticeGrid(IDC_GRID, PesticideGrid(m_state.selectedCrops, ReadPestChemicalList(PestPath())), {},
                       Gestures{false, false});
    m_grid->onButtonClicked = [this](int col, int row, int) { OnButtonClickedGrid(col, row); };
    // Remembers the chemical of the row being entered, because OnChemicalChanged runs when the
    // cell already holds the new value and could not find the old one there.
    m_grid->onLeaveCell = [this](int, int, int, int newRow, bool&) {
        if (newRow >= 1)
            m_previousChemical = m_grid->Core().value(kPestChemical, newRow);
    };
    m_grid->onKeyDown = [this](int key, int) { OnKeyDownGrid(key); };
    OnClicked(IDC_DELETE_ENTRY, [this] { OnDeleteEntry(); });

    GridCore& g = m_grid->Core();
    FillPracticeRows(
        g, PesticideRowsFrom(m_records.masterm, m_records.masterp), kPestOffset,
        [](const GridRow& r) { return CodeOf(r, kPestTiming) >= kSpecificDateTiming; }, m_state, true);
    // Record entry i is grid row i + 1. Methods below 5 have no daily release, so their release
    // cell starts locked.
    for (int i = 0; i < m_records.masterm.PesticideAppCount(); ++i)
        if (m_records.masterm.ipmeth[i] < kFirstReleaseMethod)
            LockCells(g, kPestRelease, kPestRelease, i + 1, true);
    // Needs the filled grid: with no rows in it, every slot would count as unused and be removed.
    RemoveOrphanSlots(m_records.masterp, RowChemicals());
    // Row 1 is seeded here, since the leave-cell handler sets the value only on a move to another
    // cell.
    m_previousChemical = g.value(kPestChemical, 1);
    return true;
}

// The record keeps parent slot numbers in ipanc, while this page and its checks work with kinds,
// so they are decoded on entry. Clearing the flag stops KindsForEditing from decoding the same
// values again.
bool CPesticideApplication::OnSetActive()
{
    const bool active = CPracticePage::OnSetActive();
    DecodeParentKinds(m_records.masterp);
    m_kindsStored = false;
    return active;
}

// Decodes only after an Apply has encoded. Running the decoder on values that are already kinds
// would take them for slot numbers.
void CPesticideApplication::KindsForEditing()
{
    if (m_kindsStored)
        DecodeParentKinds(m_records.masterp);
    m_kindsStored = false;
}

void CPesticideApplication::OnChangeGrid(int col, int row)
{
    SetModified();
    if (row <= 0)
        return;
    GridCore& g = m_grid->Core();
    switch (col) {
    case kPestTiming: {
        const bool date = g.displayText(kPestTiming, row) == "Specific Date";
        // Switching to "Specific Date" asks for the weather start as the fill; any other timing
        // asks for an empty cell, so a date does not stay behind as a day offset.
        SetOffsetCell(g, kPestOffset, row, date, date ? OffsetFill::WeatherStart : OffsetFill::Empty, m_state, true);
        break;
    }
    case kPestMethod: {
        // A microencapsulated method opens the release cell, narrows it to 0.01 to 0.99 and
        // empties it for the user's entry. Other methods lock it at "0.00", which their wider
        // range of 0 to 1 allows.
        const bool release = IsMicroencapsulated(g.displayText(kPestMethod, row));
        LockCells(g, kPestRelease, kPestRelease, row, !release);
        const GridBlock cell{kPestRelease, row, kPestRelease, row};
        g.setFormat(cell, release ? CellFormat::Float(2, 0.01, 0.99) : CellFormat::Float(2, 0, 1));
        g.setValue(kPestRelease, row, release ? "" : "0.00");
        break;
    }
    case kPestChemical:
        OnChemicalChanged(row);
        break;
    case kPestParameters:
        UpdateData(true);
        break;
    default:
        break;
    }
}

void CPesticideApplication::ShowRefusal(int kind, const std::string& chemicalText, const std::string& error)
{
    // A ThreeInUse result carries no error text, so its message is built here from the chemical's
    // name; other refusals bring their own.
    if (kind == SlotResult::ThreeInUse)
        NivorMessageBox(this,
                        "You already have 3 different pesticides selected!\n\nIf you want to add " + chemicalText +
                            "\nall applications for another chemical must first be deleted.",
                        "NIVOR2", MB_OK | MB_ICONWARNING);
    else
        NivorMessageBox(this, error, "NIVOR2", MB_OK | MB_ICONWARNING);
}

// Gives the row's new chemical a slot, or puts the old chemical back when that is refused.
// Choosing the blank entry skips the assignment, and the orphan removal below then frees the old
// slot if no other row names its chemical.
void CPesticideApplication::OnChemicalChanged(int row)
{
    GridCore& g = m_grid->Core();
    const int c = ChemicalAt(row);
    if (c >= 1) {
        const int previous = ChemicalOf({"", m_previousChemical});
        // RowChemicals already holds the new value. If row 2 goes from 7 to 9 beside a row with 3,
        // the list is 3, 9; since 7 is gone from it, 9 may take over the slot of 7.
        const SlotResult r = AssignPesticideSlot(m_records.masterp, c, previous, RowChemicals(), PestPath());
        if (r.kind != SlotResult::Ok) {
            ShowRefusal(r.kind, g.displayText(kPestChemical, row), r.error);
            // An empty cell stays empty: the blank entry would make the row one with data.
            if (m_previousChemical.empty())
                g.clear({kPestChemical, row, kPestChemical, row});
            else
                g.setValue(kPestChemical, row, m_previousChemical);
        }
    }
    // Has to follow the restoring above: with the refused chemical still in the cell, the old one
    // could look unused and lose its slot along with its edited parameters.
    RemoveOrphanSlots(m_records.masterp, RowChemicals());
    // The row holds its new chemical now: a second change in the same cell
    // starts from it.
    m_previousChemical = g.value(kPestChemical, row);
}

void CPesticideApplication::OnButtonClickedGrid(int col, int row)
{
    if (col != kPestParameters || row < 1)
        return;
    const int c = ChemicalAt(row);
    if (c < 1)
        return; // no chemical, no parameters
    // Passing c as its own predecessor rules out taking over another chemical's slot: the call
    // finds the slot c has or appends a new one.
    const SlotResult r = AssignPesticideSlot(m_records.masterp, c, c, RowChemicals(), PestPath());
    if (r.kind != SlotResult::Ok) {
        ShowRefusal(r.kind, m_grid->Core().displayText(kPestChemical, row), r.error);
        return;
    }
    // The parameter pages get a copy of the site record, so ipanc must be back in kinds before
    // that copy is made.
    KindsForEditing();
    OpenPesticideParameters(r.slot);
}

void CPesticideApplication::OpenPesticideParameters(int slot)
{
    // On a copy, taken into this page's site record on OK (which the
    // management sheet's OK saves): a Cancel after a page refused OK must
    // not keep what the pages before it applied.
    auto site = std::make_unique<CMasterp>(m_records.masterp);
    CMyPropertySheet5 sheet(*site, slot);
    if (sheet.DoModal() == IDOK)
        m_records.masterp = *site;
}

void CPesticideApplication::OnKeyDownGrid(int key)
{
    if (key != 46)
        return;
    m_handler.OnDeleteKey(m_grid);
    // A chemical cleared from its last row gives its slot up, as Delete Entry does.
    RemoveOrphanSlots(m_records.masterp, RowChemicals());
    SetModified();
}

void CPesticideApplication::OnDeleteEntry()
{
    if (!m_grid)
        return;
    const int row = m_grid->GetActiveRow();
    // Rows from 2 on can be deleted even when empty, but row 1 only when it holds data.
    if (row >= 2 || (row >= 1 && row <= m_grid->GetDataRowCnt()))
        m_grid->Core().deleteRows(row, row);
    RemoveOrphanSlots(m_records.masterp, RowChemicals());
    // The deletion may have moved another row into this position, so the remembered chemical is
    // read again.
    if (row >= 1)
        m_previousChemical = m_grid->Core().value(kPestChemical, row);
    SetModified();
}

std::vector<GridRow> CPesticideApplication::RecordRows() const
{
    return PesticideRowsFrom(m_records.masterm, m_records.masterp);
}

// Returns the number of the refused row, or 0 when the rows were stored.
int CPesticideApplication::StoreRows(const std::vector<GridRow>& rows)
{
    std::string slotError;
    return StoreApplications(rows, slotError).row;
}

PesticideStore CPesticideApplication::StoreApplications(const std::vector<GridRow>& rows, std::string& slotError)
{
    // Taken once, before the loop over the rows, as the grid does not change while they are
    // stored.
    const std::vector<int> chemicals = RowChemicals();
    auto man = std::make_unique<CMasterm>(m_records.masterm);
    // The store stops at the first row whose callback returns -1, so slotError then holds the
    // message for that row. The callback works on the live site record, not on a copy.
    const PesticideStore r = StorePesticideRows(rows, *man, [&](int c) {
        const SlotResult s = AssignPesticideSlot(m_records.masterp, c, c, chemicals, PestPath());
        slotError = s.error;
        return s.slot;
    });
    if (r.refusal == PesticideStore::None)
        m_records.masterm = *man;
    return r;
}

// The order of steps matters. Orphans go first, so that they cannot serve as parents; sorting
// comes before the parent check, which depends on slot order; the rows are stored after sorting,
// because they record slot numbers that a swap would make stale. Encoding comes last, since
// sorting and checking read ipanc as kinds. A refusal returns false before the encoding, so the
// page goes on with kinds.
bool CPesticideApplication::OnApply()
{
    if (!m_grid)
        return CPropertyPage::OnApply();
    KindsForEditing();
    const std::vector<GridRow> rows = TakeRowsToStore();
    RemoveOrphanSlots(m_records.masterp, RowChemicals());
    SortPesticideSlots(m_records.masterp);
    const std::string problem = CheckDaughterParents(m_records.masterp);
    if (!problem.empty()) {
        NivorMessageBox(this, problem, "NIVOR2", MB_OK | MB_ICONWARNING);
        return false;
    }

    std::string slotError;
    const PesticideStore r = StoreApplications(rows, slotError);
    if (r.refusal != PesticideStore::None) {
        std::string text;
        if (r.refusal == PesticideStore::NoChemical)
            text = nivor::StrFormat("Row %d of the Pesticides grid names no pesticide.\n"
                                    "Please choose its pesticide or delete the row.",
                                    r.row);
        else if (r.refusal == PesticideStore::NoDate)
            text = nivor::StrFormat("Row %d of the Pesticides grid has no date for its \"Specific Date\" timing.\n"
                                    "Please enter the date of the application.",
                                    r.row);
        else
            text = nivor::StrFormat("Row %d of the Pesticides grid: its pesticide has no slot.\n%s", r.row,
                                    slotError.c_str());
        NivorMessageBox(this, text, "NIVOR2", MB_OK | MB_ICONWARNING);
        // Puts the cursor on the cell to correct: the offset for a missing date, the chemical for
        // the other refusals.
        m_grid->SetActiveCell(r.refusal == PesticideStore::NoDate ? kPestOffset : kPestChemical, r.row);
        return false;
    }
    EncodeParentKinds(m_records.masterp);
    // The sheet may stay open after Apply, so the next edit of parameters or the next Apply has to
    // decode first.
    m_kindsStored = true;
    return CPropertyPage::OnApply();
}
