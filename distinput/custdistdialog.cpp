/*
 * Lets the user edit one property's custom value sets in a grid that can hold a set per column or
 * a set per row. Opening shapes and labels the grid, fills it from the file and keeps a snapshot
 * of what it then shows. UsedSets turns the grid back into sets in either orientation, and the
 * validity check, the edit test and the save all work from it. The settings record changes only
 * after a successful save, so its count follows the file.
 */
#include "distinput/custdistdialog.h"

#include "platform/gridcontrol.h"
#include "platform/griddesign.h"
#include "platform/prompter.h"
#include "platform/spreadsheet3.h"
#include "platform/unreadprompt.h"
#include "shared/checkednumbers.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

DialogTemplate LayerEntryTemplate()
{
    return {"Layer Entry Data",
        {
            {IDC_STATIC, Ctl::Static,
                "Custom Distribution Input Screen\nInsert a uniform number of entries per layer.\nClick the transpose "
                "button to transpose the columns and layers.",
                Sty::MultiLine},
            {CDISTINPUT_Edit_CustDist::kTransposeId, Ctl::Button, "Transpose"},
            {IDOK, Ctl::Button, "OK"},
            {IDCANCEL, Ctl::Button, "Cancel"},
        }};
}

std::string Label(const char* format, int n)
{
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

} // namespace

// The settings and the site are held by reference and must outlive the dialog. The property is
// clamped to a valid index, so 7 becomes 3.
CDISTINPUT_Edit_CustDist::CDISTINPUT_Edit_CustDist(std::string scenarioDir, int property, CDistInputSettings& settings,
                                                   const CMasterp& site, QWidget* parent)
    : CDialog(361, LayerEntryTemplate(), parent), m_scenarioDir(std::move(scenarioDir)), m_settings(settings),
      m_site(site), m_nProperty(std::clamp(property, 0, custdist::kProperties - 1))
{
}

int CDISTINPUT_Edit_CustDist::Horizons() const
{
    // A site without horizons still gets one layer, so the grid has at least one row.
    return std::max(m_site.HorizonCount(), 1);
}

bool CDISTINPUT_Edit_CustDist::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(custdist::PropertyName(m_nProperty));
    // The grid and its handlers are set up once; a repeated initialization reuses them and only
    // restores the shape, labels and values.
    if (!m_grid) {
        GridDesign design(Horizons());
        design.columns.assign(kInitialColumns, GridColumnDesign({}, CellFormat::Text(), 8));
        m_grid = CreateGridControl(*this, kGridId, design);
        m_grid->setMinimumSize(760, 320);
        m_commands.Attach(this, m_grid);
        OnClicked(kTransposeId, [this] { OnTranspose(); });
    }
    // Must come before LoadFile, which places sets in columns and takes its limits from the grid's
    // current size.
    LabelGrid(Horizons(), kInitialColumns, false);
    LoadFile();
    return true;
}

void CDISTINPUT_Edit_CustDist::LabelGrid(int rows, int cols, bool setsAreRows)
{
    GridCore& g = m_grid->Core();
    g.setMaxRows(rows);
    m_grid->SetMaxCols(cols);
    // Labels on the first 100 sets; more columns exist so the grid is wider than any profile.
    for (int r = 1; r <= rows; ++r)
        g.setRowHeader(r, setsAreRows ? (r <= 100 ? Label("Set %d", r) : std::string()) : Label("Layer %d", r));
    for (int c = 1; c <= cols; ++c)
        g.setHeader(c, setsAreRows ? Label("Layer %d", c) : (c <= 100 ? Label("Set %d", c) : std::string()));
}

void CDISTINPUT_Edit_CustDist::LoadFile()
{
    custdist::Sets sets;
    int notes = 0;
    m_unread.count = 0;
    if (custdist::LoadSets(m_scenarioDir, m_nProperty, sets, &notes)) {
        GridCore& g = m_grid->Core();
        const int rows = g.maxRows();
        const int cols = g.maxCols();
        int beyond = 0;
        for (size_t s = 0; s < sets.size(); ++s)
            for (size_t d = 0; d < sets[s].size(); ++d) {
                // With 4 rows, the fifth value of a set has d = 4 and is left out. It is counted
                // only if it holds text, since dropping an empty one loses nothing.
                if (int(s) >= cols || int(d) >= rows) {
                    beyond += !sets[s][d].empty();
                    continue;
                }
                m_grid->SetCol(int(s) + 1);
                m_grid->SetRow(int(d) + 1);
                m_grid->SetValue(sets[s][d]);
            }
        m_unread = {custdist::kFileName, "value or note", "values and notes", notes + beyond, {}};
    }
    // The snapshot is read back from the grid, not taken from the file's sets, because UsedSets
    // pads all sets to the same length. Comparing against the file's uneven sets would report an
    // edit nobody made.
    m_shown = UsedSets();
    if (m_unread.any())
        ShowUnreadOnOpen(this, m_unread, false);
}

