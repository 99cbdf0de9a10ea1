#ifndef INPUT_PESTICIDESHEET_H
#define INPUT_PESTICIDESHEET_H

// "Pesticide Specific Parameters": the parameters of one pesticide slot
// (0 to 2 of the site record's per-pesticide arrays) in four pages. A plain sheet: the pages write the site
// record they are given on OK, Cancel leaves it unchanged, and the store
// image is saved by whoever opened the management sheet.

#include "input/pesticidewashoffpage.h"
#include "input/degradationmodifierspage.h"
#include "input/degradationhalflivespage.h"
#include "input/sorptionpage.h"
#include "platform/propertysheet.h"

class CMyPropertySheet5 : public CPropertySheet {
    Q_OBJECT
public:
    // `site`: the site record the pages edit (the management sheet's);
    // `slot`: the pesticide they edit, held to 0-2.
    CMyPropertySheet5(CMasterp& site, int slot, QWidget* parent = nullptr);

    int Slot() const { return m_page15.Slot(); }

    CMyPropertyPage15 m_page15;
    CMyPropertyPage25 m_page25;
    CMyPropertyPage35 m_page35;
    CMyPropertyPage45 m_page45;
};

#endif
