#include "distinput/distinputeditsheet.h"

#include "platform/runsheet.h"
#include "shared/store.h"

CDISTINPUT_EditRunSheet::CDISTINPUT_EditRunSheet(const std::string& scenarioDir, const std::string& scenarioName,
                                                 const std::string& title, QWidget* parent, int selectPage)
    : CPropertySheet(title, parent, selectPage)
{
    // ---- pages: building order, then tab order ---------------------------
    m_main = std::make_unique<CDISTINPUT_Edit_Main>();
    m_waterCap = std::make_unique<CDISTINPUT_Edit_WaterCap>(scenarioDir);
    m_waterMove = std::make_unique<CDISTINPUT_Edit_WaterMove>();
    m_soil = std::make_unique<CDISTINPUT_Edit_Soil>();
    m_cultivar = std::make_unique<CDISTINPUT_Edit_Cultivar>(scenarioDir);
    m_rmseResults = std::make_unique<CDISTINPUT_Run_RMSES>(scenarioDir, scenarioName);
    m_r2Results = std::make_unique<CDISTINPUT_Run_R2S>(scenarioDir, scenarioName);

    AddPage(m_main.get());
    AddPage(m_soil.get());
    AddPage(m_waterMove.get());
    AddPage(m_waterCap.get());
    AddPage(m_cultivar.get());
    AddPage(m_rmseResults.get());
    AddPage(m_r2Results.get());
    // ----------------------------------------------------------------------
    // OK and Cancel only.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~unsigned(PSH_HASHELP);
}

CDISTINPUT_EditRunSheet::~CDISTINPUT_EditRunSheet()
{
    // The pages go before the sheet, in the reverse order of their building.
    for (int i = GetPageCount() - 1; i >= 0; --i)
        RemovePage(i);
    m_r2Results.reset();
    m_rmseResults.reset();
    m_cultivar.reset();
    m_soil.reset();
    m_waterMove.reset();
    m_waterCap.reset();
    m_main.reset();
}

int RunDistInputRangeSheet(QWidget* parent, const std::string& scenarioDir, const std::string& scenarioName)
{
    int result;
    {
        CDISTINPUT_EditRunSheet sheet(scenarioDir, scenarioName, "Distributed Input - Ranges", parent, 0);
        result = DoModalSavingOnClose(sheet, [&scenarioDir] { return SaveStore006(scenarioDir); });
    }
    return result;
}