bool CDISTINPUT_Edit_CustDist::IsNormalOrientation() const
{
    // The orientation is not stored but inferred from the column count: a transposed grid has
    // exactly Horizons() columns, so the test fails for it.
    return m_grid->GetMaxCols() > Horizons();
}

custdist::Sets CDISTINPUT_Edit_CustDist::UsedSets() const
{
    const int rows = m_grid->GetDataRowCnt();
    const int cols = m_grid->GetDataColCnt();
    const bool byColumn = IsNormalOrientation();
    const int setCount = byColumn ? cols : rows;
    const int layerCount = byColumn ? rows : cols;
    custdist::Sets sets(size_t(std::max(setCount, 0)));
    for (int s = 1; s <= setCount; ++s)
        for (int d = 1; d <= layerCount; ++d) {
            // Reading a cell means moving the grid's current position to it, so this const method
            // still changes the current row and column.
            m_grid->SetCol(byColumn ? s : d);
            m_grid->SetRow(byColumn ? d : s);
            sets[size_t(s - 1)].push_back(m_grid->GetValue());
        }
    return sets;
}

bool CDISTINPUT_Edit_CustDist::HasMissingValue() const
{
    for (const std::vector<std::string>& set : UsedSets())
        for (const std::string& text : set) {
            double value = 0;
            // A set shorter than the longest one shows up here as empty text, which does not
            // parse. A typed 0 also counts as missing.
            if (ParseDouble(text, value) != NumberStatus::Ok || value == 0)
                return true;
        }
    return false;
}

void CDISTINPUT_Edit_CustDist::OnOK()
{
    // Runs even when nothing was edited, so incomplete sets already in the file also block OK. A
    // grid with no data has no sets and passes.
    if (HasMissingValue()) {
        NivorMessageBox(this,
            "Error: one or more of the supplied horizons is less than the number of horizons.\nData must match the "
            "number of horizons.",
            "NIVOR2", MB_OK | MB_ICONERROR);
        return;
    }
    switch (AskBeforeSideFileSave(this, m_unread, UsedSets() != m_shown)) {
    case SaveStep::StayOpen:
        return;
    case SaveStep::LeaveFile:
        // Closes as OK without writing, so the file and the record's count both stay as they were.
        EndDialog(IDOK);
        return;
    case SaveStep::Write:
        break;
    }
    if (SaveFile())
        EndDialog(IDOK);
}

bool CDISTINPUT_Edit_CustDist::SaveFile()
{
    const custdist::Sets sets = UsedSets();
    const nivor::FileResult saved = custdist::SaveSets(m_scenarioDir, m_nProperty, sets);
    if (!saved.ok) {
        // The old file stays whole and the count keeps matching it.
        NivorMessageBox(this, "Error saving the updated data\n" + saved.error, "NIVOR2", MB_OK | MB_ICONERROR);
        return false;
    }
    m_settings.anCustomSets[m_nProperty] = int32_t(sets.size());
    // What the file holds now is what the grid shows.
    m_shown = sets;
    m_unread.count = 0;
    return true;
}

void CDISTINPUT_Edit_CustDist::OnTranspose()
{
    if (AskBeforeDestroying(this, "Data will be lost performing this action!\nDo you wish to continue?", "NIVOR2",
                            MB_OKCANCEL | MB_ICONWARNING, IDOK, "Transpose")
        != IDOK)
        return;
    // With 4 horizons and 120 columns the grid becomes 120 rows by 4 columns; the next transpose
    // uses those 120 rows as the column count and restores the first shape.
    const int rows = m_grid->GetMaxRows();
    const int cols = m_grid->GetMaxCols();
    // Values stay in their cells: only the shape and the labels change.
    if (IsNormalOrientation())
        LabelGrid(cols, Horizons(), true);
    else
        LabelGrid(Horizons(), rows, false);
}
