#ifndef INPUT_NUTRIENTSPAGE_H
#define INPUT_NUTRIENTSPAGE_H

// "Nutrients" (dialog 110): the C:N and C:P ratios of the nutrient pools in
// a grid (written back on OK, only the cells the user changed), the button
// to the advanced nutrient sheet, and two resets: the ratios (grid and
// record at once) and the detailed parameters (record only).

#include "platform/propertypage.h"

#include <QPointer>

#include <string>
#include <vector>

#include "platform/spreadsheet3.h"

struct ScenarioRecords;

class CMyPropertyPage8 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 110,
        IDC_RATIO_GRID = 1027,
        IDC_EDIT_DETAILED = 1131,
        IDC_RESET_DETAILED = 1068,
        IDC_RESET_RATIOS = 1472,
    };
    enum : int { ColCN = 1, ColCP = 2 };

    explicit CMyPropertyPage8(ScenarioRecords& records);

    bool OnInitDialog() override;
    void OnOK() override;

    CSpreadSheet3* Grid() const { return m_grid; }

private:
    void FillGrid();

    QPointer<CSpreadSheet3> m_grid;
    std::vector<std::string> m_shown; // C:N rows, then C:P rows, as filled
    ScenarioRecords& m_records; // the sheet's copy of the scenario's records
};

#endif
