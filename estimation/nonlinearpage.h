#ifndef ESTIMATION_NONLINEARPAGE_H
#define ESTIMATION_NONLINEARPAGE_H

// "Non-Linear Uncertainty" (dialog 327), the run sheet's analysis page:
// step 1 samples parameter sets (RANDPAR or Latin hypercube) and runs them
// all; step 2 lists each set with its phi from "pest/case.phi" (grid 1971:
// Use, Set ID, Phi, Met Thresh), marks those at or below the phi stop
// threshold, and runs the marked sets again with up to three iterations.
// Step 1 done is StepDone[5] (the sheet then shows "RMSE Results"), step 2
// StepDone[6] ("Output Results").

#include "platform/propertypage.h"

#include "platform/spreadsheet3.h"

#include <QPointer>

#include <string>

class CPestRunSheetNav;
class CPestRunner;
struct ScenarioRecords;

class CPEST_Run_Nonlinear : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 327,
        IDC_CALIBRATION_PHI = 1973,
        IDC_SETS = 1969,
        IDC_PHI_STOP = 1944,
        IDC_RANDPAR = 2005,
        IDC_LHS = 2006,
        IDC_REFINE_YES = 1914,
        IDC_REFINE_NO = 1915,
        IDC_SEED_YES = 1974,
        IDC_SEED_NO = 1975,
        IDC_SEED = 1697,
        IDC_RANDOMIZE = 1976,
        IDC_GENERATE = 1965,
        IDC_GRID = 1971,
        IDC_VIEW_CASEPHI = 1920,
        IDC_SELECT_BEST = 1923,
        IDC_BEST_COUNT = 1972,
        IDC_RUN_SETS = 1924,
        // What the grid cannot list: no "case.phi" that can be read, or sets
        // with errors (shown only then; showing the page asks for no box).
        IDC_NOTE = 1925,
    };
    enum Column { ColUse = 1, ColSetId = 2, ColPhi = 3, ColMetThresh = 4 };

    // `records`: the run sheet's records (their calibration settings); `runner`:
    // the sheet's calibration runner; `scenarioDir`: the scenario being calibrated.
    CPEST_Run_Nonlinear(ScenarioRecords& records, CPestRunner& runner, std::string scenarioDir);
    void SetSheet(CPestRunSheetNav* sheet) { m_sheet = sheet; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnApply() override;

    void OnGenerateSets();
    void OnRunSets();
    void OnSelectBest();
    void OnViewCasePhi();
    void OnRandomizeSeed();
    void OnCustomSeedYes();
    void OnCustomSeedNo();
    void OnSeedKillFocus();
    void OnGridDblClick(int col, int row);
    void DisableSetControls();
    void RefreshSetControls();
    // Lists the sets of "pest/case.phi" when they are to be read again; the
    // page's note says what could not be listed.
    void LoadCasePhi();

    CSpreadSheet3* Grid() const { return m_grid; }

    int m_nSets = 0;
    double m_phiStop = 0;
    int m_seed = 0;
    int m_refine = 0;
    int m_useCustomSeed = 0;
    int m_lastSortedCol = -1;
    int m_bestCount = 0;
    bool m_reload = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void SortBy(int col, bool ascending);
    // The note below the step buttons, hidden when empty.
    void showNote(const std::string& text);
    ScenarioRecords& m_records;
    CPestRunner& m_runner;
    const std::string m_scenarioDir;
    CPestRunSheetNav* m_sheet = nullptr;
    QPointer<CSpreadSheet3> m_grid;
    double m_calibrationPhi = 0;
    std::string m_note;
    bool m_setsHadErrors = false;
};

#endif
