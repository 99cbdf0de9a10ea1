#ifndef INPUT_ADVANCEDNUTRIENTSHEET_H
#define INPUT_ADVANCEDNUTRIENTSHEET_H

// "Advanced Nutrient Parameters", opened from the Nutrients page of Site
// Description: seven pages of the site record's nutrient coefficients, in
// this order.

#include "input/advnutrientpages.h"
#include "platform/propertysheet.h"

class CMyPropertySheet1 : public CPropertySheet {
    Q_OBJECT
public:
    // `site`: the site record the pages edit.
    explicit CMyPropertySheet1(CMasterp& site, QWidget* parent = nullptr);

    CMyPropertyPage11 m_page11;  // "Miscellaneous"
    CMyPropertyPage21 m_page21;  // "Reaction Rates"
    CMyPropertyPage31 m_page31;  // "OM Decay Rates"
    CMyPropertyPage41 m_page41;  // "Death Rates"
    CMyPropertyPage51 m_page51;  // "Activation Energy"
    CMyPropertyPage61 m_page61;  // "Interpool Coefficients"
    CNutrParamPcoeffi m_pcoeffi; // "P Parameters"
};

#endif
