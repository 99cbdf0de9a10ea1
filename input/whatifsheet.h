#ifndef INPUT_WHATIFSHEET_H
#define INPUT_WHATIFSHEET_H

// "What If -- Modifiers Adjustment": the what-if modifiers of CMasters in
// two pages, 0 "Driving Variable Adjustments" and 1 "Management
// Adjustments". The pages edit the settings record the sheet is given; the
// store images belong to the openers below.

#include "input/drivingvariablespage.h"
#include "input/managementadjustmentspage.h"
#include "platform/propertysheet.h"
#include "shared/store.h"

#include <string>

class Scenario;
struct ScenarioRecords;

class CMyPropertySheet6 : public CPropertySheet {
    Q_OBJECT
public:
    enum Page { kDrivingPage = 0, kManagementPage = 1 };

    // settings: the record the pages edit; site: the pesticide names shown.
    CMyPropertySheet6(CMasters& settings, const CMasterp& site, QWidget* parent = nullptr);

    CMyPropertyPage16 m_page16;
    CMyPropertyPage26 m_page26;
};

// Runs the sheet on `page` over a copy of the scenario's settings record
// (the pesticide names from its site record). OK saves "qvzzzz.004" from the
// copy, and once it is saved the copy becomes the scenario's; a save that
// fails is told and keeps the sheet open. Cancel, after Apply or a failed OK
// too, leaves the records and the file as they were. The settings are taken
// as the scenario holds them, with edits not yet saved (the county a Site
// Description OK set): the file is never read back over them.
int RunWhatIfSheet(Scenario& scenario, int page);
// The same over `shown`, the settings as the What If dialog holds them (a
// Reset not yet saved): the sheet starts from them, and on a saved OK they,
// the records and the file hold what the sheet showed.
int RunWhatIfSheet(Scenario& scenario, int page, CMasters& shown);

// Saves `settings` to "qvzzzz.004" when they differ from the records',
// then takes them into records. On failure neither changed.
StoreResult SaveWhatIfSettings(const std::string& scenarioFolder, const CMasters& settings,
                               ScenarioRecords& records);

#endif
