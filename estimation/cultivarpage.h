#ifndef ESTIMATION_CULTIVARPAGE_H
#define ESTIMATION_CULTIVARPAGE_H

// The "Cultivar" pages: for up to five crops of the scenario (one tab each) the
// cultivar, its coefficients as initial values, and the bounds and marks (Fit
// in calibration, Vary in distributed input) of the coefficients the crop
// model uses. CCultivarRangePage holds the page's logic; a derived page says
// which record it edits and how its crop list is ordered.

#include "estimation/cultivarslots.h"
#include "platform/propertypage.h"

#include <string>
#include <vector>

struct CPestSettings;
struct ScenarioRecords;

class CCultivarRangePage : public CPropertyPage {
    Q_OBJECT
public:
    // markHeading: the heading over the marks' column ("Fit", "Vary").
    // `scenarioDir`: the scenario whose crops and cultivar files the page lists.
    CCultivarRangePage(int idd, const char* markHeading, std::string scenarioDir);
    bool OnInitDialog() override;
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
    // The record's side: its cultivar block as slots, its crop count, and
    // the model type written at once when a cultivar is chosen.
    virtual void LoadSlots(CultivarSlots& target) const = 0;
    virtual int32_t& RecordCropCount() = 0;
    virtual void StoreCropTypeNow(int slot, int type) = 0;
    // The list's lines (crop entries) from the crop-selection lines.
    virtual std::vector<std::string> ListedCropLines(const std::string& cropList) const = 0;
    // Whether the user changed anything since the page was shown: a page
    // only looked at stores nothing (not even the crop count it derives).
    bool SlotsEdited() const;

private:
    void BuildCropTabs();
    void AddCropTab();
    void LabelCropTabs();
    void SelectTab(int tab);
    const std::string m_scenarioDir;
    std::vector<std::string> m_dssatLines; // the list box's lines, in its order
    bool m_listUsable = false;
    bool m_shown = false;
    CultivarSlots m_shownSlots; // the slots as the page was first shown
    int m_shownTabs = 0;
};

class CPEST_Edit_Cultivar : public CCultivarRangePage {
    Q_OBJECT
public:
    // `records`: the sheet's records, whose calibration settings hold the
    // cultivar block the page edits.
    CPEST_Edit_Cultivar(ScenarioRecords& records, const std::string& scenarioDir);
    bool OnApply() override;
    bool CheckRanges();

protected:
    void LoadSlots(CultivarSlots& target) const override;
    int32_t& RecordCropCount() override;
    void StoreCropTypeNow(int slot, int type) override;
    std::vector<std::string> ListedCropLines(const std::string& cropList) const override;

private:
    CPestSettings& m_settings;
};

#endif
