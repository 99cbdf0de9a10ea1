#ifndef INPUT_TILEHEADGATE_H
#define INPUT_TILEHEADGATE_H

// "Tile Head Gate" (dialog 235): dated depths of the tile drain's head gate
// in a grid of up to 500 rows. OK checks every row before anything reaches
// the management record, then stores them in date order.

#include "platform/dialog.h"
#include "shared/cmasterm.h"

#include <QPointer>

#include "platform/spreadsheet3.h"

struct ScenarioState;

class CTileHeadGate : public CDialog {
    Q_OBJECT
public:
    enum : int { IDD = 235, IDC_GRID = 1538, IDC_DELETE_ROW = 3, IDC_DELETE_ALL = 4 };

    // `management`: the record whose head-gate rows are edited; `state`:
    // the scenario's, whose weather period the date cells accept.
    CTileHeadGate(CMasterm& management, const ScenarioState& state, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    CSpreadSheet3* Grid() const { return m_grid; }

private:
    void OnDeleteRow();
    void OnDeleteAll();
    QPointer<CSpreadSheet3> m_grid;
    CMasterm& m_management;
    const ScenarioState& m_state;
};

#endif
