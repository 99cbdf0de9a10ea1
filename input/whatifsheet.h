#ifndef INPUT_WHATIFSHEET_H
#define INPUT_WHATIFSHEET_H

// "What If -- Modifiers Adjustment": the what-if modifiers of CMasters in
// two pages, 0 "Driving Variable Adjustments" and 1 "Management
// Adjustments". The pages load and store g_masters themselves; the store
// images belong to the openers below.

#include "input/drivingvariablespage.h"
#include "input/managementadjustmentspage.h"
#include "platform/propertysheet.h"
#include "shared/store.h"

#include <string>

class CMyPropertySheet6 : public CPropertySheet {
    Q_OBJECT
public:
    enum Page { kDrivingPage = 0, kManagementPage = 1 };

    explicit CMyPropertySheet6(QWidget* parent = nullptr);

    CMyPropertyPage16 m_page16;
    CMyPropertyPage26 m_page26;
};

// Loads "qvzzzz.004" and then "qvzzzz.000" (for the pesticide names) of the
// scenario folder, runs the sheet on `page`, and saves "qvzzzz.004" on OK;
// a save that fails is told and keeps the sheet open. Returns the sheet's result.
int RunWhatIfSheet(const std::string& scenarioFolder, int page);

// Puts every what-if modifier of the saved "qvzzzz.004" back to neutral, at
// once and without asking (g_masters holds the result). A failure to read or
// save it changes neither the file nor g_masters.
StoreResult ResetWhatIfStore(const std::string& scenarioFolder);

#endif
