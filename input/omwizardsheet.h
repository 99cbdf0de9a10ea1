#ifndef INPUT_OMWIZARDSHEET_H
#define INPUT_OMWIZARDSHEET_H

// The organic-matter initialisation wizard (caption "Wizard"): from the
// organic matter of each horizon to organic carbon, minus the carbon of
// three microbial populations, split by two sliders into fast,
// intermediate and slow humus. Finish (ID_WIZFINISH) writes each horizon's
// humus pools and populations into its initial-pool row of the initial-state record;
// Cancel changes no record. The pages share the sheet's working values
// (omwizardvalues.h).

#include "input/omwizardvalues.h"
#include "platform/propertypage.h"
#include "platform/propertysheet.h"

#include <QPointer>

struct ScenarioRecords;

class CSpreadSheet3;

// "Enter Organic Matter": percent organic matter per horizon to carbon.
class CMyPropertyPage17 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int { IDD = 143, IDC_GRID = 1399, IDC_FACTOR = 1402, IDC_GRAMS = 1403 };
    enum : int { ColDepth = 1, ColThickness, ColBulkDensity, ColOrganicMatter, ColCarbon };
    CMyPropertyPage17(ScenarioRecords& records, OmWizardValues& values);
    float m_factor = 0.58f; // organic matter to carbon, 0..10
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChangeGrid(int col, int row);
    CSpreadSheet3* Grid() const { return m_grid; }

private:
    QPointer<CSpreadSheet3> m_grid;
    ScenarioRecords& m_records; // the site read, the initial state written
    OmWizardValues& m_values;   // the sheet's
};

// "Microorganism Analysis": the three populations and their carbon.
class CMyPropertyPage27 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 165,
        IDC_GRID = 1398,
        IDC_CN1 = 1059,
        IDC_CN2 = 1060,
        IDC_CN3 = 1061,
        IDC_FACTOR1 = 1404,
        IDC_FACTOR2 = 1405,
        IDC_FACTOR3 = 1062,
    };
    CMyPropertyPage27(ScenarioRecords& records, OmWizardValues& values);
    int m_cn[3] = {}, m_factors[3] = {}; // shown truncated
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChangeGrid(int col, int row);
    CSpreadSheet3* Grid() const { return m_grid; }

private:
    void FillGrid();
    QPointer<CSpreadSheet3> m_grid;
    ScenarioRecords& m_records; // the site read, the initial state written
    OmWizardValues& m_values;   // the sheet's
};

// "Total Organic Carbon (TOC)": the effective carbon left.
class CMyPropertyPage37 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int { IDD = 166, IDC_GRID = 1397 };
    CMyPropertyPage37(ScenarioRecords& records, OmWizardValues& values);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    CSpreadSheet3* Grid() const { return m_grid; }

private:
    QPointer<CSpreadSheet3> m_grid;
    ScenarioRecords& m_records; // the site read, the initial state written
    OmWizardValues& m_values;   // the sheet's
};

// "Slow Stable Pool Partition": the share of fast and intermediate humus.
class CMyPropertyPage47 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int { IDD = 167, IDC_GRID = 1396, IDC_SLIDER = 1401, IDC_PERCENT = 1400 };
    CMyPropertyPage47(ScenarioRecords& records, OmWizardValues& values);
    float m_share = 0.01f;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    CSpreadSheet3* Grid() const { return m_grid; }

private:
    void Recompute(int percent);
    QPointer<CSpreadSheet3> m_grid;
    ScenarioRecords& m_records; // the site read, the initial state written
    OmWizardValues& m_values;   // the sheet's
};

// "Fast Pool Partition": the fast share of that, in carbon or nitrogen.
class CMyPropertyPage57 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 168,
        IDC_CARBON_GRID = 1392,
        IDC_NITROGEN_GRID = 1395,
        IDC_TOTALS = 1408,
        IDC_SLIDER = 1393,
        IDC_PERCENT = 1406,
        IDC_SHOW_CARBON = 1407,
        IDC_SHOW_NITROGEN = 1111,
    };
    CMyPropertyPage57(ScenarioRecords& records, OmWizardValues& values);
    float m_share = 0.01f;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    CSpreadSheet3* CarbonGrid() const { return m_carbon; }
    CSpreadSheet3* NitrogenGrid() const { return m_nitrogen; }
    CSpreadSheet3* Totals() const { return m_totals; }

private:
    void Recompute(int percent);
    void ShowTotals();
    QPointer<CSpreadSheet3> m_carbon, m_nitrogen, m_totals;
    double m_carbonTotals[3] = {}, m_nitrogenTotals[3] = {};
    ScenarioRecords& m_records; // the site read, the initial state written
    OmWizardValues& m_values;   // the sheet's
};

// "Final": the pools and populations Finish stores.
class CMyPropertyPage67 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int { IDD = 169, IDC_GRID = 1394 };
    CMyPropertyPage67(ScenarioRecords& records, OmWizardValues& values);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnWizardFinish() override;
    CSpreadSheet3* Grid() const { return m_grid; }

private:
    void FillGrid();
    QPointer<CSpreadSheet3> m_grid;
    ScenarioRecords& m_records; // the site read, the initial state written
    OmWizardValues& m_values;   // the sheet's
};

class CMyPropertySheet7 : public CPropertySheet {
    Q_OBJECT
public:
    // `records`: the site read and the initial state the wizard fills.
    explicit CMyPropertySheet7(ScenarioRecords& records, QWidget* parent = nullptr);

    OmWizardValues m_values; // before the pages, which are given it
    CMyPropertyPage17 m_page17;
    CMyPropertyPage27 m_page27;
    CMyPropertyPage37 m_page37;
    CMyPropertyPage47 m_page47;
    CMyPropertyPage57 m_page57;
    CMyPropertyPage67 m_page67;
};

#endif
