#ifndef RUNS_ANALYSISSUMMARYPAGE_H
#define RUNS_ANALYSISSUMMARYPAGE_H

// "Project Summaries" (dialog 185): the user picks analysis files of the
// project's scenarios, variables, a time resolution, statistics and an
// optional common date range; "Generate Summary Statistics" builds one
// request and shows it in "Summary Information". The dialog works in the
// project's Analysis folder, which it is given, and starts the mass-balance
// program from the installation's program folder.
//
//   CAnalysisSummaryPage dlg(AnalysisDirOf(projectDir), dirs.executable);
//   dlg.DoModal();

#include "platform/dialog.h"

#include <string>
#include <vector>

class CAnalysisSummaryPage : public CDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 185,
        IDC_ANA_FILES = 1445,
        IDC_VARIABLES = 1444,
        IDC_VARIABLES_HIDDEN = 1446,
        IDC_RESOLUTION = 1409,
        IDC_GROUP_HIDDEN = 1449,
        IDC_GROUP_VARIABLES = 1450,
        IDC_SPECIFIC_DATES = 1627,
        IDC_FROM = 1628,
        IDC_UNTIL = 1629,
        IDC_MINIMUM = 1622,
        IDC_MAXIMUM = 1623,
        IDC_AVERAGE = 1624,
        IDC_STDEV = 1625,
        IDC_SUMMATION = 1626,
        IDC_GENERATE = 1447,
        IDC_MASS_BALANCE = 2235,
        IDC_CONVERT_CSV = 1634,
        IDC_DELETE_ANA = 1462,
        IDC_PLOT_VARS = 1463,
        IDC_WORK_GRID = 1636,
    };

    CAnalysisSummaryPage(std::string analysisDir, std::string executableDir, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // Number of listed analysis files (files that are not empty).
    int ListAnaFiles();
    void FilterVariableSelection();
    void UpdateCommonPeriod();
    void GenerateSummary();
    void DeleteAnaFiles();
    // The analysis-file tools on the chosen files.
    void RunMassBalance();
    void ConvertAnaToCsv();
    void PlotAnaVariables();

    const std::string& AnalysisDir() const { return m_analysisDir; }

    std::vector<std::string> variableNames; // the catalogue's display names
    std::vector<int> variableColumns;       // analysis column per entry, 0 for headings
    std::vector<std::string> columnTitles;  // analysis column titles by column
    int anaFileCount = 0;
    int selectedAnaCount = 0;

private:
    std::vector<std::string> SelectedAnaFiles() const;
    // Shows each file (the desktop's application, else the workbench's text
    // window); the first that cannot be shown is named with why, and ends the loop.
    void OpenInViewer(const std::vector<std::string>& paths);

    std::string m_analysisDir;
    std::string m_executableDir;
};

#endif
