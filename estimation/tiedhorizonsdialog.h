#ifndef ESTIMATION_TIEDHORIZONSDIALOG_H
#define ESTIMATION_TIEDHORIZONSDIALOG_H

// "Tied Horizons": the user numbers the soil layers by group and chooses the
// parameter kinds the ties apply to. OK stores straight into the settings it
// was given.

#include "estimation/tiedhorizons.h"
#include "platform/dialog.h"

struct CPestSettings;

class CPEST_Tied_Horizons : public CDialog {
    Q_OBJECT
public:
    CPEST_Tied_Horizons(CPestSettings& settings, QWidget* parent);
    bool OnInitDialog() override;
    void OnOK() override;

    LayerInts leader{};
    LayerInts groupNumber{};

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CPestSettings& m_settings;
};

#endif
