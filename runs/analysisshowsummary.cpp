/*
 * Shows the summaries of several scenarios in one grid and lets the user print it or plot its
 * columns. OnInitDialog runs each job, which writes through ResultGridCursor into the grid. From
 * then on the grid is the data store: PlotSummaryColumns reads labels and numbers back from its
 * cells. Rows 0 and 1 and column 1 hold labels, so results start at row 2, column 2.
 */
#include "runs/analysisshowsummary.h"

#include "platform/controls.h"
#include "platform/gridcontrol.h"
#include "platform/griddesign.h"
#include "platform/spreadsheet3.h"
#include "platform/spreadsheet3print.h"
#include "runs/plotcolumnfile.h"
#include "runs/plotfiledisplay.h"
#include "runs/plotrequest.h"
#include "runs/scenariosummary.h"
#include "shared/convert.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <algorithm>

using nivor::StrFormat;

namespace {

// Layout row 1 is left free here for the result grid, which OnInitDialog creates there.
const DialogTemplate kShowSummary{"Summary Information",
                                  {
                                      {CAnalysisShowSummary::IDC_NOTE, Ctl::Edit, "", Sty::ReadOnly, Cell(0, 0, 1, 3)},
                                      {CAnalysisShowSummary::IDC_PRINT, Ctl::Button, "Print", 0, Cell(2, 0)},
                                      {CAnalysisShowSummary::IDC_PLOT_COLUMNS, Ctl::Button, "Plot Columns", 0, Cell(2, 1)},
                                      {CAnalysisShowSummary::IDC_COPY_CLIPBOARD, Ctl::Button, "Copy Clipboard",
                                       Sty::Hidden | Sty::Disabled, Cell(2, 2)},
                                      {IDOK, Ctl::Button, "Close"},
                                  }};

// The result grid grows to the request: 2 + S x K x V columns and 2 + the
// number of periods rows.
const GridDesign kResultGrid{50, std::vector<GridColumnDesign>(20, GridColumnDesign{"", CellFormat::Text(), 14})};
const GridDesign kHiddenGrid{1, {GridColumnDesign{}}};

// The summary engine's cursor on the result grid, making room as it writes.
class ResultGridCursor : public SummaryGrid {
public:
    explicit ResultGridCursor(CSpreadSheet3& grid) : m_grid(grid) {}
    void SetRow(int row) override { m_grid.SetRow(row); }
    void SetCol(int col) override { m_grid.SetCol(col); }
    int GetRow() const override { return m_grid.GetRow(); }
    int GetCol() const override { return m_grid.GetCol(); }
    // The grid grows at the write, not when the cursor moves, so passing over a cell adds nothing.
    // A write at column 21 of a 20-column grid first raises the maximum to 21.
    void SetText(const std::string& text) override
    {
        if (m_grid.GetCol() > m_grid.GetMaxCols())
            m_grid.SetMaxCols(m_grid.GetCol());
        if (m_grid.GetRow() > m_grid.GetMaxRows())
            m_grid.SetMaxRows(m_grid.GetRow());
        m_grid.SetText(text);
    }

private:
    CSpreadSheet3& m_grid;
};

// Takes the column before the row, and leaves the grid's current cell on the one it read.
std::string CellText(CSpreadSheet3& grid, int col, int row)
{
    grid.SetCol(col);
    grid.SetRow(row);
    return grid.GetText();
}

} // namespace

// The trailing blank lets the caller append a name directly. Any kind other than 1 to 3 counts as
// the whole simulation.
std::string SummaryCaptionPrefix(int summaryKind)
{
    switch (summaryKind) {
    case 1: return "Yearly Summary of ";
    case 2: return "Month by Month Summary of ";
    case 3: return "Month by Year Summary of ";
    default: return "Whole Simulation Summary of ";
    }
}

