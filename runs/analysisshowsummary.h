#ifndef RUNS_ANALYSISSHOWSUMMARY_H
#define RUNS_ANALYSISSHOWSUMMARY_H

// "Summary Information" (dialog 188): runs every job of one summary request
// into its grid when it opens; "Print" prints the grid, "Plot Columns" opens
// one chart per result column, labelled by the periods. Owns neither the
// jobs nor the aggregates.

#include "platform/dialog.h"
#include "platform/spreadsheet3.h"
#include "platform/spreadsheetcommandhandler.h"
#include "runs/summaryengine.h"

#include <QPointer>

#include <string>
#include <vector>

class ScenarioSummary;

class CAnalysisShowSummary : public CDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 188,
        IDC_PRINT = 1451,
        IDC_PLOT_COLUMNS = 1472,
        IDC_COPY_CLIPBOARD = 1471,
        IDC_NOTE = 1058,
        IDC_RESULT_GRID = 1450,
        IDC_HIDDEN_GRID = 1452,
    };

    // summaryKind: 0 whole, 1 yearly, 2 month by month, 3 month by year
    // (the chart captions name it). The charts' column files are written in
    // dataDir.
    CAnalysisShowSummary(const std::vector<ScenarioSummary*>* jobs, const AggregateList* aggregates,
                         int summaryKind, std::string dataDir, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void PrintSummary();
    void PlotSummaryColumns();

    CSpreadSheet3* ResultGrid() const { return m_grid; }
    int summaryRowCount = 0;

private:
    const std::vector<ScenarioSummary*>* m_jobs;
    const AggregateList* m_aggregates;
    int m_summaryKind;
    std::string m_dataDir;
    QPointer<CSpreadSheet3> m_grid;
    SpreadSheetCommandHandler m_commands;
};

// The chart caption prefix of a summary kind ("Yearly Summary of ").
std::string SummaryCaptionPrefix(int summaryKind);

#endif
