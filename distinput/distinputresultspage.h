#ifndef DISTINPUT_DISTINPUTRESULTSPAGE_H
#define DISTINPUT_DISTINPUTRESULTSPAGE_H

// The result pages of the distributed-input range sheet: one goodness-of-fit
// table of the last run per page, one row per successful case, sorted by a
// click on a column heading (again: the other way), a tick per case in
// column 1, and "Generate/Run Selected Scenarios" to make a scenario of
// each ticked case (casescenarios.h). The table is read again each time
// the page is shown, so ticks last until then.

#include "platform/propertypage.h"
#include "shared/scenariorecords.h"

#include <QPointer>

#include <string>
#include <vector>

#include "platform/spreadsheet3.h"

// What tells the two pages apart.
struct DistInputResultsKind {
    int dialogId;
    const char* caption;
    const char* label;
    int gridId;
    const char* table; // relative to the scenario folder
};

inline constexpr DistInputResultsKind kRmseResultsKind{330, "RMSE Results", "RMSE values", 2439, "DistInput/rmse.unc"};
inline constexpr DistInputResultsKind kR2ResultsKind{331, "R2 Results", "R2 values", 2502, "DistInput/r2.unc"};

// What a page says when its table is not there: the scenario has no
// results yet, and the command that makes them.
std::string MissingResultsMessage(const std::string& tablePath);

enum : int {
    IDC_DISTINPUT_GENERATE = 1965,
    IDC_DISTINPUT_RESULTS_LABEL = 1966,
    IDC_DISTINPUT_RESULTS_PROGRESS = 1967,
    // Why the grid is empty: no table, or one that cannot be read (shown
    // only then; showing a page asks for no box).
    IDC_DISTINPUT_RESULTS_NOTE = 1968,
};

class CDistInputResultsPage : public CPropertyPage {
    Q_OBJECT
public:
    // For the scenario in `scenarioDir` named `scenarioName` of the project
    // in `projectDir`, whose records (the sheet's copy) are `records`: its
    // tables, and the source of the case scenarios.
    // `executableDir`: the installation's program folder, whose programs
    // make the case scenarios.
    CDistInputResultsPage(const DistInputResultsKind& kind, std::string scenarioDir, std::string scenarioName,
                          std::string projectDir, const ScenarioRecords& records, std::string executableDir);

    bool OnInitDialog() override;
    bool OnSetActive() override;

    // Fills the grid from the page's table of the scenario folder; without
    // a table to show, the grid stays empty and the page's note says why.
    void LoadResults();
    // A click in the heading row sorts the rows by that column.
    void OnGridClick(long column, long row);
    void OnGenerateScenarios();

    const DistInputResultsKind& Kind() const { return m_kind; }
    CSpreadSheet3* Grid() const { return m_grid; }
    // The case numbers of the ticked rows, in the grid's order.
    std::vector<int> TickedCases() const;

private:
    // The note below the grid, hidden when empty.
    void showNote(const std::string& text);

    const DistInputResultsKind& m_kind;
    const std::string m_scenarioDir;
    const std::string m_scenarioName;
    const std::string m_projectDir;
    const std::string m_executableDir;
    const ScenarioRecords& m_records;
    QPointer<CSpreadSheet3> m_grid;
    int m_nLastSortColumn = -1;
};

class CDISTINPUT_Run_RMSES : public CDistInputResultsPage {
    Q_OBJECT
public:
    CDISTINPUT_Run_RMSES(const std::string& scenarioDir, const std::string& scenarioName,
                         const std::string& projectDir, const ScenarioRecords& records,
                         const std::string& executableDir)
        : CDistInputResultsPage(kRmseResultsKind, scenarioDir, scenarioName, projectDir, records, executableDir)
    {
    }
};

class CDISTINPUT_Run_R2S : public CDistInputResultsPage {
    Q_OBJECT
public:
    CDISTINPUT_Run_R2S(const std::string& scenarioDir, const std::string& scenarioName, const std::string& projectDir,
                       const ScenarioRecords& records, const std::string& executableDir)
        : CDistInputResultsPage(kR2ResultsKind, scenarioDir, scenarioName, projectDir, records, executableDir)
    {
    }
};

#endif
