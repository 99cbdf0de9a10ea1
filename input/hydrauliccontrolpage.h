#ifndef INPUT_HYDRAULICCONTROLPAGE_H
#define INPUT_HYDRAULICCONTROLPAGE_H

// "Hydraulic Control" (dialog 107), the fifth page of the site sheet:
// surface crust, tile drains, high water table, the bottom boundary during
// redistribution, field saturation fraction, unit gradient flow during
// infiltration, surface mixing and the management moisture threshold. The
// yes/no radios enable their edits; drains bring a water table with them,
// and no water table takes the drains away. Loads from the site record when its
// window is made; writes it back on OK.

#include "input/hydrauliccontrol.h"
#include "platform/propertypage.h"

#include <functional>

struct CMasterm;
struct ScenarioRecords;
struct ScenarioState;

class CMyPropertyPage5 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 107,
        IDC_CRUST_YES = 1043,
        IDC_CRUST_NO = 1051,
        IDC_CRUST_CONDUCTIVITY = 1092,
        IDC_DRAINS_YES = 1056,
        IDC_DRAINS_NO = 1060,
        IDC_DRAIN_DEPTH = 1098,
        IDC_DRAIN_SPACING = 1107,
        IDC_DRAIN_RADIUS = 1109,
        IDC_HEAD_GATE = 1512,
        IDC_WATER_TABLE_YES = 1064,
        IDC_WATER_TABLE_NO = 1073,
        IDC_LEAKAGE = 1111,
        IDC_CONSTANT_HEAD = 1101,
        IDC_UNIT_GRADIENT = 1103,
        IDC_CONSTANT_FLUX = 1105,
        IDC_FIELD_SATURATION = 1116,
        IDC_UGFLOW_YES = 1080,
        IDC_UGFLOW_NO = 1085,
        IDC_MIXING = 1059,
        IDC_THRESHOLD = 1488,
    };

    // `state`: the scenario's, handed to the head gate dialog.
    CMyPropertyPage5(ScenarioRecords& records, const ScenarioState& state);

    HydraulicControl m_values;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ApplyEnables();
    void Cascade(const std::function<void(ControlCascade&)>& change);
    ScenarioRecords& m_records; // the sheet's copy of the scenario's records
    const ScenarioState& m_state;
};

#endif
