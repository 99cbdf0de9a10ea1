#ifndef INPUT_SIMADJUST_H
#define INPUT_SIMADJUST_H

// "Simulation Adjustments" (dialog 164), the scenario window's What If:
// opens the what-if sheet on its driving-variable or management page, or
// puts every modifier back to neutral. The dialog holds a copy of the
// scenario's settings record: Reset changes only that copy, a sheet opens
// over it (a Reset shows there) and its OK saves what it shows, and the
// dialog's OK saves what is still unsaved (a Reset). Cancel, Escape and the
// title bar's close leave "qvzzzz.004" and the records as the last save did.

#include "platform/dialog.h"
#include "shared/cmasters.h"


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
    void OnOK() override;

private:
    Scenario& m_scenario;
    CMasters m_settings; // the modifiers as this dialog shows them
};

#endif
