/*
 * Shows a project's scenarios as a check list and turns the checked ones into a queue of folders
 * for a batch run. Rows are inserted in the order of m_scenarios, and the later methods use the
 * row number as index into that vector, so sorting the list or removing rows would pair a check
 * mark with the wrong scenario. OnOK puts each checked row through holdScenario and then
 * CheckBatchScenario, and queues it only if both agree. The caller has to set holdScenario before
 * the dialog runs and read the queue afterwards.
 */
#include "runs/batchrundlg.h"

#include "platform/controls_lists.h"
#include "platform/prompter.h"
#include "runs/batchprepare.h"
#include "shared/paths.h"
#include "shared/resultslight.h"

namespace {

const DialogTemplate kBatchRun{"Batch Simulation Selection",
                               {
                                   {IDC_STATIC, Ctl::Static,
                                    "Select all the scenarios that you \nwould like to run in batch", 0, Cell(0, 0, 1, 3)},
                                   {CBatchRun::IDC_SCENARIOS, Ctl::Report, "", 0, Cell(1, 0, 1, 3)},
                                   {CBatchRun::IDC_MARK_ALL, Ctl::Button, "Mark All", 0, Cell(2, 0)},
                                   {CBatchRun::IDC_CLEAR_ALL, Ctl::Button, "Clear All", 0, Cell(2, 1)},
                                   {CBatchRun::IDC_MARK_ALL_RED, Ctl::Button, "Mark All Red", 0, Cell(2, 2)},
                                   {IDOK, Ctl::Button, "OK"},
                                   {IDCANCEL, Ctl::Button, "Cancel"},
                               }};

} // namespace

CBatchRun::CBatchRun(std::string projectDir, std::vector<Scenario> scenarios, QWidget* parent)
    : CDialog(IDD, kBatchRun, parent), m_projectDir(std::move(projectDir)), m_scenarios(std::move(scenarios))
{
    OnClicked(IDC_MARK_ALL, [this] { OnMarkAll(true); });
    OnClicked(IDC_CLEAR_ALL, [this] { OnMarkAll(false); });
    OnClicked(IDC_MARK_ALL_RED, [this] { OnMarkAllRed(); });
}

bool CBatchRun::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* list = GetDlgItemAs<CListCtrl>(IDC_SCENARIOS);
    list->DeleteAllItems();
    list->SetStatusImages(nivor::kResultsLightImages);
    list->SetCheckBoxes(true);
    list->InsertColumn(0, "Name", LVCFMT_LEFT, 220);
    list->widget()->setMinimumWidth(360);
    for (std::size_t i = 0; i < m_scenarios.size(); ++i)
        list->InsertItem(static_cast<int>(i), m_scenarios[i].name, nivor::StatusImage(m_scenarios[i].status));
    return true;
}

void CBatchRun::OnMarkAll(bool check)
{
    auto* list = GetDlgItemAs<CListCtrl>(IDC_SCENARIOS);
    for (int row = 0; row < list->GetItemCount(); ++row)
        list->SetCheck(row, check);
}

// Only adds check marks: a green row checked by hand stays checked. With statuses 1, 0 and 2, the
// second and third rows get checked and the first keeps its state.
void CBatchRun::OnMarkAllRed()
{
    auto* list = GetDlgItemAs<CListCtrl>(IDC_SCENARIOS);
    // A scenario never run needs its run as much as one whose input changed.
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (nivor::StatusImage(m_scenarios[static_cast<std::size_t>(row)].status) != nivor::kLightGreen)
            list->SetCheck(row, true);
}

void CBatchRun::OnOK()
{
    auto* list = GetDlgItemAs<CListCtrl>(IDC_SCENARIOS);
    // A second OK on the same dialog object must not add to the folders of the first.
    queue.clear();
    for (int row = 0; row < list->GetItemCount(); ++row) {
        if (!list->GetCheck(row))
            continue;
        const std::string& name = m_scenarios[static_cast<std::size_t>(row)].name;
        const std::string dir = nivor::JoinPath(m_projectDir, name);
        // With no callback set, the scenario goes straight to the check. A refusal is passed over
        // without a message because the caller gives it.
        if (holdScenario && !holdScenario(dir))
            continue;
        // Only checked now: a scenario is readied when its turn comes, so
        // that one a cancel never reaches is left as it was.
        const BatchPrepareResult r = CheckBatchScenario(dir, name);
        if (!r.accepted) {
            // Each refused scenario gets its own message, and the loop goes on with the rest.
            AfxMessageBox(r.message, MB_OK | MB_ICONWARNING);
            continue;
        }
        queue.push_back(dir);
    }
    // Closes with IDOK even when every scenario was refused or none was checked, so the caller
    // must test for an empty queue.
    EndDialog(IDOK);
}
