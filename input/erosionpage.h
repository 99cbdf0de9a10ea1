#ifndef INPUT_EROSIONPAGE_H
#define INPUT_EROSIONPAGE_H

// "Soil Erosion" (dialog 338), the last page of the site sheet: field and
// slope values, erodibility, enrichment and the C, P and N factors of up to
// ten periods of the year. Kept in "Grisel.dat" of the scenario folder the
// sheet was opened for, read when the page is first shown and made on
// Apply or OK when anything changed, for the sheet's OK to save with the
// store images; only the field area and slope come from the site record. A
// file that cannot be read shows the defaults and is replaced only after
// the user agrees.

#include "input/griselfile.h"
#include "platform/propertypage.h"

#include <QPointer>

#include "platform/spreadsheet3.h"
#include "shared/store.h"
#include "shared/unreadrecords.h"

#include <optional>
#include <string>
#include <vector>

struct ScenarioRecords;

class CMyPropertyPage10 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 338,
        IDC_AREA = 1697,
        IDC_SLOPE = 1799,
        IDC_DRAINAGE_AREA = 1955,
        IDC_CLAY_AREA = 2247,
        IDC_SLOPE_LENGTH = 1959,
        IDC_ERODIBILITY = 1956,
        IDC_ENRICHMENT = 1678,
        IDC_DATES_GRID = 2244,
        IDC_FACTOR_GRID = 2246,
        IDC_YEARS = 2248,
    };

    // `scenarioDir`: the scenario whose "Grisel.dat" the page reads and
    // writes; `databaseDir`: the installation's, whose "Headers" head a new one.
    CMyPropertyPage10(ScenarioRecords& records, std::string scenarioDir, std::string databaseDir);

    GriselData m_values;

    bool OnInitDialog() override;
    bool OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // "Grisel.dat" as the last Apply or OK made it, for the sheet's save;
    // none while nothing is to be written.
    std::vector<SideFile> SideFiles() const;

    CSpreadSheet3* DatesGrid() const { return m_dates; }
    CSpreadSheet3* FactorGrid() const { return m_factors; }

private:
    void FillGrids();
    void SetPeriodLocked(CSpreadSheet3* grid, int col, bool locked);
    void OnDateChanged(int col);
    // Kill-focus checks of the edits: each pulls the page's values from the
    // controls first, and puts a value out of bounds back with a message.
    void CheckErodibility();
    void CheckDrainageArea();
    void CheckSlope();
    void CheckSlopeLength();
    void Correct(int id, float& member, float value, const std::string& text, const std::string& message);

    // The edits, the check box, the grids and the record's field area as one
    // text, to tell whether anything was changed since the page opened.
    std::string PageState() const;

    const std::string m_scenarioDir;
    const std::string m_databaseDir;
    QPointer<CSpreadSheet3> m_dates;
    QPointer<CSpreadSheet3> m_factors;
    nivor::UnreadRecords m_unread; // the file, when it could not be read
    std::string m_opened;
    std::optional<SideFile> m_pending; // what the save writes
    float m_area = 0;
    int m_enrichment = 1;
    ScenarioRecords& m_records; // the sheet's copy of the scenario's records
};

#endif
