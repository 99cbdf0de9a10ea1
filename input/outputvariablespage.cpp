/*
 * Runs the page on which output variables are picked. OnInitDialog selects the stored codes in the
 * lists and then moves them to the grid as the arrow would. From there m_selected follows the
 * lists, m_rows describes the grid's rows and m_switches sums up their ticks per kind. List clicks
 * leave the grid alone; OnTransfer rebuilds it from m_selected. Ticks are made in the grid itself,
 * so ScanGrid has to run before m_rows or m_switches is relied on, as OnTransfer and OnOK do.
 */
#include "input/outputvariablespage.h"

#include "platform/controls_lists.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "shared/cmastero.h"
#include "shared/scenariorecords.h"
#include "shared/strformat.h"

using P14 = CMyPropertyPage14;

namespace {

// The grid is not listed here: OnInitDialog creates it in row 4, below the arrow's row 3.
const DialogTemplate kOutputVariables{
    "Output Variables Selection",
    {
        {IDC_STATIC, Ctl::Static, "Scalar Variables:", 0, Cell(0, 0, 1, 3)},
        {IDC_STATIC, Ctl::Static, "Vector Variables:", 0, Cell(0, 3, 1, 3)},
        {P14::IDC_SCALAR_LIST, Ctl::List, "", Sty::MultiSel, Cell(1, 0, 1, 3)},
        {P14::IDC_VECTOR_LIST, Ctl::List, "", Sty::MultiSel, Cell(1, 3, 1, 3)},
        {IDC_STATIC, Ctl::Static, "Number selected", Sty::RightAlign, Cell(2, 0)},
        {P14::IDC_SCALAR_COUNT, Ctl::Edit, "0", Sty::ReadOnly, Cell(2, 1)},
        {P14::IDC_SCALAR_CLEAR, Ctl::Button, "Clear", 0, Cell(2, 2)},
        {IDC_STATIC, Ctl::Static, "Number selected", Sty::RightAlign, Cell(2, 3)},
        {P14::IDC_VECTOR_COUNT, Ctl::Edit, "0", Sty::ReadOnly, Cell(2, 4)},
        {P14::IDC_VECTOR_CLEAR, Ctl::Button, "Clear", 0, Cell(2, 5)},
        {P14::IDC_TRANSFER, Ctl::IconButton, "Down", 0, Cell(3, 2, 1, 2)},
    }};

// One heading row plus 20 rows of each kind makes 41, so data runs from row 2 to row 41 and a full
// transfer just fits.
constexpr int kGridRows = 1 + 2 * kMaxOutputVariables;
constexpr WinColor kHeadingColor = 0xC0C0C0;

GridDesign OutputGridDesign()
{
    GridDesign d{kGridRows,
                 {
                     {"", CellFormat::Text(), 7},
                     {"", CellFormat::Text(), 38},
                     {"", CellFormat::Text(), 25, CellAlign::Center},
                     {"", CellFormat::Text(), 29, CellAlign::Center},
                     {"", CellFormat::Text(), 18, CellAlign::Center},
                 }};
    // The headings are ordinary locked cells in row 1, which OnInitDialog fills, so the grid's own
    // headers are off.
    d.colHeaders = false;
    d.rowHeaders = false;
    return d;
}

const char* const kHeadings[] = {"Type", "Variable Name", "Concurrent Graphics", "Post-Simulation Graphics",
                                 "Tabular Output"};

} // namespace

CMyPropertyPage14::CMyPropertyPage14(ScenarioRecords& records)
    : CPropertyPage(IDD, kOutputVariables), m_records(records)
{
}

CSpreadSheet3* CMyPropertyPage14::Grid() const { return m_grid.data(); }

int CMyPropertyPage14::ListId(OutputKind kind) const
{
    return kind == OutputKind::Scalar ? IDC_SCALAR_LIST : IDC_VECTOR_LIST;
}

int CMyPropertyPage14::CountId(OutputKind kind) const
{
    return kind == OutputKind::Scalar ? IDC_SCALAR_COUNT : IDC_VECTOR_COUNT;
}

