#ifndef INPUT_SOILHYDRAULICSPAGE_H
#define INPUT_SOILHYDRAULICSPAGE_H

// "Soil Hydraulics" (dialog 105), the third page of the site sheet: each
// horizon's water retention and conductivity by one of five methods, one
// grid per method and only the selected method's grid shown. Grid edits and
// method changes reach the site record at once; OK takes the selected grid into
// the record, turns estimated methods into full sets and warns about
// inconsistent water contents (the warnings never stop the OK). The page
// reopens on minimum input or on the free full set, as the first horizon's
// stored kind says.

#include "input/hydraulicmethods.h"
#include "input/shownfloats.h"
#include "platform/propertypage.h"

#include <QPointer>

struct ScenarioRecords;

class CSpreadSheet3;

class CMyPropertyPage3 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 105,
        IDC_MINIMUM_INPUT = 1044,
        IDC_CONSTRAINED_BC = 1052,
        IDC_FULL_BC = 1053,
        IDC_FIFTEEN_BAR = 1054,
        IDC_CORRELATION = 1055,
        IDC_ADVANCED_RICHARDS = 1068,
        IDC_MINIMUM_GRID = 1120,
        IDC_CONSTRAINED_GRID = 1127,
        IDC_FULL_GRID = 1128,
        IDC_FIFTEEN_BAR_GRID = 1555,
        IDC_CORRELATION_GRID = 1556,
    };

    explicit CMyPropertyPage3(ScenarioRecords& records);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnApply() override;

    // The method the radios select now.
    int CheckedHydraulicMethod() const;
    // The grid of a method (1..5); nullptr before the window exists.
    CSpreadSheet3* Grid(int method) const;

private:
    void OnGridChange(int method, int col, int row);
    void OnMethodClicked(int method);
    // Ksat cell of a row after an edit: codes replaced, invalid entries warned.
    float EnterKsat(int method, int col, int row, float thetaS, float fc, bool warn,
                    const std::string& warning);
    HydraulicGrids ReadGrids() const;
    void WriteGrids(const HydraulicGrids& g);
    void ShowMethod(int method);

    QPointer<CSpreadSheet3> m_grids[6]; // by method 1..5
    // What each grid shows: an untouched cell reads back as the record's
    // value, not as its eight digits.
    ShownFloats m_shown[6];
    bool m_edited = false; // a grid edit or a method change since the page was made
    ScenarioRecords& m_records; // the sheet's copy of the scenario's records
};

#endif
