#ifndef INPUT_OUTPUTVARIABLESPAGE_H
#define INPUT_OUTPUTVARIABLESPAGE_H

// "Output Variables Selection" (dialog 127), the first page of the output
// control sheet. The user selects scalar and soil-profile variables in two
// lists (at most 20 each), moves them into the grid with the arrow, and
// ticks per row whether the engine graphs them after the run and writes
// them as tables. OK stores the rows of the grid, not the lists: a
// selection changed after the last move is not saved.
//
// Grid 1045: row 1 is the heading ("Type", "Variable Name", "Concurrent
// Graphics", "Post-Simulation Graphics", "Tabular Output"), data rows from
// row 2, scalar rows first. "Concurrent Graphics" is shown but not kept.

#include "input/outputselection.h"
#include "platform/propertypage.h"

#include <QPointer>

#include <vector>

struct ScenarioRecords;

class CSpreadSheet3;

class CMyPropertyPage14 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 127,
        IDC_SCALAR_LIST = 1003,
        IDC_VECTOR_LIST = 1009,
        IDC_SCALAR_COUNT = 1023,
        IDC_VECTOR_COUNT = 1038,
        IDC_SCALAR_CLEAR = 1029,
        IDC_VECTOR_CLEAR = 1034,
        IDC_TRANSFER = 1030,
        IDC_GRID = 1045,
    };
    enum Column { ColType = 1, ColName, ColConcurrent, ColPost, ColTabular };
    static constexpr int kFirstDataRow = 2;

    explicit CMyPropertyPage14(ScenarioRecords& records);

    bool OnInitDialog() override;
    void OnOK() override;

    CSpreadSheet3* Grid() const;

    // The page's operations, as its controls start them.
    void OnListSelChange(OutputKind kind);
    void OnClear(OutputKind kind);
    void OnTransfer();

private:
    int ListId(OutputKind kind) const;
    int CountId(OutputKind kind) const;
    void ScanGrid();

    QPointer<CSpreadSheet3> m_grid;
    OutputSwitches m_switches;
    std::vector<int> m_selected[2];    // list rows selected now, per kind
    std::vector<OutputGridRow> m_rows; // what the grid shows below its heading
    ScenarioRecords& m_records; // the sheet's copy of the scenario's records
};

#endif