// Keeps the pointer to the job list without copying the list, and first reads it in OnInitDialog,
// so the list and its jobs must live at least that long. The click handlers can be set before the
// grid exists because they use m_grid only when run.
CAnalysisShowSummary::CAnalysisShowSummary(const std::vector<ScenarioSummary*>* jobs,
                                           const AggregateList* aggregates, int summaryKind, std::string dataDir,
                                           QWidget* parent)
    : CDialog(IDD, kShowSummary, parent), m_jobs(jobs), m_aggregates(aggregates), m_summaryKind(summaryKind),
      m_dataDir(std::move(dataDir))
{
    setSizeGripEnabled(true);
    OnClicked(IDC_PRINT, [this] { PrintSummary(); });
    OnClicked(IDC_PLOT_COLUMNS, [this] { PlotSummaryColumns(); });
}

bool CAnalysisShowSummary::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_grid = CreateGridControl(*this, IDC_RESULT_GRID, kResultGrid, Cell(1, 0, 1, 3));
    m_grid->setMinimumSize(760, 360);
    CSpreadSheet3* hidden = CreateGridControl(*this, IDC_HIDDEN_GRID, kHiddenGrid, Cell(3, 0));
    hidden->hide();
    m_grid->onKeyDown = [this](int key, int) {
        if (key == 46)
            m_commands.OnDeleteKey(m_grid);
    };
    m_grid->onRightClick = [this](int type, int, int, int, int) {
        if (type == 0)
            m_commands.ShowContextMenu(this, m_grid);
    };

    // Drawing stays off while the cells are filled and formatted, and must be turned on again
    // below.
    m_grid->SetReDraw(false);
    m_grid->SetRow(1);
    m_grid->SetCol(1);
    // All jobs share this cursor, which is the grid's own current cell: each job starts where the
    // one before it left off, the first at row 1, column 1.
    ResultGridCursor cursor(*m_grid);
    const int S = static_cast<int>(m_jobs->size());
    std::string refused;
    for (ScenarioSummary* job : *m_jobs) {
        job->RunScenarioSummary(cursor, S);
        // A job with an error does not stop the others; the messages are gathered and shown in one
        // box at the end.
        if (!job->LastError().empty())
            refused += job->LastError() + "\n";
    }
    // Written after the jobs, so these two headings replace anything a job put in the same cells.
    cursor.SetRow(1);
    cursor.SetCol(1);
    cursor.SetText("Variable:");
    cursor.SetRow(0);
    cursor.SetText("Scenarios:");
    // The results show as written, four places each: a text cell would cut
    // one of seven significant digits ("735.2351" as "735.235") beside
    // "843.3890", which has six.
    // Rows 0 and 1 name the file and the variable: only the rows below.
    if (m_grid->GetDataColCnt() >= 2 && m_grid->GetDataRowCnt() >= 2) {
        // In block mode the format applies to the whole range from row 2, column 2 to the last
        // data cell. The test above keeps the range from running backwards, and the mode must be
        // switched off again before cells are handled singly.
        m_grid->SetBlockMode(true);
        m_grid->SetCol(2);
        m_grid->SetRow(2);
        m_grid->SetCol2(m_grid->GetDataColCnt());
        m_grid->SetRow2(m_grid->GetDataRowCnt());
        m_grid->SetCellFormat(CellFormat::FloatNoLimits(4));
        m_grid->SetBlockMode(false);
    }
    m_grid->SetReDraw(true);
    // Every result column as wide as its variable and statistic names, and
    // as what it shows in the grid's font: digits are wider than the font's
    // average character, which the width in characters counts.
    for (int col = 1; col <= m_grid->GetDataColCnt(); ++col) {
        m_grid->SetColWidth(col, std::max(10.0, m_grid->GetMaxTextColWidth(col)));
        // Grid columns count from 1 and Qt's from 0, hence col - 1. The width has to be saved
        // because resizeColumnToContents overwrites it; the larger of the two wins, so 80 and 95
        // pixels give 95.
        const int chars = m_grid->columnWidth(col - 1);
        m_grid->resizeColumnToContents(col - 1);
        m_grid->setColumnWidth(col - 1, std::max(chars, m_grid->columnWidth(col - 1)));
    }
    if (!refused.empty())
        AfxMessageBox("Some lines of the analysis files could not be read; the summary leaves them out.\n\n" + refused,
                      MB_OK | MB_ICONWARNING);
    return true;
}

