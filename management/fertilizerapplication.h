#ifndef MANAGEMENT_FERTILIZERAPPLICATION_H
#define MANAGEMENT_FERTILIZERAPPLICATION_H

// "Fertilization" (dialog 150) of the management sheet: one grid row per
// mineral fertiliser application (the management record's fertiliser
// arrays). Which cells of a row apply follows its timing (the split
// columns 8-10 only for split applications and the chlorophyll meter) and
// its method ("BMP Options" takes columns 11-12 instead of the amounts 5-7). The button
// "BMP options", shown while a BMP row is worked on, opens the scenario's
// best-management-practice settings (CFertBmp), which it writes itself.
// The grid is filled once per sheet; later visits refresh only the crop
// column, so edits survive a change of page until OK, Apply or Cancel.

#include "management/practicepage.h"

class CFertilizerApplication : public CPracticePage {
    Q_OBJECT
public:
    enum : int { IDD = 150, IDC_BMP_OPTIONS = 1234, IDC_GRID = 1221 };

    CFertilizerApplication(ScenarioRecords& records, const ScenarioState& state);

    bool OnInitDialog() override;

protected:
    void OnChangeGrid(int col, int row) override;
    int StoredCount() const override;
    const int32_t* StoredCrops() const override;
    int StoreRows(const std::vector<GridRow>& rows) override;
    std::vector<GridRow> RecordRows() const override;

private:
    void LockPass();
    void OnLeaveCellGrid(int col, int row);
    void OnBmpOptions();
    // The method rule of a row; with `empty` the BMP columns of a row that
    // is no BMP row are also emptied. Shows or hides the button.
    void ApplyMethodRule(int row, bool empty);
};

#endif
