#ifndef INPUT_RESEQSHEET_H
#define INPUT_RESEQSHEET_H

// The nutrient-equilibrium wizard (caption "Wizard"): five pages that
// gather the climate and management summary under which poolinit brings
// the pools to equilibrium. Temperature range and hemisphere; the past
// crop's nitrogen uptake; the yearly wet cycles; per horizon the water
// range and root fraction; the yearly residue and the years to run. It
// changes no record and writes no file: the residue page takes Answers()
// after Finish (ID_WIZFINISH).

#include "input/poolequilibration.h"
#include "input/shownfloats.h"
#include "platform/propertypage.h"
#include "platform/propertysheet.h"
#include "shared/cmasterp.h"

#include <QPointer>

class CSpreadSheet3;

// Every page shows a picture on its left.
constexpr int IDC_WIZARD_PICTURE = 1463;

// "Temperature Range and Global Position".
class CResEqPage1 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int { IDD = 177, IDC_MIN_TEMP = 1413, IDC_MAX_TEMP = 1414, IDC_NORTHERN = 1415, IDC_SOUTHERN = 1416 };
    CResEqPage1();
    float m_minTemperature = 0, m_maxTemperature = 0;
    int m_hemisphere = -1; // 0 northern, 1 southern
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

// "Annual Nitrogen Uptake".
class CResEqPage2 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 174,
        IDC_CROP = 1417,
        IDC_UPTAKE = 1418,
        IDC_START = 1059,
        IDC_LENGTH = 1060,
        IDC_START_SPIN = 1372,
        IDC_LENGTH_SPIN = 1373,
    };
    CResEqPage2();
    float m_uptake = 0;
    int m_start = 0, m_length = 0;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

// "Annual Moisture Variations".
class CResEqPage3 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int { IDD = 175, IDC_MONTH = 1419, IDC_ONE = 1420, IDC_TWO = 1111, IDC_THREE = 1112 };
    CResEqPage3();
    int m_cycleIndex = -1; // 0..2: one to three wet cycles a year
    int m_phase = -167;    // days
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillMonths(int cycles);
    void TakeMonth();
};

// "Soil Layer Dependent Factors": one grid row per horizon of the site.
class CResEqPage4 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int { IDD = 176, IDC_LAYERS = 1411 };
    enum : int { ColDepth = 1, ColSaturated = 2, ColWilting = 3, ColRoots = 4 };
    explicit CResEqPage4(const CMasterp& site);
    float m_saturated[10] = {}, m_wilting[10] = {}, m_roots[10] = {};
    bool OnInitDialog() override;
    bool OnSetActive() override;
    LRESULT OnWizardNext() override;
    CSpreadSheet3* Grid() const { return m_grid; }

private:
    QPointer<CSpreadSheet3> m_grid;
    ShownFloats m_shown; // the site's water contents stay exact unless edited
    const CMasterp& m_site; // the horizons shown
};

// "Surface Residue / Timing".
class CResEqPage5 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 172,
        IDC_YEARS = 1421,
        IDC_YEARS_SPIN = 1372,
        IDC_CN = 1059,
        IDC_MASS = 1422,
        IDC_TILLAGE = 1060,
    };
    CResEqPage5();
    int m_years = 10;
    float m_cn = 30.0f, m_mass = 5000.0f;
    int m_tillageDay = 100;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class CResEqSheet : public CPropertySheet {
    Q_OBJECT
public:
    // `site`: the horizons the layer factors are asked for.
    explicit CResEqSheet(const CMasterp& site, QWidget* parent = nullptr);

    // The pages' values as poolinit's driving variables and layer factors.
    nivor::PoolEquilibriumAnswers Answers() const;

    CResEqPage1 m_page1;
    CResEqPage2 m_page2;
    CResEqPage3 m_page3;
    CResEqPage4 m_page4;
    CResEqPage5 m_page5;
};

#endif
