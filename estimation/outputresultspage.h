#ifndef ESTIMATION_OUTPUTRESULTSPAGE_H
#define ESTIMATION_OUTPUTRESULTSPAGE_H

// The run sheet's "Output Results" page: the parameters of "pest/params.unc"
// and the outputs of "pest/output.unc" (soil water once per observation
// date); "Generate Graphs" writes a histogram plot file of each selected
// entry into the scenario's "PEST" folder, opens it in a chart window and
// closes the sheet.

#include "platform/propertypage.h"

#include <string>

class CPEST_Run_Uncertainty_Results2 : public CPropertyPage {
    Q_OBJECT
public:
    // What the lists cannot show: a result file that cannot be read, or no
    // comparison file for the soil water dates (shown only then; showing
    // the page asks for no box).
    enum : int { IDC_NOTE = 1983 };

    // `scenarioDir`: the scenario whose uncertainty results are shown.
    explicit CPEST_Run_Uncertainty_Results2(std::string scenarioDir);
    bool OnInitDialog() override;
    bool OnSetActive() override { return true; }

    // Fills the lists from "pest/params.unc" and "pest/output.unc"; the
    // page's note says what could not be listed.
    void FillLists();
    void OnPlot();
    // Writes m_strPlotPath for one entry of "params.unc" or "output.unc";
    // false (with a message shown) when it could not be written.
    bool WritePlotFile(const std::string& source, const std::string& entry);

    std::string m_strPlotPath;
    std::string m_strPlotName;
    int m_nSeries = 0;
    int m_nBuckets = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The note below the lists, hidden when empty.
    void showNote(const std::string& text);

    const std::string m_scenarioDir;
};

// Where the histogram of an entry is written.
std::string HistogramPlotPath(const std::string& scenarioDir, const std::string& entry);

#endif