void CAnalysisShowSummary::PrintSummary()
{
    // The codes /fs2 and /fs1 number the two fonts that /f2 and /f1 select in the header, so each
    // definition has to come before its use.
    const std::string big = "/fn\"Times\"/fz\"24\" /fb1 /fi0 /fu0 /fk0 /fs2";
    const std::string small = "/fn\"Times\"/fz\"16\" /fb1 /fi0 /fu0 /fk0 /fs1";
    GridPrintSettings settings;
    settings.header = StrFormat("%s/f2/c%s/n%s/f1/c%s/n/c%s/n", big.c_str(), "", small.c_str(), "", "");
    settings.footer = "/cPage #/p";
    settings.abortText = "Printing - Click Cancel to quit";
    settings.jobName = "NIVOR2 Summary";
    // A print that returns false without an error text ends silently.
    if (!m_grid->Print(settings) && !m_grid->LastError().empty())
        AfxMessageBox(m_grid->LastError(), MB_OK | MB_ICONERROR);
}

void CAnalysisShowSummary::PlotSummaryColumns()
{
    // Row 1 holds names, so it is taken off the count: with a last data row of 13, n is 12 and the
    // results are rows 2 to 13, the range 2 to n + 1 used below.
    const int n = m_grid->GetDataRowCnt() - 1;
    summaryRowCount = n;
    if (n <= 0)
        return;
    CPlotFileDisplay display(parentWidget(), m_dataDir, {});
    PlotRequest& request = display.m_request;
    request.info.is3D = 0;
    request.info.plotType = 7;
    // Takes the number of result rows, not the index of a column.
    request.info.dataColumn = n;
    request.info.seriesCount[0] = 1;

    const std::string xFile = nivor::JoinPath(m_dataDir, PlotDataFileName(0));
    const std::string yFile = nivor::JoinPath(m_dataDir, PlotDataFileName(1));
    std::vector<float> xs(static_cast<std::size_t>(n));
    // The x values are just the positions 0 to n - 1; the period names travel as point labels. All
    // charts share this file, so it is written once, ahead of the loop.
    for (int i = 0; i < n; ++i)
        xs[static_cast<std::size_t>(i)] = static_cast<float>(i);
    if (const nivor::FileResult r = WritePlotColumnFloats(xFile, xs); !r.ok) {
        AfxMessageBox(r.error, MB_OK | MB_ICONERROR);
        return;
    }
    request.files = {xFile, yFile};
    SetPlotText(request.info.title, "NIVOR2 PLOT ");
    request.columns = {"Placeholder - Column Names", ""};
    request.hasPointLabels = true;
    // One label for each x value, from column 1 of the same rows that supply the y values.
    for (int row = 2; row <= n + 1; ++row)
        request.pointLabels.push_back(CellText(*m_grid, 1, row));

    // The caption starts each chart's subtitle.
    const int lastCol = m_grid->GetDataColCnt();
    // One chart for each result column; column 1 holds the labels. The same display and y file
    // serve every pass, so a chart is opened before the next column overwrites the file.
    for (int j = 2; j <= lastCol; ++j) {
        const std::string yLabel = CellText(*m_grid, j, 0);
        const std::string xLabel = CellText(*m_grid, j, 1);
        // The one series is named after its file (the legend shows it).
        request.columns[1] = yLabel;
        SetPlotText(request.info.yLabel, yLabel);
        SetPlotText(request.info.xLabel, xLabel);
        SetPlotText(request.info.caption, "NIVOR2 PLOT " + yLabel);
        // For kind 1, with "A" in row 0 and "B" in row 1, this gives "Yearly Summary of A B".
        display.m_strSubtitleName = SummaryCaptionPrefix(m_summaryKind) + yLabel + " " + xLabel;
        std::vector<float> ys;
        for (int row = 2; row <= n + 1; ++row)
            ys.push_back(StrToFloatNoCheck(CellText(*m_grid, j, row)));
        // A failed write ends the loop, so the remaining columns are not plotted.
        if (const nivor::FileResult r = WritePlotColumnFloats(yFile, ys); !r.ok) {
            AfxMessageBox(r.error, MB_OK | MB_ICONERROR);
            break;
        }
        display.OpenChartWindow();
    }
}
