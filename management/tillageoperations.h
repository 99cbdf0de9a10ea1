#ifndef MANAGEMENT_TILLAGEOPERATIONS_H
#define MANAGEMENT_TILLAGEOPERATIONS_H

// "Tillage" (dialog 112) of the management sheet: one grid row per tillage
// operation (the management record's tillage arrays). The implements come from the
// database's "TillTools.qvq", read once when the page first shows; choosing
// one fills in its depth, its intensity for the residue kind and primary or
// secondary tillage. The residue kind is one for the whole page: the crop
// chosen last in any row sets it. Filled once per sheet; later visits
// refresh only the crop column.

#include "management/practicepage.h"
#include "management/tilltools.h"

class CTillageOperations : public CPracticePage {
    Q_OBJECT
public:
    enum : int { IDD = 112, IDC_GRID = 1144 };

    CTillageOperations(ScenarioRecords& records, const ScenarioState& state);

    bool OnInitDialog() override;

    const TillTools& Implements() const { return m_tools; }
    ResidueKind GetResidueKind() const { return m_residueKind; }

protected:
    void OnChangeGrid(int col, int row) override;
    int StoredCount() const override;
    const int32_t* StoredCrops() const override;
    int StoreRows(const std::vector<GridRow>& rows) override;
    std::vector<GridRow> RecordRows() const override;

private:
    TillTools m_tools;
    ResidueKind m_residueKind = ResidueKind::CornAndOther;
};

#endif
