#ifndef DISTINPUT_DISTINPUTEDITSHEET_H
#define DISTINPUT_DISTINPUTEDITSHEET_H

// "Distributed Input - Ranges": what the distributed-input tool varies and
// how. The pages edit the distributed-input settings of the records the
// sheet is given (a copy of the scenario's) and read its site record; a
// page's window is made when its tab is first shown, and a page never shown
// writes nothing on OK. OK and Cancel only (no Apply).

#include "distinput/distcultivarpage.h"
#include "distinput/distinputresultspage.h"
#include "distinput/distmainpage.h"
#include "distinput/distsoilpage.h"
#include "distinput/distwatercappage.h"
#include "distinput/distwatermovepage.h"
#include "platform/propertysheet.h"
#include "shared/scenariorecords.h"

#include <memory>
#include <string>

class Scenario;

class CDISTINPUT_EditRunSheet : public CPropertySheet {
    Q_OBJECT
public:
    // For the scenario in `scenarioDir` named `scenarioName` of the project in
    // `projectDir`; its pages act on `records`, which outlive the sheet;
    // `executableDir`: the installation's program folder.
    CDISTINPUT_EditRunSheet(ScenarioRecords& records, const std::string& scenarioDir, const std::string& scenarioName,
                            const std::string& projectDir, const std::string& executableDir, const std::string& title,
                            QWidget* parent = nullptr, int selectPage = 0);
    ~CDISTINPUT_EditRunSheet() override;

    // ---- the pages: built in this order, shown in the tab order of the
    // constructor's AddPage calls ----------------------------------------
    std::unique_ptr<CDISTINPUT_Edit_Main> m_main;
    std::unique_ptr<CDISTINPUT_Edit_WaterCap> m_waterCap;
    std::unique_ptr<CDISTINPUT_Edit_WaterMove> m_waterMove;
    std::unique_ptr<CDISTINPUT_Edit_Soil> m_soil;
    std::unique_ptr<CDISTINPUT_Edit_Cultivar> m_cultivar;
    std::unique_ptr<CDISTINPUT_Run_RMSES> m_rmseResults;
    std::unique_ptr<CDISTINPUT_Run_R2S> m_r2Results;
    // ---------------------------------------------------------------------
};

// Runs the sheet on a copy of the records of `scenario`, named `scenarioName`
// in the project in `projectDir`, and saves the copy's settings to
// "qvzzzz.006" however the sheet closes. The pages apply the user's choices
// only with OK: Cancel drops them. What they write at once is saved after
// Cancel too, since it follows files: the number of sets the layer-entry
// dialog saved to its file, the model type of a chosen cultivar's file, a
// mark the model input or the site does not allow.
// The scenario's records take the settings when that save succeeded;
// otherwise they keep what the file holds. The programs are those of the
// installation the scenario's state names. Returns the sheet's result; 0,
// with a message and no sheet, for a scenario never run.
int RunDistInputRangeSheet(QWidget* parent, Scenario& scenario, const std::string& scenarioName,
                           const std::string& projectDir);

#endif
