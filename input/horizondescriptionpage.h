#ifndef INPUT_HORIZONDESCRIPTIONPAGE_H
#define INPUT_HORIZONDESCRIPTIONPAGE_H

// "Horizon Description" (dialog 104), the second page of the site sheet:
// the horizon grid (one row per horizon: texture, bottom depth, particle and
// bulk density, porosity, sand, silt and clay), insert, delete and verify,
// and the soil database browser. Texture, depth and bulk-density edits,
// inserts, deletes and a chosen soil reach the site record and the initial-state record at once;
// the other columns when the page is left or the sheet ends with OK. The
// page cannot be left while the profile fails VerifyHorizons.

#include "input/shownfloats.h"
#include "platform/propertypage.h"

#include <QPointer>

#include <vector>

struct ScenarioRecords;

class CSpreadSheet3;
struct HorizonGridRow;

class CMyPropertyPage2 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 104,
        IDC_HORIZON_GRID = 1001,
        IDC_VERIFY = 1424,
        IDC_INSERT_HORIZON = 1425,
        IDC_DELETE_HORIZON = 1426,
        IDC_CHOOSE_NEW_SOIL = 1145,
        IDC_BROWSE_NODES = 1427,
    };
    enum Column { ColTexture = 1, ColDepth, ColParticleDensity, ColBulkDensity, ColPorosity, ColSand, ColSilt, ColClay };

    // databaseDir: the installation's, whose soil database "Select Soil" lists.
    CMyPropertyPage2(ScenarioRecords& records, std::string databaseDir);

    bool OnInitDialog() override;
    QSize PageSizeHint() const override;
    bool OnKillActive() override;
    bool OnApply() override;

    CSpreadSheet3* Grid() const;

    // The page's operations, as its controls start them.
    void OnHorizonGridChange(int col, int row);
    void OnInsertHorizon();
    void OnDeleteHorizon();
    void OnChooseNewSoil();
    // Opens the node browser on the profile as it stands and tells the chosen node's number.
    void OnBrowseNodes();
    // 1 when the profile is accepted; otherwise its message has been shown.
    int VerifyHorizons();
    void FillHorizonGrid();

private:
    std::vector<HorizonGridRow> ReadGridRows() const;
    void WriteGridRow(int row, const HorizonGridRow& values);

    QPointer<CSpreadSheet3> m_grid;
    ShownFloats m_shown; // untouched cells read back as the record's values
    ScenarioRecords& m_records; // the sheet's copy of the scenario's records
    std::string m_databaseDir;
};

#endif
