#ifndef MANAGEMENT_TILLAGEOPERATIONS_H
#define MANAGEMENT_TILLAGEOPERATIONS_H

// "Tillage" (dialog 112) of the management sheet: one grid row per tillage
// operation (g_masterm's tillage arrays). The implements come from the
// database's "TillTools.qvq", read once when the page first shows; choosing
// one fills in its depth, its intensity for the residue kind and primary or
// secondary tillage. The residue kind is one for the whole page: the crop
// chosen last in any row sets it. Filled once per sheet; later visits
// refresh only the crop column.

#include "management/tilltools.h"
#include "platform/propertypage.h"
#include "platform/spreadsheetcommandhandler.h"

#include <QPointer>

#include "platform/spreadsheet3.h"

class CTillageOperations : public CPropertyPage {
    Q_OBJECT
public:
    enum : int { IDD = 112, IDC_GRID = 1144 };

    CTillageOperations();

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnApply() override;
    QSize PageSizeHint() const override;

    CSpreadSheet3* Grid() const { return m_grid; }
    const TillTools& Implements() const { return m_tools; }
    ResidueKind GetResidueKind() const { return m_residueKind; }

private:
    void OnChangeGrid(int col, int row);

    QPointer<CSpreadSheet3> m_grid;
    SpreadSheetCommandHandler m_handler;
    TillTools m_tools;
    ResidueKind m_residueKind = ResidueKind::CornAndOther;
};

#endif
