#ifndef MANAGEMENT_PLANTCROP_H
#define MANAGEMENT_PLANTCROP_H

// "Crop Planting" (dialog 158), the page after the crop selection in the
// management sheet: one grid row per planting of a selected crop with the
// harvest that ends it, kept in the sheet's management record. Every
// activation refills the rows of the record's plantings (the crop list may
// have changed); Apply and OK store the rows in planting-date order.
// "CUTTING" opens the cutting dialog of forage crops.

#include "management/gridrows.h"
#include "platform/propertypage.h"
#include "platform/spreadsheetcommandhandler.h"

#include <QPointer>

#include "platform/spreadsheet3.h"

#include <string>
#include <vector>

struct CMasterm;
struct ScenarioRecords;
struct ScenarioState;

class CPlantCrop : public CPropertyPage {
    Q_OBJECT
public:
    enum : int { IDD = 158, IDC_GRID = 1077, IDC_CUTTING = 2422 };

    // `records`: the sheet's, whose management record the rows are kept in;
    // `scenarioDir`: the scenario whose cuttings "CUTTING" edits; `state`:
    // the sheet's, whose selected crops the crop column lists.
    CPlantCrop(ScenarioRecords& records, std::string scenarioDir, const ScenarioState& state);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnApply() override;

    CSpreadSheet3* Grid() const { return m_grid.data(); }

    // Grid events, as the grid's user fires them.
    void OnChangeGrid(int col, int row);
    void OnDblClickGrid(int col, int row);

private:
    void FillGrid();
    // Clears and locks the harvest columns that the row's dependency (from
    // the text shown in column 11) does not use; another text does nothing.
    bool ApplyDependency(int row);
    void SortRows(int keyCol);
    void OnCutting();

    CMasterm& m_management;
    const std::string m_scenarioDir;
    const ScenarioState& m_state;
    QPointer<CSpreadSheet3> m_grid;
    SpreadSheetCommandHandler m_commands;
    // The rows as last filled from the record, as shown and as the record
    // gave them: untouched rows are stored as given.
    std::vector<GridRow> m_shownRows, m_recordRows;
};

#endif
