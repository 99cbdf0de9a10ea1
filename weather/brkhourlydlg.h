#ifndef WEATHER_BRKHOURLYDLG_H
#define WEATHER_BRKHOURLYDLG_H

// "Create Breakpoint From Hourly Rainfall" (dialog 377): the user types or
// pastes measured hourly rain (date, hour, mm), verifies it and saves the
// storms as a breakpoint file, which the normaliser then smooths in place.
//
//   CBrkPointFromHourly dlg;
//   dlg.DoModal();
//
// The check and the storms are in brkfromgrid.h.

#include "platform/dialog.h"
#include "platform/spreadsheet3.h"
#include "platform/spreadsheetcommandhandler.h"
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
    explicit CBrkPointFromHourly(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    void OnVerify() { ValidateHourlyGrid(); }
    bool ValidateHourlyGrid();
    // False when the file cannot be written (nothing replaced then).
    bool WriteBrkFromHourlyGrid(const std::string& path);
    // False only when the file cannot be read.
    bool ReadStorms(const std::string& path);

    CSpreadSheet3* Grid() const { return m_gridRain; }

    std::vector<BrkPointStorms> m_vecStorms;

private:
    QPointer<CSpreadSheet3> m_gridRain;
    SpreadSheetCommandHandler m_gridRainCommands;
};

#endif
