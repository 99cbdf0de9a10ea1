#ifndef ESTIMATION_RMSERESULTSPAGE_H
#define ESTIMATION_RMSERESULTSPAGE_H

// The run sheet's "RMSE Results" page: one row per parameter set of
// "pest/rmse.unc" (phi and the root-mean-square error of each compared
// output). The user marks sets in "Use" and "Generate Scenarios" makes a
// scenario of each ("Field-Case3"); the open scenario stays open.

#include "platform/propertypage.h"

#include "platform/spreadsheet3.h"

#include <QPointer>

#include <string>

struct CPestSettings;

class CPestRunner;

class CPEST_Run_Uncertainty_Results : public CPropertyPage {
    Q_OBJECT
public:
    // Why the grid is empty: no table that can be read (shown only then;
    // showing the page asks for no box).
    enum : int { IDC_NOTE = 1978 };

    // `scenarioDir`: the scenario whose uncertainty results are shown;
    // `settings`: the run sheet's, saved before the cases copy the scenario;
    // `runner`: the sheet's calibration runner.
    CPEST_Run_Uncertainty_Results(CPestSettings& settings, CPestRunner& runner, std::string scenarioDir);
    bool OnInitDialog() override;
    bool OnSetActive() override;

    // Fills the grid from "pest/rmse.unc"; without it the grid stays empty
    // and the page's note says why.
    void LoadRmse();
    void OnGridDblClick(int col, int row);
    void OnGenerateScenarios();
    CSpreadSheet3* Grid() const { return m_grid; }

private:
    // The note below the grid, hidden when empty.
    void showNote(const std::string& text);

    CPestSettings& m_settings;
    CPestRunner& m_runner;
    const std::string m_scenarioDir;
    QPointer<CSpreadSheet3> m_grid;
    int m_lastSortedCol = -1;
};

#endif
