#ifndef INPUT_WATERANDTEMPERATUREPAGE_H
#define INPUT_WATERANDTEMPERATUREPAGE_H

// "Water and Temperature" (dialog 123): the initial water state of every
// horizon, as pressure head (grid 1200) or as volumetric water content
// (grid 1198), and its temperature; whether the engine resets the soil to
// this state each year. The two grids are two views of one water column:
// an edit in either is converted through the horizon's retention curve
// into the other, and switching the input mode recomputes the whole column
// of the grid coming into view. The mode and reset radios write the initial-state record
// at once; the grids on OK.

#include "input/shownfloats.h"
#include "platform/propertypage.h"
#include "platform/spreadsheet3.h"

#include <QPointer>

struct ScenarioRecords;

class CMyPropertyPage13 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 123,
        IDC_POTENTIAL = 1194,
        IDC_WATER_CONTENT = 1196,
        IDC_RESET_PLANTING = 1195,
        IDC_RESET_START = 1199,
        IDC_NO_RESET = 1197,
        IDC_HEAD_GRID = 1200,
        IDC_THETA_GRID = 1198,
    };
    enum : int { ColWater = 1, ColTemperature = 2 };

    explicit CMyPropertyPage13(ScenarioRecords& records);

    int m_mode = 0; // 0 soil water potential, 1 volumetric water content

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnPotentialMode();
    void OnWaterContentMode();
    void OnPotentialCellChanged(int col, int row);
    void OnWaterContentCellChanged(int col, int row);

    CSpreadSheet3* HeadGrid() const { return m_heads; }
    CSpreadSheet3* WaterContentGrid() const { return m_thetas; }

private:
    void ShowResetState();
    void ShowModeGrid();
    void HeadToWaterContent(int row);
    void WaterContentToHead(int row);

    QPointer<CSpreadSheet3> m_heads, m_thetas;
    ShownFloats m_shownHeads, m_shownThetas;
    ScenarioRecords& m_records; // the sheet's copy of the scenario's records
};

#endif
