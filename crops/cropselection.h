#ifndef CROPS_CROPSELECTION_H
#define CROPS_CROPSELECTION_H

// "Crop Selection", the first page of the management options sheet: the
// crops of the scenario in rotation order, picked from the generic, DSSAT,
// HERMES and quick-plant lists or one perennial (a quick tree or the quick
// turf), and the doors to each family's editor. Apply puts the list into
// the sheet's management record and its copy of the scenario's state,
// which the practice pages and the crop parameters dialog read; the opener
// saves "QVCropSel.qvq" from it with the store images on OK.

#include "platform/propertypage.h"

#include <string>
#include <vector>

class CListBox;
struct ScenarioRecords;
struct ScenarioState;

class CCropSelection : public CPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 155,
        IDC_GENERIC = 1050,
        IDC_DSSAT = 2009,
        IDC_HERMES = 1982,
        IDC_QUICK_PLANTS = 1981,
        IDC_PERENNIALS = 1699,
        IDC_SELECTED = 1042,
        IDC_RIGHT = 1838,
        IDC_LEFT = 1839,
        IDC_RESET = 1068,
        IDC_MOVE_UP = 2253,
        IDC_MOVE_DOWN = 2254,
        IDC_CROP_PARAMETERS = 1212,
        IDC_GENERIC_EDITOR = 1492,
        IDC_DSSAT_EDITOR = 1491,
        IDC_HERMES_EDITOR = 1494,
        IDC_QUICK_PLANT_EDITOR = 1489,
        IDC_QUICK_TURF_EDITOR = 1490,
        IDC_QUICK_TREE_EDITOR = 1493,
    };

    // `records`: the sheet's, whose management record takes the selection;
    // `scenarioDir`: the scenario whose crops are selected; `state`: the
    // sheet's, whose selected crops the page sets.
    CCropSelection(ScenarioRecords& records, std::string scenarioDir, ScenarioState& state);

    bool OnInitDialog() override;
    bool OnApply() override;

    // The selected list, top to bottom.
    std::vector<std::string> SelectedCrops() const;

    void OnMoveRight();
    void OnMoveLeft();
    void OnResetSelection();
    void OnMoveUp() { MoveSelectedCrop(-1); }
    void OnMoveDown() { MoveSelectedCrop(+1); }

private:
    void LoadSelectedCrops();
    void LoadGenericCrops();
    void LoadDssatCultivars();
    void LoadHermesCrops();
    void LoadQuickPlants();
    void LoadPerennials();
    void MoveSelectedCrop(int step);
    void AddPerennial();
    void Fill(int listId, const std::vector<std::string>& entries);
    CListBox* List(int id) const;

    void OnCropParameters();
    void OnCustomGenericCrops();
    void OnDssatCrops();
    void OnHermesCrops();
    void OnQuickPlants();
    void OnQuickTurf();
    void OnQuickTrees();

    ScenarioRecords& m_records;
    const std::string m_scenarioDir;
    ScenarioState& m_state;
};

#endif