bool CMyPropertyPage14::OnInitDialog()
{
    // Must be loaded before OnTransfer below, which ticks the tabular column from these switches.
    // Its opening scan leaves them unchanged because m_rows is still empty.
    m_switches = LoadOutputSwitches(m_records.mastero);
    CPropertyPage::OnInitDialog();

    m_grid = CreateGridControl(*this, IDC_GRID, OutputGridDesign(), Cell(4, 0, 1, 6));
    m_grid->setMinimumSize(860, 240);
    GridCore& g = m_grid->Core();
    for (int c = ColType; c <= ColTabular; ++c) {
        g.setValue(c, 1, kHeadings[c - 1]);
        g.setLock({c, 1, c, 1}, true);
        g.setBackColor({c, 1, c, 1}, kHeadingColor);
    }
    if (auto* arrow = GetDlgItemAs<CButton>(IDC_TRANSFER))
        arrow->SetIconFile(":/nivor/bitmaps/319.png");

    const struct {
        OutputKind kind;
        const int32_t* codes;
        int count;
    } kinds[] = {{OutputKind::Scalar, m_records.mastero.scalarOutCodes, m_records.mastero.nScalarOut},
                 {OutputKind::Profile, m_records.mastero.profileOutCodes, m_records.mastero.nProfileOut}};
    for (const auto& k : kinds) {
        auto* list = GetDlgItemAs<CListBox>(ListId(k.kind));
        list->widget()->setMinimumSize(320, 220);
        // Headers and blank rows are added too, so that a list index equals a catalogue row.
        for (const OutputCatalogueRow& row : OutputCatalogue(k.kind))
            list->AddString(row.text);
        std::vector<int>& selected = m_selected[int(k.kind)];
        selected = RowsOfStoredCodes(k.kind, k.codes, k.count);
        for (int row : selected)
            list->SetSel(row, true);
        SetDlgItemText(CountId(k.kind), nivor::StrFormat("%d", int(selected.size())));
        const OutputKind kind = k.kind;
        // Connected after the stored rows are selected, so this filling cannot reach
        // OnListSelChange. The lambda holds its own copy of the kind because the kinds array is
        // gone once this method returns.
        OnSelChange(ListId(kind), [this, kind] { OnListSelChange(kind); });
    }
    OnClicked(IDC_SCALAR_CLEAR, [this] { OnClear(OutputKind::Scalar); });
    OnClicked(IDC_VECTOR_CLEAR, [this] { OnClear(OutputKind::Profile); });
    OnClicked(IDC_TRANSFER, [this] { OnTransfer(); });
    SetToolTip(IDC_TRANSFER, "Move the selected variables into the table below");

    OnTransfer();
    ScanGrid();
    return true;
}

void CMyPropertyPage14::OnListSelChange(OutputKind kind)
{
    auto* list = GetDlgItemAs<CListBox>(ListId(kind));
    std::vector<int>& selected = m_selected[int(kind)];
    // `selected` still holds the rows accepted last time, the state to fall back on, so it may be
    // overwritten only after this call.
    const ListSelection accepted = AcceptListSelection(kind, selected, list->GetSelItems());
    // The rebuilt selection keeps the list where the user scrolled it.
    const int top = list->GetTopIndex();
    list->SetSel(-1, false);
    for (int row : accepted.rows)
        list->SetSel(row, true);
    list->SetTopIndex(top);
    selected = accepted.rows;
    SetDlgItemText(CountId(kind), nivor::StrFormat("%d", int(selected.size())));
    // Shown last, when list, count and m_selected agree again: a 21st pick is already undone and
    // the count reads 20.
    if (accepted.overLimit)
        NivorMessageBox(this, OverLimitMessage(kind), "NIVOR2", MB_OK);
}

// The grid keeps its rows, so OK after Clear still stores them unless the arrow is pressed first.
void CMyPropertyPage14::OnClear(OutputKind kind)
{
    GetDlgItemAs<CListBox>(ListId(kind))->SetSel(-1, false);
    m_selected[int(kind)].clear();
    SetDlgItemText(CountId(kind), "0");
}

void CMyPropertyPage14::OnTransfer()
{
    if (!m_grid)
        return;
    // The tabular ticks of the rows shown now carry over to the new rows.
    ScanGrid();
    // The carry-over works per kind, not per row: if one of 8 scalar rows is ticked as tabular,
    // scalarTabular is 1 and every new scalar row starts ticked.
    const OutputTransfer t =
        TransferOutputRows(m_selected[int(OutputKind::Scalar)], m_selected[int(OutputKind::Profile)], m_switches);
    if (t.scalarCapped)
        NivorMessageBox(this, TransferCapMessage(OutputKind::Scalar), "NIVOR2", MB_OK);
    if (t.profileCapped)
        NivorMessageBox(this, TransferCapMessage(OutputKind::Profile), "NIVOR2", MB_OK);

    GridCore& g = m_grid->Core();
    const GridBlock data{ColType, kFirstDataRow, ColTabular, kGridRows};
    // The whole data block is reset because the new rows may be fewer. Going from 12 rows to 5
    // leaves grid rows 7 to 13 to be emptied and turned from check boxes back into text.
    g.setLock(data, false);
    g.clear(data);
    g.setFormat(data, CellFormat::Text());
    m_rows = t.rows;
    int row = kFirstDataRow;
    for (const OutputGridRow& r : m_rows) {
        g.setFormat({ColConcurrent, row, ColTabular, row}, CellFormat::Check());
        g.setRowValues(row, {r.kind == OutputKind::Scalar ? "Scalar" : "Vector", r.text, "0",
                             r.postGraphics ? "1" : "0", r.tabular ? "1" : "0"});
        ++row;
    }
    // Type and name only say what a row is; the ticks are the user's.
    g.setLock({ColType, kFirstDataRow, ColName, kGridRows}, true);
}

void CMyPropertyPage14::ScanGrid()
{
    if (!m_grid)
        return;
    const GridCore& g = m_grid->Core();
    // Entry i of m_rows belongs to grid row i + 2. OnTransfer sets both together, and any other
    // change to one must keep this pairing.
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const int row = kFirstDataRow + int(i);
        // Anything but "1", an empty cell included, counts as unticked.
        m_rows[i].postGraphics = g.value(ColPost, row) == "1";
        m_rows[i].tabular = g.value(ColTabular, row) == "1";
    }
    m_switches = ScanOutputSwitches(m_rows, m_switches);
}

void CMyPropertyPage14::OnOK()
{
    // Picks up ticks made since the last move, which so far exist only in the grid's cells.
    ScanGrid();
    StoreOutputSelection(m_rows, m_switches, m_records.mastero);
}
