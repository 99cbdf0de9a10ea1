#ifndef INPUT_TILEHEADGATE_H
#define INPUT_TILEHEADGATE_H

// "Tile Head Gate" (dialog 235): dated depths of the tile drain's head gate
// in a grid of up to 500 rows. OK checks every row before anything reaches
// g_masterm, then stores them in date order.

#include "platform/dialog.h"

#include <QPointer>

#include "platform/spreadsheet3.h"

class CTileHeadGate : public CDialog {
    Q_OBJECT
public:
    enum : int { IDD = 235, IDC_GRID = 1538, IDC_DELETE_ROW = 3, IDC_DELETE_ALL = 4 };

    explicit CTileHeadGate(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    CSpreadSheet3* Grid() const { return m_grid; }

private:
    void OnDeleteRow();
    void OnDeleteAll();
    QPointer<CSpreadSheet3> m_grid;
};

#endif
