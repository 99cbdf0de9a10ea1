#ifndef ESTIMATION_CULTIVARPAGE_H
#define ESTIMATION_CULTIVARPAGE_H

// The "Cultivar" page: for up to five crops of the scenario (one tab each) the
// cultivar, its coefficients as initial values, and the bounds and Fit flags of
// the coefficients the crop model uses.

#include "estimation/cultivarslots.h"
#include "platform/propertypage.h"

#include <string>
#include <vector>

class CPEST_Edit_Cultivar : public CPropertyPage {
    Q_OBJECT
public:
    CPEST_Edit_Cultivar();
    bool OnInitDialog() override;
    bool OnApply() override;
    bool CheckRanges();
    void LoadFromSettings();

    void OnSelchangeCropList();
    void OnSelchangeCropTab();
    void OnGenerateCurrentCrop();
    void OnGenerateAllCrops();
    void OnRemoveCrop();

    void ShowValues();
    void ShowFitFlags();
    void LockAllRows();
    void UnlockRowsForType(int type);
    int TabCount() const;
    std::string TabLabel(int tab) const;

    int CurrentCrop = 0;
    CultivarSlots m_slots;
    std::string CropList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void BuildCropTabs();
    void AddCropTab();
    void LabelCropTabs();
    void SelectTab(int tab);
    std::vector<std::string> m_dssatLines; // the list box's lines, in its order
    bool m_listUsable = false;
};

#endif
