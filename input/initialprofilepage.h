#ifndef INPUT_INITIALPROFILEPAGE_H
#define INPUT_INITIALPROFILEPAGE_H

// "Initial SOM/Residue/Inorganic N, P Profile" (dialog 121): the initial
// organic-matter, biomass, mineral-nitrogen and phosphorus values of every
// horizon in one grid (written back to the initial-state record on OK, only the cells the
// user changed), and three ways to fill them: the organic-matter wizard,
// the state the engine left after a run ("newint.out"), and the pool
// equilibration through poolinit, behind the nutrient-equilibrium wizard.
// Before any of them the grid's edits are taken into the record, so that
// what the user typed feeds the filler and survives it where it fills no
// value.

#include "input/shownfloats.h"
#include "platform/mymodeless.h"
#include "platform/propertypage.h"
#include "platform/spreadsheet3.h"

#include <QPointer>

#include <functional>
#include <string>

struct ScenarioRecords;
struct ScenarioState;

class CMyPropertyPage22 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 121,
        IDC_POOL_GRID = 1192,
        IDC_INIT_WIZARD = 1391,
        IDC_EQUILIBRATE = 1069,
        IDC_PREVIOUS_RUN = 1470,
    };

    // `scenarioDir`: the folder of the scenario the sheet edits (poolinit
    // runs there; "newint.out" is read from there); `state`: its state,
    // whose simulation begin day the equilibration is given;
    // `executableDir`: the installation's program folder, which holds poolinit.
    CMyPropertyPage22(ScenarioRecords& records, std::string scenarioDir, const ScenarioState& state,
                      std::string executableDir);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnOK() override;

    void FillPoolGrid();
    // "newint.out" in the scenario folder can be read.
    bool PreviousRunFileExists() const;
    void OnInitializationWizard();
    void OnLoadPreviousRun();
    void OnEquilibrateNutrientPools();

    CSpreadSheet3* Grid() const { return m_grid; }
    // The wait box while poolinit runs, else nullptr.
    CMyModeless* WaitBox() const { return m_wait; }

private:
    void TakeGrid();

    const std::string m_scenarioDir;
    const ScenarioState& m_state;
    const std::string m_executableDir;
    QPointer<CSpreadSheet3> m_grid;
    QPointer<CMyModeless> m_wait;
    ShownFloats m_shown;
    ScenarioRecords& m_records; // the sheet's copy of the scenario's records
};

#endif
