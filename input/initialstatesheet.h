#ifndef INPUT_INITIALSTATESHEET_H
#define INPUT_INITIALSTATESHEET_H

// "Initial System State": the initial water, temperature, chemistry and
// pesticide state of a scenario in three pages, in this order. The pages
// edit the records the opener gives them (input/sitesheetopener.h).

#include "input/waterandtemperaturepage.h"
#include "input/soilchemistrypage.h"
#include "input/pesticidestatepage.h"
#include "platform/propertysheet.h"

class CMyPropertySheet3 : public CPropertySheet {
    Q_OBJECT
public:
    explicit CMyPropertySheet3(QWidget* parent = nullptr);

    CMyPropertyPage13 m_page13; // "Water and Temperature"
    CMyPropertyPage23 m_page23; // "Soil Chemistry State"
    CMyPropertyPage32 m_page32; // "Pesticide State"
};

#endif
