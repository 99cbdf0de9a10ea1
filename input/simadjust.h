#ifndef INPUT_SIMADJUST_H
#define INPUT_SIMADJUST_H

// "Simulation Adjustments" (dialog 164), the scenario window's What If:
// opens the what-if sheet on its driving-variable or management page, or
// puts every modifier back to neutral, on the scenario's records. Each of
// these saves the scenario's "qvzzzz.004" itself (the sheet on its OK, Reset
// at once), so OK and Cancel of this dialog only say whether the scenario
// window refreshes.

#include "platform/dialog.h"


class Scenario;

class CSimAdjust : public CDialog {
    Q_OBJECT
public:
    enum : int { IDD = 164, IDC_DRIVING = 1370, IDC_MANAGEMENT = 1069, IDC_RESET = 1369 };

    explicit CSimAdjust(Scenario& scenario, QWidget* parent = nullptr);

    bool OnInitDialog() override;

    void OnDrivingAdjustments();
    void OnManagementAdjustments();
    void OnResetAll();

private:
    Scenario& m_scenario;
};

#endif
