#include "runs/batchrundlg.h"

#include "platform/controls_lists.h"
#include "platform/prompter.h"
#include "runs/batchprepare.h"
#include "shared/paths.h"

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

CBatchRun::CBatchRun(std::string projectDir, std::vector<std::string> scenarios,
                     std::function<void(const std::string&)> accepted, QWidget* parent)
    : CDialog(IDD, kBatchRun, parent), m_projectDir(std::move(projectDir)), m_scenarios(std::move(scenarios)),
      m_accepted(std::move(accepted))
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
    list->SetStatusImages({":/nivor/bitmaps/199_0.png", ":/nivor/bitmaps/199_1.png", ":/nivor/bitmaps/199_2.png"});
    list->SetCheckBoxes(true);
    list->InsertColumn(0, "Name", LVCFMT_LEFT, 220);
    list->widget()->setMinimumWidth(360);
    m_rowScenario.clear();
    m_status.clear();
    for (std::size_t i = 0; i < m_scenarios.size(); ++i) {
        // A scenario whose "Scenario.qvp" cannot be read gets no row.
        const int status = ScenarioResultsStatus(nivor::JoinPath(m_projectDir, m_scenarios[i]));
        if (status < 0)
            continue;
        const int image = status == 0 ? 2 : 0;
        list->InsertItem(static_cast<int>(m_rowScenario.size()), m_scenarios[i], image);
        m_rowScenario.push_back(static_cast<int>(i));
        m_status.push_back(image);
    }
    return true;
}

void CBatchRun::OnMarkAll(bool check)
{
    auto* list = GetDlgItemAs<CListCtrl>(IDC_SCENARIOS);
    for (int row = 0; row < list->GetItemCount(); ++row)
        list->SetCheck(row, check);
}

void CBatchRun::OnMarkAllRed()
{
    auto* list = GetDlgItemAs<CListCtrl>(IDC_SCENARIOS);
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (m_status[static_cast<std::size_t>(row)] == 2)
            list->SetCheck(row, true);
}

void CBatchRun::OnOK()
{
    auto* list = GetDlgItemAs<CListCtrl>(IDC_SCENARIOS);
    queue.clear();
    for (int row = 0; row < list->GetItemCount(); ++row) {
        if (!list->GetCheck(row))
            continue;
        const std::string& name = m_scenarios[static_cast<std::size_t>(m_rowScenario[static_cast<std::size_t>(row)])];
        const std::string dir = nivor::JoinPath(m_projectDir, name);
        const BatchPrepareResult r = PrepareBatchScenario(dir, name);
        if (!r.accepted) {
            AfxMessageBox(r.message, MB_OK | MB_ICONWARNING);
            continue;
        }
        if (m_accepted)
            m_accepted(dir);
        queue.push_back(dir);
    }
    EndDialog(IDOK);
}
