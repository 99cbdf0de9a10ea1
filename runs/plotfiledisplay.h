#ifndef RUNS_PLOTFILEDISPLAY_H
#define RUNS_PLOTFILEDISPLAY_H

// Shows a plot-definition file: converts it into column files and opens
// one chart window per sub-plot, filling the plot request (plotrequest.h)
// before each. Refusals are shown as message boxes through the prompter.
//
//   CPlotFileDisplay display(this, dir);
//   display.Display(JoinPath(dir, "Water.plt"), "", true);

#include <functional>
#include <string>
#include <utility>

class CPlot3DBinFile;
class CPlotBinFile;
class QWidget;
struct QVSubPlotInfo;

// Opens one chart window for the current plot request under the given
// window title (the app creates a plot child frame holding a CDisplayView).
using ChartWindowOpener = std::function<void(QWidget* parent, const std::string& windowTitle)>;
// Installs the opener and returns the previous one. Without one, no window opens.
ChartWindowOpener SetChartWindowOpener(ChartWindowOpener opener);

// The request's title, or its caption when the title contains "NIVOR2 PLOT".
std::string ChartWindowTitle(const QVSubPlotInfo& info);

class CPlotFileDisplay {
public:
    // dataDir: where the column files are written and found.
    CPlotFileDisplay(QWidget* parent, std::string dataDir) : m_pParent(parent), m_strDataDir(std::move(dataDir)) {}

    // Converts the file and opens its charts; returns the number of charts
    // opened (0 after a refusal). `title` replaces the title of 3-D type 2
    // charts; `calendarAxis` shows day numbers as dates.
    int Display(const std::string& path, const std::string& title, bool calendarAxis);
    // Appends the column file of `column` (in the data folder) to g_astrPlotFiles.
    void AddPlotDataFile(int column);
    void OpenChartWindow();

    std::string m_strPlotFile;
    std::string m_strTitle;
    QWidget* m_pParent = nullptr;
    std::string m_strDataDir;

private:
    // Fill the rest of the plot request for one sub-plot.
    void fill2DRequest(const QVSubPlotInfo& sub, const CPlotBinFile& file, bool calendarAxis);
    void fill3DRequest(const QVSubPlotInfo& sub, const CPlot3DBinFile& file);
};

#endif
