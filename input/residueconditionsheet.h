#ifndef INPUT_RESIDUECONDITIONSHEET_H
#define INPUT_RESIDUECONDITIONSHEET_H

// "Residue Condition": the initial soil organic matter and the surface
// residue of a scenario in two pages, in this order. The pages edit the
// records the sheet is given, the opener's copy (input/sitesheetopener.h).

#include "input/initialprofilepage.h"
#include "input/residuepage.h"
#include "platform/propertysheet.h"
#include "shared/workbenchdirs.h"

#include <string>

struct ScenarioRecords;
struct ScenarioState;

class CMyPropertySheet2 : public CPropertySheet {
    Q_OBJECT
public:
    // `scenarioDir`: the scenario whose residue condition is edited;
    // `records`: the copy of its records the pages edit; `state`: its state;
    // `dirs`: the installation's folders.
    CMyPropertySheet2(ScenarioRecords& records, const std::string& scenarioDir, const ScenarioState& state,
                      const WorkbenchDirs& dirs, QWidget* parent = nullptr);

    CMyPropertyPage22 m_page22; // "Initial SOM/Residue/Inorganic N, P Profile"
    CMyPropertyPage12 m_page12; // "Surface Residue Properties"

    // The records the pages edit.
    ScenarioRecords& Records() const { return m_records; }

private:
    ScenarioRecords& m_records;
};

#endif
