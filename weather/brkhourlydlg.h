#ifndef WEATHER_BRKHOURLYDLG_H
#define WEATHER_BRKHOURLYDLG_H

// "Create Breakpoint From Hourly Rainfall" (dialog 377): the user types or
// pastes measured hourly rain (date, hour, mm), verifies it and saves the
// storms as a breakpoint file, which the normaliser then smooths in place.
// The intensities are checked where typed (numbers within 0 to 100 cm/hr,
// the minimum not above the maximum) before anything is written; the user
// is told where the file was saved, or why it was not.
//
//   CBrkPointFromHourly dlg;
//   dlg.DoModal();
//
// The check and the storms are in brkfromgrid.h.

#include "platform/dialog.h"
#include "platform/spreadsheet3.h"
#include "platform/spreadsheetcommandhandler.h"
#include "shared/fileio.h"
#include "weather/brkfile.h"

#include <QPointer>

#include <string>
#include <vector>

class CBrkPointFromHourly : public CDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 377,
        IDC_MIN_INTENSITY = 1058,
        IDC_HELP_TEXT = 1140,
        IDC_MAX_INTENSITY = 1697,
        IDC_GRID = 2361,
        IDC_VERIFY = 2363,
    };
    // metDir: the project's meteorology folder, where the file is saved.
    explicit CBrkPointFromHourly(std::string metDir, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    void OnVerify() { ValidateHourlyGrid(); }
    bool ValidateHourlyGrid();
    // Not ok, with the path and reason, when the file cannot be written
    // (nothing replaced then).
    nivor::FileResult WriteBrkFromHourlyGrid(const std::string& path);
    // False only when the file cannot be read.
    bool ReadStorms(const std::string& path);

    CSpreadSheet3* Grid() const { return m_gridRain; }

    std::vector<BrkPointStorms> m_vecStorms;
    float m_fMinIntensity = 0.1f; // cm/hr
    float m_fMaxIntensity = 10.0f;

private:
    std::string m_metDir;
    QPointer<CSpreadSheet3> m_gridRain;
    SpreadSheetCommandHandler m_gridRainCommands;
};

#endif
