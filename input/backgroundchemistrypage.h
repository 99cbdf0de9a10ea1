#ifndef INPUT_BACKGROUNDCHEMISTRYPAGE_H
#define INPUT_BACKGROUNDCHEMISTRYPAGE_H

// "Background Chemistry" (dialog 108): pH and the major ions of rain and
// irrigation water, one grid row each. Loads from the site record when made;
// writes back on OK only the cells the user changed, so an untouched value
// keeps its full precision.

#include "input/shownfloats.h"
#include "platform/propertypage.h"

#include <QPointer>

#include <string>
#include <vector>

#include "platform/spreadsheet3.h"

struct ScenarioRecords;

class CMyPropertyPage6 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int { IDD = 108, IDC_CHEMISTRY_GRID = 1021 };
    enum : int { RowRain = 1, RowIrrigation = 2, Columns = 11 };

    explicit CMyPropertyPage6(ScenarioRecords& records);

    bool OnInitDialog() override;
    void OnOK() override;

    CSpreadSheet3* Grid() const { return m_grid; }

private:
    QPointer<CSpreadSheet3> m_grid;
    ShownFloats m_shown; // untouched cells keep the record's exact values
    ScenarioRecords& m_records; // the sheet's copy of the scenario's records
};

#endif
