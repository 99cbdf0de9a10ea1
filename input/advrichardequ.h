#ifndef INPUT_ADVRICHARDEQU_H
#define INPUT_ADVRICHARDEQU_H

// "Advanced Richard's Equation Parameters" (dialog 216), opened from the
// Soil Hydraulics page: the solver's cycles, iterations and convergence,
// the lateral hydraulic gradient and three pressure heads in bar. OK writes
// the site record only once every value has passed its range check; the record is
// saved with the sheet that opened the dialog.

#include "input/advancedhydraulics.h"
#include "platform/dialog.h"
#include "shared/cmasterp.h"

class CAdvRichardEqu : public CDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 216,
        IDC_MAX_CYCLES = 1063,
        IDC_MAX_ITERATIONS = 1064,
        IDC_CONVERGENCE = 1065,
        IDC_LATERAL_GRADIENT = 1511,
        IDC_MINIMUM_HEAD = 1512,
        IDC_FIELD_CAPACITY_HEAD = 1513,
        IDC_WILTING_HEAD = 1514,
    };

    // `site`: the site record the dialog edits.
    explicit CAdvRichardEqu(CMasterp& site, QWidget* parent = nullptr);

    RichardsParams m_params; // from the site record when the dialog is made

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CMasterp& m_site;
};

#endif
