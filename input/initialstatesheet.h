#ifndef INPUT_INITIALSTATESHEET_H
#define INPUT_INITIALSTATESHEET_H

// "Initial System State": the initial water, temperature, chemistry and
// pesticide state of a scenario in three pages, in this order. The pages
// edit the records the sheet is given, the opener's copy
// (input/sitesheetopener.h).

#include "input/waterandtemperaturepage.h"
#include "input/soilchemistrypage.h"
#include "input/pesticidestatepage.h"
#include "platform/propertysheet.h"

struct ScenarioRecords;

class CMyPropertySheet3 : public CPropertySheet {
    Q_OBJECT
public:
    // `records`: the copy of the scenario's records the pages edit.
    explicit CMyPropertySheet3(ScenarioRecords& records, QWidget* parent = nullptr);

    CMyPropertyPage13 m_page13; // "Water and Temperature"
    CMyPropertyPage23 m_page23; // "Soil Chemistry State"
    CMyPropertyPage32 m_page32; // "Pesticide State"

    // The records the pages edit.
    ScenarioRecords& Records() const { return m_records; }

private:
    ScenarioRecords& m_records;
};

#endif
