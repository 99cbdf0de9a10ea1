#ifndef RUNS_COMP2EXPGRAPHDIALOG_H
#define RUNS_COMP2EXPGRAPHDIALOG_H

// What the 1:1 and time-series graph dialogs share: a category box filled
// with the categories "COMP2EXP.OUT" holds, the available graphs of the
// chosen category, Add and Remove into the graph list, and OK, which writes
// a plot file per listed graph (the dialog's own writer) and opens a chart
// window for each file written. The plot and column files go to a temporary
// folder of the dialog's own, removed with it: the charts read them when
// they open.

#include "platform/dialog.h"
#include "runs/comp2expgraphtools.h"

#include <string>

struct Comp2ExpDialogIds {
    int category;
    int available;
    int add;
    int remove;
    int graphList;
};

class CComp2ExpGraphDialog : public CDialog, public CComp2ExpGraphTools {
    Q_OBJECT
public:
    // `folder`: the scenario folder, where "COMP2EXP.OUT" is read.
    CComp2ExpGraphDialog(int idd, const DialogTemplate& t, Comp2ExpDialogIds ids, QWidget* parent, std::string folder);
    ~CComp2ExpGraphDialog() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void ResetLists();
    void OnCbnSelchangeCategory();
    void OnBnClickedAdd();
    void OnBnClickedRemove();
    void OnBnClickedOk();
    void OnOK() override { OnBnClickedOk(); }

    const Comp2ExpDialogIds& Ids() const { return m_ids; }
    // Charts the last OK opened.
    int ChartsOpened() const { return m_nCharts; }
    // Where OK wrote the plot and column files ("" before OK).
    const std::string& WorkFolder() const { return m_strWorkDir; }

    std::string m_strPlotFile;  // the plot file being written
    std::string m_strGraphName; // the graph-list entry being written
    std::string m_strCategory;  // the category box's text
    int m_nRows = 0;            // rows of the graph being written

protected:
    // Writes the plot file of one graph at m_strPlotFile (a layer graph moves
    // it); false when the graph has nothing to draw.
    virtual bool WritePlotFile(const std::string& graphName) = 0;
    // The graph's rows; m_strPlotFile follows a layer graph's file name.
    std::optional<ComparisonRows> ReadGraph(const std::string& graphName);
    // Writes text at m_strPlotFile; a failed write is reported and gives false.
    bool SavePlotFile(const std::string& text);

private:
    Comp2ExpDialogIds m_ids;
    int m_nCharts = 0;
    std::string m_strWorkDir;
};

#endif
