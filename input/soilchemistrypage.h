#ifndef INPUT_SOILCHEMISTRYPAGE_H
#define INPUT_SOILCHEMISTRYPAGE_H

// "Soil Chemistry State" (dialog 124): per horizon pH, the three salt solid
// switches, CO2 pressure, CEC, the five exchangeable ion fractions, the
// water adjustment factor and eight ion concentrations. A switch shows "1"
// when the solid is stored as absent (0) and "0" when present: the column
// asks whether the solid is left out. Written back on OK.

#include "input/shownfloats.h"
#include "platform/propertypage.h"
#include "platform/spreadsheet3.h"

#include <QPointer>

struct ScenarioRecords;

class CMyPropertyPage23 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int { IDD = 124, IDC_CHEMISTRY_GRID = 1202 };
    enum : int { ColPh = 1, ColFirstSwitch = 2, ColCo2 = 5, ColAdjustment = 12, ColFirstIon = 13, Columns = 20 };

    explicit CMyPropertyPage23(ScenarioRecords& records);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnOK() override;

    CSpreadSheet3* Grid() const { return m_grid; }

private:
    QPointer<CSpreadSheet3> m_grid;
    ShownFloats m_shown;
    ScenarioRecords& m_records; // the sheet's copy of the scenario's records
};

#endif
