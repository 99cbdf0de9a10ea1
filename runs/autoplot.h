#ifndef RUNS_AUTOPLOT_H
#define RUNS_AUTOPLOT_H

// "AutoPlot Selection" (dialog 184): lists the plot files of the scenario
// folder as a check list; OK opens a chart window for every sub-plot of
// each checked file, in list order.

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QListWidget;

// The "*.plt" names in `folder` (any case), sorted without regard to case.
std::vector<std::string> ListPlotFiles(const std::string& folder);

class CAutoPlot : public QDialog {
    Q_OBJECT
public:
    enum : int { IDC_TIME_CONVERT = 1423, IDC_PLOT_LIST = 1443 };

    // `scenarioDir`: the folder whose plot files are listed, and where their
    // column files go.
    CAutoPlot(QWidget* parent, std::string scenarioDir);

    // Fills the list; false when there is nothing to plot (the dialog closes as cancelled).
    bool OnInitDialog();
    int FillPlotFileList();
    // Opens the checked files' charts and closes with OK.
    void OnOK();
    // OnInitDialog, then the modal loop: IDOK or IDCANCEL.
    int DoModal();

    QListWidget* PlotList() const { return m_list; }
    QCheckBox* TimeConvertBox() const { return m_timeConvert; }
    int m_nFiles = 0;
    std::string m_strPlotFile; // the file being opened

private:
    std::string m_strScenarioDir;
    QCheckBox* m_timeConvert;
    QListWidget* m_list;
};

#endif
