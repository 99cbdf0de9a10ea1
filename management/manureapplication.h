#ifndef MANAGEMENT_MANUREAPPLICATION_H
#define MANAGEMENT_MANUREAPPLICATION_H

// "Manure" (dialog 157) of the management sheet: one grid row per manure
// application (the management record's manure arrays). Choosing a source fills in its
// waste C:N and carbon fraction; a "Specific Date" timing makes the row's
// offset cell a date. Apply stores the rows in grid order and then lowers
// the slow or fast residue pool's C:N of the site record when a manure ratio is
// below it, saying so. Filled once per sheet; later visits refresh only
// the crop column.

#include "management/practicepage.h"

class CManureApplication : public CPracticePage {
    Q_OBJECT
public:
    enum : int { IDD = 157, IDC_GRID = 1077 };

    CManureApplication(ScenarioRecords& records, const ScenarioState& state);

    bool OnInitDialog() override;
    bool OnApply() override;

protected:
    void OnChangeGrid(int col, int row) override;
    int StoredCount() const override;
    const int32_t* StoredCrops() const override;
    int StoreRows(const std::vector<GridRow>& rows) override;
    std::vector<GridRow> RecordRows() const override;
};

#endif
