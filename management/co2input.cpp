/*
 * Lets the user edit a year-by-year CO2 series in a grid that is filled first from the management
 * record and then from the scenario's side file. On OK the rows are sorted by year, turned into a
 * list of years and handed to a shared save routine together with callbacks that format the file
 * text and update the record. What the file held but the grid cannot show is counted on opening
 * and passed to that routine.
 */
#include "management/co2input.h"

#include "management/sidefiledialog.h"
#include "management/yearco2file.h"
#include "platform/griddesign.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "platform/unreadprompt.h"
#include "shared/cmasterm.h"
#include "shared/convert.h"

#include <algorithm>
#include <utility>

namespace {

const DialogTemplate kCo2{
    "CO2 Input",
    {
        {IDC_STATIC, Ctl::Static, "Enter CO2 (ppm) for each year", 0, Cell(0, 0, 1, 4)},
        {IDOK, Ctl::Button, "OK", 0, Cell(2, 0)},
        {IDCANCEL, Ctl::Button, "Cancel", 0, Cell(2, 1)},
        {CCO2Input::IDC_DELETE_ROW, Ctl::Button, "Delete Row", 0, Cell(2, 2)},
        {CCO2Input::IDC_DELETE_ALL, Ctl::Button, "Delete All", 0, Cell(2, 3)},
    }};

const GridDesign kCo2Grid{kMaxCo2Years,
                          {{"Year", CellFormat::Float(0, 1000, 3000), 10},
                           {"CO2 (ppm)", CellFormat::Float(0, 100, 2000), 10}}};

constexpr const char* kFileName = "yearco2.dat";

} // namespace

CCO2Input::CCO2Input(CMasterm& management, std::string scenarioDir, QWidget* parent)
    : CDialog(IDD, kCo2, parent), m_management(management), m_scenarioDir(std::move(scenarioDir))
{
}

bool CCO2Input::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_grid = CreateGridControl(*this, IDC_GRID, kCo2Grid, Cell(1, 0, 1, 4));
    m_grid->setMinimumSize(300, 360);
    const CMasterm& m = m_management;
    for (int i = 0; i < m.Co2SeriesEntries(); ++i)
        m_grid->Core().setRowValues(i + 1, {IntToStr(m.co2SeriesYear[i]), IntToStr(m.co2SeriesValue[i])});
    WireSideFileGrid(*this, this, *m_grid, IDC_DELETE_ROW, IDC_DELETE_ALL);
    ReadYearCo2();
    // Taken after both fills, so the file's overlay does not count as an edit on OK.
    m_opened = m_grid->Core().tabText();
    return true;
}

// Lays the file's years over the rows already filled from the record. When ReadScenarioSideFile
// returns false, the record's rows stay as they are.
void CCO2Input::ReadYearCo2()
{
    std::string text, error;
    if (!ReadScenarioSideFile(m_scenarioDir, kFileName, text, error))
        return;
    std::vector<Co2Line> lines;
    // A file that cannot be read at all: nothing of it is shown.
    int unread = error.empty() ? 0 : nivor::kWholeFileUnread;
    if (error.empty())
        ::ReadYearCo2(text, kFileName, lines, error, &unread);
    GridCore& g = m_grid->Core();
    // The rows of the file's years not read (a repeated year, those after
    // a word that is no number) must not show the record's pairs there.
    int lastRow = lines.empty() ? 0 : lines.back().row;
    // With the last year read in row 5 and two not read, rows 1 to 7 are cleared before the file's
    // years go in.
    if (unread > 0)
        lastRow += unread;
    for (int r = 1; r <= std::min(lastRow, g.maxRows()); ++r)
        g.setRowValues(r, {"", ""});
    for (const Co2Line& l : lines) {
        if (l.row <= g.maxRows()) {
            g.setRowValues(l.row, {IntToStr(l.value.year), IntToStr(l.value.ppm)});
            continue;
        }
        // Past the grid's last row: not shown, so counted like a year not read.
        if (error.empty())
            error = std::string(kFileName) + ":" + std::to_string(l.line) + ": the years after row " +
                    std::to_string(g.maxRows()) + " are not shown";
        ++unread;
    }
    m_unread = {kFileName, "CO2 year", "CO2 years", unread, error};
    ShowUnreadOnOpen(this, m_unread, false);
}

void CCO2Input::OnOK()
{
    GridCore& g = m_grid->Core();
    // Compared before the sort, which could reorder the text and make an untouched grid look
    // edited.
    const bool edited = g.tabText() != m_opened;
    if (g.dataRowCount() > 1)
        m_grid->Sort(1, 1, g.maxCols(), g.dataRowCount(), 1, true);
    std::vector<Co2Cells> rows;
    for (int r = 1; r <= g.dataRowCount(); ++r)
        rows.push_back({g.value(1, r), g.value(2, r)});
    std::vector<Co2Year> years;
    std::string problem;
    Co2YearsFromCells(rows, years, problem); // false only with the problem named
    SideFileSave save;
    save.path = ScenarioSideFilePath(m_scenarioDir, kFileName);
    save.keep = !years.empty();
    // This callback and the store one below refer to the local years, so they must be run before
    // this method returns.
    save.text = [&years] { return FormatYearCo2(years); };
    save.notSaved = "The CO2 series was not saved: ";
    save.store = [this, &years] { StoreCo2Years(years, m_management); };
    // Unless the routine returns true, the dialog stays open with the rows still in the grid.
    if (SaveSideFileOnOk(this, m_unread, edited, problem, save))
        EndDialog(IDOK);
}
