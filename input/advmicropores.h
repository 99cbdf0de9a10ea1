#ifndef INPUT_ADVMICROPORES_H
#define INPUT_ADVMICROPORES_H

// "Advanced Micropore Parameters" (dialog 310), opened from the Soil
// Physical Properties page: OK sets every horizon's microporosity fraction
// of the site record from the water content at the chosen pressure (2..20 bar,
// 15 when the dialog opens). A horizon whose water contents give no value
// keeps its fraction, and a message names it. Cancel changes nothing.

#include "platform/dialog.h"
#include "shared/cmasterp.h"

class CAdvMicropores : public CDialogEx {
    Q_OBJECT
public:
    enum : int { IDD = 310, IDC_PRESSURE = 1699 };

    // `site`: the site record whose microporosity is set.
    explicit CAdvMicropores(CMasterp& site, QWidget* parent = nullptr);

    int m_nPressureIndex; // 0 = 2 bar .. 18 = 20 bar

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CMasterp& m_site;
};

#endif
