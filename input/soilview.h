#ifndef INPUT_SOILVIEW_H
#define INPUT_SOILVIEW_H

// "Select From Soils Database" (dialog 191): choose a state, then one of its
// soils, look at its horizons, and on OK replace the horizons of the site
// and initial-state records it is given with that soil (see ApplyDatabaseSoil). OK with
// no soil shown changes nothing and ends as Cancel; a soil with more
// horizons than a scenario holds is refused with a message.

#include "input/soildatabase.h"
#include "platform/dialog.h"
#include "shared/cmasteri.h"
#include "shared/cmasterp.h"

#include <QPointer>

#include <string>

class CSpreadSheet3;

class CSoilView : public CDialog {
    Q_OBJECT
public:
    enum : int { IDD = 191, IDC_SOIL_NAME = 1410, IDC_STATE = 1409, IDC_SOIL_GRID = 1453 };

    // `site`, `initial`: the records whose horizons a chosen soil replaces;
    // `databaseDir`: the installation's database folder, holding "Soils".
    CSoilView(CMasterp& site, CMasteri& initial, QWidget* parent, const std::string& databaseDir);

    bool OnInitDialog() override;
    void OnOK() override;

    // 0-based selections of the two combos.
    int m_nState = 0;
    int m_nSoil = 0;

    const DatabaseSoil& ShownSoil() const { return m_soil; }
    CSpreadSheet3* Grid() const;

private:
    void DoDataExchange(CDataExchange* pDX) override;
    void ListSoils();
    void ShowSoil();
    void Report(const std::string& error);

    std::string m_databaseDir;
    DatabaseSoil m_soil;
    std::string m_soilName;
    QPointer<CSpreadSheet3> m_grid;
    CMasterp& m_site;
    CMasteri& m_initial;
};

#endif
