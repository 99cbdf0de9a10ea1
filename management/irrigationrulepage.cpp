#include "management/irrigationrulepage.h"

#include "management/irrigationchecks.h"
#include "management/irrigationconversion.h"
#include "management/irrigationgrids.h"
#include "management/practicegrid.h"
#include "management/sidefiledialog.h"
#include "platform/gridcontrol.h"
#include "platform/unreadprompt.h"
#include "shared/cmasterm.h"
#include "shared/convert.h"
#include "shared/fileops.h"
#include "shared/scenariostate.h"

namespace {

// The room a rule page asks of its sheet where the screen has it...
const QSize kGridRoom(1000, 380);
// ...and the width the grid narrows to where it has not: the grid then
// scrolls its columns itself, its own scroll bar on the page (at its full
// width it lay beyond the page of a 1024x600 screen).
constexpr int kGridLeastWidth = 600;

} // namespace

CIrrigationRulePage::CIrrigationRulePage(CMasterm& management, int idd, const DialogTemplate& t, int gridId, int kind,
                                         std::string scenarioDir, const ScenarioState& state)
    : CPropertyPage(idd, t), m_management(management), m_state(state), m_gridId(gridId), m_kind(kind),
      m_scenarioDir(std::move(scenarioDir))
{
    SetGridRoom(kGridRoom);
}

bool CIrrigationRulePage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_grid = CreateGridControl(*this, m_gridId,
                               IrrigationGridDesign(m_kind, m_state.selectedCrops, m_state.gridDateMin, m_state.gridDateMax));
    m_grid->setMinimumSize(kGridLeastWidth, kGridRoom.height());
    WrapGridHeaders(*m_grid, 6);
    m_grid->onChange = [this](int col, int row) { OnChangeGrid(col, row); };
    m_handler.Attach(this, m_grid);
    m_grid->onDblClick = [this](int col, int row) {
        if (row != 0 || col < 1)
            return;
        const int rows = m_grid->GetDataRowCnt(), cols = m_grid->GetDataColCnt();
        m_grid->SetSelection(1, 1, cols, rows);
        if (SortsOnHeader())
            m_grid->Sort(-1, 1, -1, rows, col, true);
        SetModified();
    };

    GridCore& g = m_grid->Core();
    const std::string file = IrrigationGridFile(m_kind);
    const std::string path = IrrigationFilePath(m_scenarioDir, file);
    std::string error;
    m_unread = {file, "rule", "rules", 0, {}};
    if (!nivor::PathExists(path)) {
        int row = 0;
        for (int r = 0; r < m_management.IrrigationCount() && row < g.maxRows(); ++r)
            if (m_management.itoi[r] == m_kind)
                g.setValue(kIrrCrop, ++row, IntToStr(m_management.iipl[r] - 1));
    } else if (!LoadIrrigationGridFile(g, path, error)) {
        // The scenario's rules of this kind in its place, as the Irrigation
        // page converts them; the file is replaced only when the user agrees.
        RebuildIrrigationGrid(m_management, m_kind, g);
        m_unread.count = nivor::kWholeFileUnread;
        m_unread.error = error + "\n" + RulesShownInstead(m_kind, g.dataRowCount());
    }
    // The file keeps values only: the rate locks follow each row's method again.
    for (int r = 1; r <= g.dataRowCount(); ++r)
        LockRate(r);
    m_opened = g.tabText();
    ShowUnreadOnOpen(this, m_unread, false);
    return true;
}

void CIrrigationRulePage::LockRate(int row)
{
    GridCore& g = m_grid->Core();
    LockCells(g, kIrrRate, kIrrRate, row, g.displayText(kIrrMethod, row) != "Sprinkler");
}

void CIrrigationRulePage::OnChangeGrid(int col, int row)
{
    SetModified();
    if (col == kIrrMethod && row >= 1)
        LockRate(row);
}

bool CIrrigationRulePage::RatesAccepted()
{
    if (SprinklerRatesValid(m_grid->Core()))
        return true;
    NivorMessageBox(this, kSprinklerRateMessage, "NIVOR2", MB_OK);
    return false;
}

bool CIrrigationRulePage::OnKillActive()
{
    if (m_grid && ChecksRatesOnLeaving() && !RatesAccepted())
        return false;
    return CPropertyPage::OnKillActive();
}

bool CIrrigationRulePage::OnApply()
{
    SideFileGroup group;
    return PrepareApply(group) && WriteSideFileGroup(this, group) && CPropertyPage::OnApply();
}

bool CIrrigationRulePage::PrepareApply(SideFileGroup& group)
{
    if (!m_grid)
        return true;
    // Nothing edited, nothing written: the file stays as it was, and so need
    // not pass the checks of what is written.
    const bool edited = m_grid->Core().tabText() != m_opened;
    if (edited) {
        const std::string rows = CheckIrrigationRowsComplete(m_grid->Core(), m_kind);
        if (!rows.empty()) {
            NivorMessageBox(this, rows, "NIVOR2", MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        const std::string dates = CheckDates();
        if (!dates.empty()) {
            NivorMessageBox(this, dates, CheckCaption(), CheckIcon());
            return false;
        }
        if (!RatesAccepted())
            return false;
    }
    // A file that cannot be written would lose the rules when the Irrigation
    // page reads the old one: the sheet stays open so they can be saved.
    SideFileSave save;
    save.path = IrrigationFilePath(m_scenarioDir, IrrigationGridFile(m_kind));
    save.text = [this] { return m_grid->Core().gridFileText(true); };
    save.notSaved = "The irrigation rules could not be saved:\n";
    if (!PrepareSideFileSave(this, m_unread, edited, {}, save, group))
        return false;
    // The grid as saved is the one to compare with from now on.
    group.stores.push_back([this, edited, saved = m_grid->Core().tabText()] {
        if (edited) {
            m_unread.count = 0; // the file now holds what the page shows
            m_opened = saved;
        }
        StoreExtras();
    });
    return true;
}
