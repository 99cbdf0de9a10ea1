#ifndef INPUT_MANAGEMENTADJUSTMENTSPAGE_H
#define INPUT_MANAGEMENTADJUSTMENTSPAGE_H

// "Management Adjustments" (dialog 141), the second what-if page: the
// percentages applied to fertiliser, manure, irrigation and pesticide
// amounts (0..2000, 100 = unchanged) and the days added to their dates and
// to tillage dates (-50..50). One pesticide row is shown per pesticide of
// the scenario, labelled with its name; hidden rows keep their values.

#include "input/whatif.h"
#include "platform/propertypage.h"

class CMyPropertyPage26 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 141,
        IDC_FERT_NITRATE = 1378,
        IDC_FERT_AMMONIUM = 1379,
        IDC_FERT_UREA = 1380,
        IDC_FERT_SHIFT = 1388,
        IDC_FERT_SPIN = 1431,
        IDC_MANURE_AMMONIUM = 1385,
        IDC_MANURE_WASTE = 1384,
        IDC_MANURE_BEDDING = 1386,
        IDC_MANURE_SHIFT = 1060,
        IDC_MANURE_SPIN = 1374,
        IDC_IRRIGATION = 1383,
        IDC_IRRIGATION_SHIFT = 1061,
        IDC_IRRIGATION_SPIN = 1375,
        IDC_PEST1 = 1381,
        IDC_PEST2 = 1382,
        IDC_PEST3 = 1387,
        IDC_PEST1_NAME = 1433,
        IDC_PEST2_NAME = 1434,
        IDC_PEST3_NAME = 1435,
        IDC_PEST1_PCT = 1436,
        IDC_PEST2_PCT = 1437,
        IDC_PEST3_PCT = 1438,
        IDC_PEST_SHIFT = 1059,
        IDC_PEST_SPIN = 1432,
        IDC_TILLAGE_SHIFT = 1062,
        IDC_TILLAGE_SPIN = 1376,
    };

    // settings: the what-if modifiers it edits; site: the pesticide names it shows.
    CMyPropertyPage26(CMasters& settings, const CMasterp& site);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    ManagementAdjustments m_values;

private:
    CMasters& m_settings;
    const CMasterp& m_site;
    int m_nShownPesticides = 0;
};

#endif
