#ifndef INPUT_SITEDESCRIPTIONSHEET_H
#define INPUT_SITEDESCRIPTIONSHEET_H

// "Site Description": the site and soil of a scenario in ten pages, added
// in this order (the tab order and the index SetActivePage takes). The pages
// edit the records the sheet is given, the opener's copy of the scenario's
// (input/sitesheetopener.h), whose OK saves them with Save.

#include "input/generalinfopage.h"
#include "input/horizondescriptionpage.h"
#include "input/soilhydraulicspage.h"
#include "input/soilphysicalpage.h"
#include "input/hydrauliccontrolpage.h"
#include "input/backgroundchemistrypage.h"
#include "input/petpage.h"
#include "input/nutrientspage.h"
#include "input/nh3page.h"
#include "input/erosionpage.h"
#include "platform/propertysheet.h"
#include "shared/workbenchdirs.h"

#include <string>

struct ScenarioRecords;
struct ScenarioState;

class CMyPropertySheet : public CPropertySheet {
    Q_OBJECT
public:
    // `scenarioDir`: the scenario whose site is described; `records`: the
    // copy of its records the pages edit, which outlives the sheet; `state`:
    // the scenario's state (its weather period bounds the dialogs' dates);
    // `dirs`: the installation's folders, whose databases and templates pages read.
    CMyPropertySheet(ScenarioRecords& records, const std::string& scenarioDir, const ScenarioState& state,
                     const WorkbenchDirs& dirs, QWidget* parent = nullptr);

    CMyPropertyPage1 m_page1;   // "General Information"
    CMyPropertyPage2 m_page2;   // "Horizon Description"
    CMyPropertyPage3 m_page3;   // "Soil Hydraulics"
    CMyPropertyPage4 m_page4;   // "Soil Physical Properties"
    CMyPropertyPage5 m_page5;   // "Hydraulic Control"
    CMyPropertyPage6 m_page6;   // "Background Chemistry"
    CMyPropertyPage7 m_page7;   // "PET"
    CMyPropertyPage8 m_page8;   // "Nutrients"
    CMyPropertyPage9 m_page9;   // "NH3"
    CMyPropertyPage10 m_page10; // "Soil Erosion"

    // The records the pages edit.
    ScenarioRecords& Records() const { return m_records; }

    // What OK saves, all or nothing: the site, initial-state and management
    // images of the records, and the files the pages made ("Grisel.dat").
    StoreResult Save() const;

private:
    ScenarioRecords& m_records;
    std::string m_scenarioDir;
};

#endif
