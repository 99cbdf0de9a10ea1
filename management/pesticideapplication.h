#ifndef MANAGEMENT_PESTICIDEAPPLICATION_H
#define MANAGEMENT_PESTICIDEAPPLICATION_H

// "Pesticides" (dialog 156) of the management sheet: one grid row per
// pesticide application (the management record's pesticide arrays), and
// the scenario's three pesticide slots (the site record): choosing a chemical from "pest.dat"
// gives it a slot at once, deleting its last row frees the slot, and the
// row's "Parameters" button opens "Pesticide Specific Parameters" on that
// slot. Apply orders the slots so that products follow what they form
// from, refuses products without a parent, and stores the rows. The grid
// has no menu and no header sort; the Delete key clears the selection.

#include "management/pesticiderows.h"
#include "management/practicepage.h"

#include <string>
#include <vector>

class CPesticideApplication : public CPracticePage {
    Q_OBJECT
public:
    enum : int { IDD = 156, IDC_DELETE_ENTRY = 1207, IDC_INSERT_ENTRY = 1208, IDC_GRID = 1210 };

    CPesticideApplication(ScenarioRecords& records, const ScenarioState& state);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnApply() override;

    void OnDeleteEntry();

protected:
    void OnChangeGrid(int col, int row) override;
    int StoredCount() const override;
    const int32_t* StoredCrops() const override;
    int StoreRows(const std::vector<GridRow>& rows) override;
    std::vector<GridRow> RecordRows() const override;

private:
    int ChemicalAt(int row) const;
    std::vector<int> RowChemicals() const;
    std::string PestPath() const;
    void OnChemicalChanged(int row);
    void OnButtonClickedGrid(int col, int row);
    void OnKeyDownGrid(int key);
    void KindsForEditing();
    void ShowRefusal(int kind, const std::string& chemicalText, const std::string& error);
    void OpenPesticideParameters(int slot);
    // Stores the rows into the management record; the refused row, if any, changes nothing.
    PesticideStore StoreApplications(const std::vector<GridRow>& rows, std::string& slotError);

    std::string m_previousChemical; // value of the chemical cell of the row last entered
    // ipanc holds parent-slot numbers after an Apply that left the sheet open.
    bool m_kindsStored = false;
};

#endif
