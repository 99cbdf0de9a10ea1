#ifndef ESTIMATION_TIEDHORIZONSDIALOG_H
#define ESTIMATION_TIEDHORIZONSDIALOG_H

// "Tied Horizons": the user numbers the soil layers by group and chooses the
// parameter kinds the ties apply to. OK stores straight into the settings.

#include "estimation/tiedhorizons.h"
#include "platform/dialog.h"

class CPEST_Tied_Horizons : public CDialog {
    Q_OBJECT
public:
    explicit CPEST_Tied_Horizons(QWidget* parent);
    bool OnInitDialog() override;
    void OnOK() override;

    LayerInts leader{};
    LayerInts groupNumber{};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

#endif
