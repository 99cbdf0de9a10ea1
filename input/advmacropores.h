#ifndef INPUT_ADVMACROPORES_H
#define INPUT_ADVMACROPORES_H

// "Advanced Macropore Parameters" (dialog 215), opened from the Soil
// Physical Properties page: lateral infiltration into macropores. OK writes
// g_masterp once the values have passed their checks.

#include "input/advancedhydraulics.h"
#include "platform/dialog.h"

class CAdvMacropores : public CDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 215,
        IDC_SORPTIVITY = 1005,
        IDC_EXPRESS_FRACTION = 1006,
        IDC_RADIAL_THICKNESS = 1503,
        IDC_CRACK_THICKNESS = 1062,
    };

    explicit CAdvMacropores(QWidget* parent = nullptr);

    MacroporeParams m_params; // from g_masterp when the dialog is made

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};

#endif
