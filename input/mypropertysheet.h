#ifndef INPUT_MYPROPERTYSHEET_H
#define INPUT_MYPROPERTYSHEET_H

// The input property sheets: plain sheets whose pages are members, added in
// a fixed order (the tab order and the index SetActivePage takes). Pages
// load from and write to the scenario records themselves; loading the
// stores before and saving them after OK belong to the opener.
//
//   CMyPropertySheet   "Site Description": General Information, Horizon
//                      Description, Soil Hydraulics, Soil Physical
//                      Properties, Hydraulic Control, Background
//                      Chemistry, PET, Nutrients, NH3, Soil Erosion
//   CMyPropertySheet1  "Advanced Nutrient Parameters": Miscellaneous,
//                      Reaction Rates, OM Decay Rates, Death Rates,
//                      Activation Energy, Interpool Coefficients, P
//                      Parameters (opened from the Nutrients page)
//   CMyPropertySheet2  "Residue Condition": Initial SOM/Residue/Inorganic
//                      N, P Profile, Surface Residue Properties
//   CMyPropertySheet3  "Initial System State": Water and Temperature, Soil
//                      Chemistry State, Pesticide State

#include "input/generalinfopage.h"
#include "input/horizondescriptionpage.h"
#include "input/soilhydraulicspage.h"
#include "input/soilphysicalpage.h"
#include "input/advnutrientpages.h"
#include "input/erosionpage.h"
#include "input/hydrauliccontrolpage.h"
#include "input/backgroundchemistrypage.h"
#include "input/petpage.h"
#include "input/nutrientspage.h"
#include "input/nh3page.h"
#include "input/residuepage.h"
#include "input/waterandtemperaturepage.h"
#include "input/initialprofilepage.h"
#include "input/soilchemistrypage.h"
#include "input/pesticidestatepage.h"
#include "platform/propertysheet.h"

#include <string>

class CMyPropertySheet : public CPropertySheet {
    Q_OBJECT
public:
    // `scenarioDir`: the scenario whose site is described.
    explicit CMyPropertySheet(const std::string& scenarioDir, QWidget* parent = nullptr);

    CMyPropertyPage1 m_page1;
    CMyPropertyPage2 m_page2;
    CMyPropertyPage3 m_page3;
    CMyPropertyPage4 m_page4;
    CMyPropertyPage5 m_page5;
    CMyPropertyPage6 m_page6;
    CMyPropertyPage7 m_page7;
    CMyPropertyPage8 m_page8;
    CMyPropertyPage9 m_page9;
    CMyPropertyPage10 m_page10;
};

class CMyPropertySheet1 : public CPropertySheet {
    Q_OBJECT
public:
    explicit CMyPropertySheet1(QWidget* parent = nullptr);

    CMyPropertyPage11 m_page11;
    CMyPropertyPage21 m_page21;
    CMyPropertyPage31 m_page31;
    CMyPropertyPage41 m_page41;
    CMyPropertyPage51 m_page51;
    CMyPropertyPage61 m_page61;
    CNutrParamPcoeffi m_pcoeffi;
};

class CMyPropertySheet2 : public CPropertySheet {
    Q_OBJECT
public:
    // `scenarioDir`: the scenario whose residue condition is edited.
    explicit CMyPropertySheet2(const std::string& scenarioDir, QWidget* parent = nullptr);

    CMyPropertyPage22 m_page22;
    CMyPropertyPage12 m_page12;
};

class CMyPropertySheet3 : public CPropertySheet {
    Q_OBJECT
public:
    explicit CMyPropertySheet3(QWidget* parent = nullptr);

    CMyPropertyPage13 m_page13;
    CMyPropertyPage23 m_page23;
    CMyPropertyPage32 m_page32;
};

#endif
