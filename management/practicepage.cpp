/*
 * Common behaviour of the pages that edit one kind of operation in a grid: creation, refresh on
 * activation, and storing on Apply. CreatePracticeGrid must come before the first activation,
 * which records the rows as shown and as stored. Apply goes through StorePracticeRows, which
 * compares the grid with those rows and passes the result to StoreRows. Until the grid exists,
 * activation and storing leave the practice data alone.
 */
#include "management/practicepage.h"

#include "management/practicegrid.h"
#include "platform/griddesign.h"
#include "platform/gridcore/gridcore.h"
#include "platform/gridcontrol.h"
#include "shared/scenariostate.h"
#include "shared/strformat.h"

#include <algorithm>

namespace {

const QSize kGridMinimum(900, 360);

} // namespace

CPracticePage::CPracticePage(ScenarioRecords& records, const ScenarioState& state, int idd, const DialogTemplate& t,
                             int maxRows, int offsetCol)
    : CPropertyPage(idd, t), m_records(records), m_state(state), m_maxRows(maxRows), m_offsetCol(offsetCol)
{
}

// Before creation the grid is not yet among the controls, so its minimum is added by hand:
// controls of 700 by 80 give 900 by 440. Afterwards the base class's size is used as it is.
QSize CPracticePage::PageSizeHint() const
{
    const QSize controls = CPropertyPage::PageSizeHint();
    if (IsCreated())
        return controls;
    // The grid made in OnInitDialog goes below the page's texts.
    return {std::max(controls.width(), kGridMinimum.width()), controls.height() + kGridMinimum.height()};
}

void CPracticePage::CreatePracticeGrid(int id, const GridDesign& design, const Place& place, Gestures gestures)
{
    m_grid = CreateGridControl(*this, id, design, place);
    m_grid->setMinimumSize(kGridMinimum);
    WrapGridHeaders(*m_grid, 4);
    m_grid->onChange = [this](int col, int row) { OnChangeGrid(col, row); };
    if (gestures.menuAndDelete)
        m_handler.Attach(this, m_grid);
    // Copied to a local because the handler outlives the gestures argument.
    const bool sort = gestures.headerSort;
    m_grid->onDblClick = [this, sort](int col, int row) {
        // Without header sorting, a double click on any cell just marks the page modified.
        if (!sort) {
            SetModified();
            return;
        }
        if (row != 0 || col < 1)
            return;
        m_grid->Sort(-1, 1, -1, m_grid->GetDataRowCnt(), col, true);
        SetModified();
    };
}

bool CPracticePage::OnSetActive()
{
    if (m_grid) {
        m_grid->SetMaxRows(m_maxRows);
        RefreshCropColumn(m_grid->Core(), m_state.selectedCrops, StoredCount(), StoredCrops());
        // Done on the first activation alone, after the crop column is refreshed. Taking the rows
        // again on a later visit would make the user's edits so far look untouched, and they would
        // be replaced by the recorded values.
        if (!m_rowsShown) {
            m_rowsShown = true;
            m_shownRows = ReadPracticeRows(m_grid->Core());
            m_recordRows = RecordRows();
        }
    }
    return CPropertyPage::OnSetActive();
}

std::vector<GridRow> CPracticePage::TakeRowsToStore()
{
    GridCore& g = m_grid->Core();
    // The empty rows are deleted while the arguments are evaluated, before the predicate is first
    // called, so its row numbers fit the shortened grid.
    return UntouchedAsStored(TakePracticeRows(g), m_shownRows, m_recordRows,
                             [&g](int row, int col) { return g.isLocked(col, row); });
}

bool CPracticePage::StorePracticeRows()
{
    if (!m_grid)
        return true;
    // StoreRows answers 0 for success, else the 1-based row that lacks a date. As empty rows are
    // gone by then, that number is also the grid row to which the cursor is sent.
    const int bad = StoreRows(TakeRowsToStore());
    if (bad == 0)
        return true;
    NivorMessageBox(this,
                    nivor::StrFormat("Row %d of the %s grid has no date for its \"Specific Date\" timing.\n"
                                     "Please enter the date of the operation.",
                                     bad, GetCaption().c_str()),
                    "NIVOR2", MB_OK | MB_ICONWARNING);
    m_grid->SetActiveCell(m_offsetCol, bad);
    return false;
}

bool CPracticePage::OnApply()
{
    // The order matters: the base class's OnApply runs only once the rows are stored.
    return StorePracticeRows() && CPropertyPage::OnApply();
}
