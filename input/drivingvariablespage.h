#ifndef INPUT_DRIVINGVARIABLESPAGE_H
#define INPUT_DRIVINGVARIABLESPAGE_H

// "Driving Variable Adjustments" (dialog 140), the first what-if page: the
// monthly weather modifiers of CMasters (metmod) in one grid, 8 rows of 12
// months. Temperature rows add degrees (-100..100), the other rows are
// percentages of the daily data (0..2000). OK stores every cell; a value
// the user did not touch is kept exactly, a cell holding no number is 0.

#include "input/shownfloats.h"
#include "input/whatif.h"
#include "platform/propertypage.h"

#include <QPointer>

#include <array>
#include <string>

class CSpreadSheet3;

class CMyPropertyPage16 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int { IDD = 140, IDC_GRID = 1389 };

    // settings: the what-if modifiers it edits.
    explicit CMyPropertyPage16(CMasters& settings);

    bool OnInitDialog() override;
    void OnOK() override;

    CSpreadSheet3* Grid() const;

private:
    CMasters& m_settings;
    QPointer<CSpreadSheet3> m_grid;
    ShownFloats m_shown; // untouched cells keep the record's exact values
};

#endif
