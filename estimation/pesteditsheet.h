#ifndef ESTIMATION_PESTEDITSHEET_H
#define ESTIMATION_PESTEDITSHEET_H

// "PEST - Data Entry": the calibration settings of a scenario's records on
// eight pages. Every page is created when the sheet opens; OK first runs the range
// checks of the six range pages in turn and stays on the first page whose
// check the user answers with Cancel.

#include "estimation/chemistrypages.h"
#include "estimation/cultivarpage.h"
#include "estimation/mainpage.h"
#include "estimation/soilpages.h"
#include "estimation/weightspage.h"
#include "platform/propertysheet.h"

#include <memory>
#include <string>

class Scenario;
struct ScenarioRecords;

class CPEST_EditSheet : public CPropertySheet {
    Q_OBJECT
public:
    // The pages edit `records` (the settings; the site is read) of the
    // scenario in `scenarioDir`.
    CPEST_EditSheet(ScenarioRecords& records, const std::string& scenarioDir, const std::string& title,
                    QWidget* parent = nullptr, int selectPage = 0);
    ~CPEST_EditSheet() override;

    void ReloadAllPages();
    void OnOK() override;

    // Constructed in the order the pages read the settings; added in page order.
    std::unique_ptr<CPEST_Edit_Nutr> m_nutrients;
    std::unique_ptr<CPEST_Edit_Cultivar> m_cultivar;
    std::unique_ptr<CPEST_Edit_Main> m_main;
    std::unique_ptr<CPEST_Edit_Soil> m_soil;
    std::unique_ptr<CPEST_Edit_Weights> m_weights;
    std::unique_ptr<CPEST_Edit_Pesticides> m_pesticides;
    std::unique_ptr<CPEST_Edit_WaterMove> m_waterMove;
    std::unique_ptr<CPEST_Edit_WaterCap> m_waterCap;

protected:
    bool OnInitDialog() override;
};

// Runs the sheet on a copy of the scenario's records and saves the settings
// ("qvzzzz.005") whenever it closes, after OK and Cancel alike. records take
// the copy's settings when that save succeeded; otherwise they keep what the
// file holds. Returns the sheet's result; 0, with a message and no sheet,
// for a scenario never run.
int RunPestDataEntrySheet(QWidget* parent, Scenario& scenario);

#endif
