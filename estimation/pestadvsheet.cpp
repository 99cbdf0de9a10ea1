/*
 * Puts the suite's derivative test behind one button. A click runs it over the scenario's log
 * parameters, then reloads the results text and shows a message when the test failed or left
 * something to tell. The sheet itself only passes the runner and the scenario folder on to its
 * page.
 */
#include "estimation/pestadvsheet.h"

#include "estimation/pestrunner.h"
#include "estimation/pestrunresults.h"
#include "shared/workbenchdirs.h"

namespace {

DialogTemplate JactestTemplate()
{
    return {"Jactest",
        {
            {1946, Ctl::Button, "Run JACTEST"},
            {1947, Ctl::Static, "Run JACTEST to find bad derivatives.\nCheck data.jac for last results.", Sty::MultiLine},
        }};
}

} // namespace

CPEST_Adv_Jactest::CPEST_Adv_Jactest(CPestRunner& runner, std::string scenarioDir)
    : CPropertyPage(336, JactestTemplate()), m_runner(runner), m_scenarioDir(std::move(scenarioDir))
{
}

CPEST_Adv_Jactest::~CPEST_Adv_Jactest() = default;

bool CPEST_Adv_Jactest::OnInitDialog()
{
    OnClicked(1946, [this] { OnRunJactest(); });
    return CPropertyPage::OnInitDialog();
}

void CPEST_Adv_Jactest::OnRunJactest()
{
    std::string message;
    const bool ok = nivor::RunJactestOverLogParameters(m_runner, m_scenarioDir, message);
    ShowResults();
    // A test that gave its results may still have a file to tell of.
    if (!ok || !message.empty())
        NivorMessageBox(this, message, "NIVOR2", ok ? MB_OK | MB_ICONWARNING : MB_OK);
}

void CPEST_Adv_Jactest::ShowResults()
{
    SetDlgItemText(1947, nivor::JactestResultsText(m_scenarioDir));
}

CPEST_AdvSheet::CPEST_AdvSheet(CPestRunner& runner, const std::string& scenarioDir, const std::string& title,
                               QWidget* parent, int selectPage)
    : CPropertySheet(title, parent, selectPage), m_jactest(runner, scenarioDir)
{
    AddPage(&m_jactest);
}

CPEST_AdvSheet::~CPEST_AdvSheet()
{
    // The page is a member and is destroyed before the base sheet, so it is taken out first;
    // otherwise the sheet would still list a page that is gone.
    RemovePage(0);
}
