#ifndef WEATHER_METCREATEDLG_H
#define WEATHER_METCREATEDLG_H

// "Create *.Met / *.BRK From Measured Data" (dialog 205): the user types or
// pastes measured days or hours into the grid of the chosen kind, verifies
// them and creates the weather file (".MET" or ".HMT"), its snow file (a
// copy of the start-up folder's "NIVOR2MetData.SNO" in the meteorology
// folder) and then, in the breakpoint dialog with the new file chosen, the
// breakpoint file.
//
//   CCreateMetFile dlg(dirs.startup);
//   dlg.DoModal();
//
// The checks and the file text are in metgridcheck.h and metcreate.h.

#include "platform/dialog.h"
#include "platform/spreadsheet3.h"
#include "platform/spreadsheetcommandhandler.h"
#include "weather/metgridcheck.h"

#include <QPointer>

#include <cstdint>
#include <string>

class CCreateMetFile : public CDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 205,
        IDC_HOURLY_GRID = 2352,
        IDC_DAILY_GRID = 2353,
        IDC_VERIFY = 2354,
        IDC_DAILY = 2355,
        IDC_HOURLY = 2356,
        IDC_HELP_TEXT = 2357,
        IDC_NOTE = 2359,
    };
    // metDir: the project's meteorology folder, where the new file goes;
    // startupDir: the installation's start-up folder, which holds the snow template.
    CCreateMetFile(std::string metDir, std::string startupDir, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override; // Create

    void ShowDailyOrHourly(bool daily);
    void OnDaily() { ShowDailyOrHourly(true); }
    void OnHourly() { ShowDailyOrHourly(false); }
    void OnVerifyData();
    bool ValidateDailyMetGrid();
    bool ValidateHourlyMetGrid();
    bool SaveMetFile();
    bool WriteDailyMetFile(const std::string& path);
    bool WriteHourlyMetFile(const std::string& path);
    void OnCreateFiles();

    bool IsDaily() const;
    CSpreadSheet3* DailyGrid() const { return m_gridDaily; }
    CSpreadSheet3* HourlyGrid() const { return m_gridHourly; }

    std::string m_strBaseName;
    std::string m_startupDir;
    bool m_bValidated = false;

private:
    std::string m_metDir;
    bool ValidateGrid(CSpreadSheet3& grid, bool daily);
    bool WriteMetFile(const std::string& path, bool daily);
    // The snow template beside the new weather file, asking before it replaces one.
    void CopySnowTemplate();

    QPointer<CSpreadSheet3> m_gridDaily;
    QPointer<CSpreadSheet3> m_gridHourly;
    // The grid of the last check (its result in m_bValidated) and its change
    // count then, and the rows it read when it passed: Create writes these
    // while the grid is unchanged.
    CSpreadSheet3* m_verifiedGrid = nullptr;
    uint64_t m_verifiedGeneration = 0;
    MetGridRecords m_checkedRows;
    SpreadSheetCommandHandler m_gridCommands;
};

#endif
