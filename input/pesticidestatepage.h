#ifndef INPUT_PESTICIDESTATEPAGE_H
#define INPUT_PESTICIDESTATEPAGE_H

// "Pesticide State" (dialog 125): residual pesticide on the residue cover
// (grid 1206, row 2) and in each horizon (grid 1208, rows 2 to N + 1), one
// column per pesticide with its name in row 1. Columns of pesticides the
// scenario does not have are locked and never read. Written back on OK.

#include "input/shownfloats.h"
#include "platform/propertypage.h"
#include "platform/spreadsheet3.h"

#include <QPointer>

struct ScenarioRecords;

class CMyPropertyPage32 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int { IDD = 125, IDC_RESIDUE_GRID = 1206, IDC_SOIL_GRID = 1208 };

    explicit CMyPropertyPage32(ScenarioRecords& records);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnOK() override;

    CSpreadSheet3* ResidueGrid() const { return m_residue; }
    CSpreadSheet3* SoilGrid() const { return m_soil; }

private:
    QPointer<CSpreadSheet3> m_residue, m_soil;
    ShownFloats m_shownResidue, m_shownSoil;
    ScenarioRecords& m_records; // the sheet's copy of the scenario's records
};

#endif
