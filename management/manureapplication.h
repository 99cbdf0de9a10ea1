#ifndef MANAGEMENT_MANUREAPPLICATION_H
#define MANAGEMENT_MANUREAPPLICATION_H

// "Manure" (dialog 157) of the management sheet: one grid row per manure
// application (g_masterm's manure arrays). Choosing a source fills in its
// waste C:N and carbon fraction; a "Specific Date" timing makes the row's
// offset cell a date. Apply stores the rows in grid order and then lowers
// the slow or fast residue pool's C:N of g_masterp when a manure ratio is
// below it, saying so. Filled once per sheet; later visits refresh only
// the crop column.

#include "platform/propertypage.h"
#include "platform/spreadsheetcommandhandler.h"

#include <QPointer>

#include "platform/spreadsheet3.h"

class CManureApplication : public CPropertyPage {
    Q_OBJECT
public:
    enum : int { IDD = 157, IDC_GRID = 1077 };

    CManureApplication();

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnApply() override;
    QSize PageSizeHint() const override;

    CSpreadSheet3* Grid() const { return m_grid; }

private:
    void OnChangeGrid(int col, int row);

    QPointer<CSpreadSheet3> m_grid;
    SpreadSheetCommandHandler m_handler;
};

#endif
