#include "estimation/pestrunsheet.h"

#include "estimation/outputresultspage.h"
#include "estimation/pestrunmain.h"
#include "estimation/rmseresultspage.h"
#include "estimation/linearpage.h"
#include "estimation/nonlinearpage.h"
#include "estimation/pestrunner.h"
#include "estimation/uncertaintypage.h"
#include "platform/runsheet.h"
#include "shared/pestsettings.h"
#include "shared/store.h"

CPEST_RunSheet::CPEST_RunSheet(const std::string& scenarioDir, const std::string& title, CPestSettings* settings,
                               QWidget* parent, int selectPage)
    : CPropertySheet(title, parent, selectPage), m_pSettings(settings)
{
    m_main = std::make_unique<CPEST_Run_Main>(settings, scenarioDir);
    CreateLaterPages(scenarioDir);
    AddPage(m_main.get());
    m_main->SetSheet(this);
}

CPEST_RunSheet::~CPEST_RunSheet()
{
    // The pages leave the sheet before they are deleted.
    RemovePagesFrom(0);
    DeleteLaterPages();
    m_main.reset();
}

int CPEST_RunSheet::RemovePagesFrom(int first)
{
    const int count = GetPageCount();
    for (int i = count - 1; i >= first && i >= 0; --i)
        RemovePage(i);
    return count;
}

bool CPEST_RunSheet::ActivatePage(int index)
{
    return SetActivePage(index);
}

// ---------------------------------------------------------------------------
// The later pages. Each is added only while the sheet holds exactly the
// pages before it, so a refresh never adds one twice or out of order.

void CPEST_RunSheet::CreateLaterPages(const std::string& scenarioDir)
{
    // Uncertainty control, non-linear, linear and the two result pages: made here.
    m_rmseResults = std::make_unique<CPEST_Run_Uncertainty_Results>(scenarioDir);
    m_outputResults = std::make_unique<CPEST_Run_Uncertainty_Results2>(scenarioDir);
    m_uncertainty = std::make_unique<CPEST_Run_Uncertainty>(scenarioDir);
    m_uncertainty->SetSheet(this);
    m_linear = std::make_unique<CPEST_Run_Linear>();
    m_linear->SetSheet(this);
    m_nonlinear = std::make_unique<CPEST_Run_Nonlinear>(scenarioDir);
    m_nonlinear->SetSheet(this);
}

void CPEST_RunSheet::DeleteLaterPages()
{
    m_nonlinear.reset();
    m_linear.reset();
    m_uncertainty.reset();
}

void CPEST_RunSheet::AddUncertaintyPage()
{
    if (GetPageCount() != 1)
        return;
    AddPage(m_uncertainty.get());
}

void CPEST_RunSheet::AddLinearPage()
{
    if (GetPageCount() != 2)
        return;
    AddPage(m_linear.get());
}

void CPEST_RunSheet::AddNonlinearPage()
{
    if (GetPageCount() != 2)
        return;
    AddPage(m_nonlinear.get());
}

void CPEST_RunSheet::AddRmseResultsPage()
{
    if (GetPageCount() != 3)
        return;
    AddPage(m_rmseResults.get());
}

void CPEST_RunSheet::AddOutputResultsPage()
{
    if (GetPageCount() != 4)
        return;
    AddPage(m_outputResults.get());
}

// ---------------------------------------------------------------------------

int RunPestRunSheet(QWidget* parent, const std::string& scenarioDir, const std::string& scenarioName)
{
    // The runner works on this scenario while the sheet is open, and on none after it.
    g_PestRunner.SetScenario(scenarioDir, scenarioName);
    int result;
    {
        CPEST_RunSheet sheet(scenarioDir, "PEST - Run Controls", &g_PestSettings, parent, 0);
        result = DoModalSavingOnClose(sheet, [&scenarioDir] { return SaveStore005(scenarioDir); });
    }
    g_PestRunner.SetScenario({}, {});
    return result;
}
