#ifndef CROPS_MNGGENERICCROP_H
#define CROPS_MNGGENERICCROP_H

// The generic crop manager: derives custom crops from the database's crops,
// edits their growth stages, dimensions and temperatures (the rest through
// the detailed sheet) and, on "Save and Exit", writes them into the
// scenario's "plgen.dat". One tab per custom crop; the crop controls are
// hidden while there is none. "Exit" discards every edit.

#include "crops/genericcropset.h"
#include "platform/dialog.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class CMngGenericCrop : public CDialogEx {
    Q_OBJECT
public:
    enum {
        IDD = 368,
        IDC_SPECIES = 1699,
        IDC_BASE_CROP = 2255,
        IDC_ADD_CROP = 2256,
        IDC_REMOVE_CROP = 2257,
        IDC_CROP_TAB = 2258,
        IDC_VERNALIZATION = 1679,
        IDC_USE_GDD = 2295,
        IDC_DETAILED = 2296,
        IDC_NOTE = 2302,
        IDC_FIRST_GDD = 2259,  // 2259..2263 degree days, R62..R66
        IDC_FIRST_DAYS = 2264, // 2264..2268 days, R72..R76
    };
    static constexpr int kEdits = 19;

    // `databaseFile` is the database's "plgen.dat" (the crops to derive from
    // and the layout of the written file); `scenarioFile` the scenario's.
    CMngGenericCrop(std::string databaseFile, std::string scenarioFile, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    // The controls hidden while no custom crop exists.
    static const std::vector<int>& CropControlIds();

    const GenericCropSet& Crops() const { return m_crops; }
    // After "Save and Exit": how the saved file renumbered the crops it held.
    const std::map<int, int>& SavedIdChanges() const { return m_savedIdChanges; }
    int CurrentCrop() const { return m_current; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillCropTabs();
    void FillSpeciesList();
    void OnSelchangeSpecies();
    void OnAddCrop();
    void OnRemoveCrop();
    void OnDetailedParameters();
    void OnUseGdd();
    void OnVernalization();
    bool OnSelchangingCropTab();
    void OnSelchangeCropTab();
    void LoadCropControls();
    void SaveCropControls();
    bool TakeCurrentCrop(); // controls -> current crop; false when a value is refused
    void EnableGddControls(bool useGdd);
    void ShowCropControls(bool show);

    std::string m_databaseFile;
    std::string m_scenarioFile;
    GenericCropSet m_crops;
    std::vector<CCustomCrop> m_loadedCrops; // the custom crops as read, to tell an edit
    int m_current = -1; // index into the custom crops, -1 = none
    std::array<float, kEdits> m_values{};
    std::map<int, int> m_savedIdChanges;
};

#endif
