#ifndef MANAGEMENT_FERTBMP_H
#define MANAGEMENT_FERTBMP_H

// "Best Management Practices" (dialog 154): the scenario's one set of
// best-management-practice settings for fertiliser, in a one-column grid
// of 11 rows. Choosing a state locks the rows that state does not use.
// OK writes the settings straight into the management record it was given
// (the management sheet's, whose OK saves it); Cancel changes nothing.

#include "platform/dialog.h"

#include <QPointer>

#include "platform/spreadsheet3.h"

struct CMasterm;

class CFertBmp : public CDialog {
    Q_OBJECT
public:
    enum : int { IDD = 154, IDC_GRID = 1222, IDC_CLEAR_ALL = 1224 };

    explicit CFertBmp(CMasterm& management, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    CSpreadSheet3* Grid() const { return m_grid; }

private:
    void OnChangeGrid(int col, int row);
    void OnClearAllEntries();

    CMasterm& m_management;
    QPointer<CSpreadSheet3> m_grid;
};

#endif
