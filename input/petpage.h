#ifndef INPUT_PETPAGE_H
#define INPUT_PETPAGE_H

// "PET" (dialog 109): albedos, meteorology, the pan coefficient, surface
// resistance, the plant water stress and PET methods with their crop
// coefficients, and the switches of the surface energy balance (hourly ET,
// the OMBER heat-and-water module, the Zodeduv energy-flux module). The
// switches change on the page at once (petoptions.h has their rules); the
// record only on OK.

#include "input/petoptions.h"
#include "platform/propertypage.h"

#include <string>

struct ScenarioRecords;
struct ScenarioState;

class CMyPropertyPage7 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 109,
        IDC_DRY_ALBEDO = 1184,
        IDC_WET_ALBEDO = 1186,
        IDC_CROP_ALBEDO = 1188,
        IDC_RESIDUE_ALBEDO = 1190,
        IDC_WIND_HEIGHT = 1032,
        IDC_SUNSHINE = 1036,
        IDC_PAN = 1115,
        IDC_RESISTANCE = 1033,
        IDC_STRESS_METHOD = 1940,
        IDC_PET_METHOD = 1941,
        IDC_KC_INITIAL = 1035,
        IDC_KC_MAX = 1037,
        IDC_PLASTIC_COVER = 1034,
        IDC_HOURLY_YES = 1542,
        IDC_HOURLY_NO = 1543,
        IDC_OMBER_YES = 1540,
        IDC_OMBER_NO = 1541,
        IDC_ZODEDUV_YES = 1544,
        IDC_ZODEDUV_NO = 1545,
        IDC_CANOPY_DATA = 1608,
        IDC_PLASTIC_PROP = 1610,
        IDC_OMBER_LABEL = 2366,
        IDC_OMBER_GROUP = 2367,
        IDC_OMBER_NOTE = 2415,
    };

    // scenarioDir: the scenario whose observed plant data the page opens;
    // state: its state, whose weather period bounds the data's dates;
    // startupDir: the installation's, whose "canopy.dat" heads a new file.
    CMyPropertyPage7(ScenarioRecords& records, std::string scenarioDir, const ScenarioState& state,
                     std::string startupDir);

    PetOptions m_values;

    bool OnInitDialog() override;
    bool OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Runs a switch rule on the page's switches, shows its message and
    // brings the radios and the module's controls up to date.
    void Switch(std::string (*rule)(PetSwitches&));
    void ShowSwitches();
    void OnStressMethodChanged();
    void OnPetMethodChanged();

    std::string m_scenarioDir;
    std::string m_startupDir;
    ScenarioRecords& m_records; // the sheet's copy of the scenario's records
    const ScenarioState& m_state;
};

#endif
