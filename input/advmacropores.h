#ifndef INPUT_ADVMACROPORES_H
#define INPUT_ADVMACROPORES_H

// "Advanced Macropore Parameters" (dialog 215), opened from the Soil
// Physical Properties page: lateral infiltration into macropores. OK writes
// the site record once the values have passed their checks.

#include "input/advancedhydraulics.h"
#include "platform/dialog.h"
#include "shared/cmasterp.h"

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

    // `site`: the site record the dialog edits.
    explicit CAdvMacropores(CMasterp& site, QWidget* parent = nullptr);

    MacroporeParams m_params; // from the site record when the dialog is made

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CMasterp& m_site;
};

#endif
