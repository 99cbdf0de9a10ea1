#ifndef RUNS_PLOTFILEDISPLAY_H
#define RUNS_PLOTFILEDISPLAY_H

// Shows a plot-definition file: converts it into column files and opens
// one chart window per sub-plot, each with the request (plotrequest.h) made
// for it. Refusals are shown as message boxes through the prompter.
//
//   CPlotFileDisplay display(this, dir, scenarioName);
//   display.Display(JoinPath(dir, "Water.plt"), "", true);

#include "runs/plotrequest.h"

#include <functional>
#include <string>
#include <utility>

class CPlot3DBinFile;
class CPlotBinFile;
class QWidget;
struct QVSubPlotInfo;

// Opens one chart window showing `request`, titled ChartWindowTitle of its
// info (the app creates a plot child frame holding a CDisplayView).
using ChartWindowOpener = std::function<void(QWidget* parent, PlotRequest request)>;
// Installs the opener and returns the previous one. Without one, no window opens.
ChartWindowOpener SetChartWindowOpener(ChartWindowOpener opener);

// The request's title, or its caption when the title contains "NIVOR2 PLOT".
std::string ChartWindowTitle(const QVSubPlotInfo& info);

class CPlotFileDisplay {
public:
    // dataDir: where the column files are written and found; subtitleName:
    // what the charts' subtitles start with (the scenario's name).
    CPlotFileDisplay(QWidget* parent, std::string dataDir, std::string subtitleName)
        : m_pParent(parent), m_strDataDir(std::move(dataDir)), m_strSubtitleName(std::move(subtitleName))
    {
    }

    // Converts the file and opens its charts; returns the number of charts
    // opened (0 after a refusal). `title` replaces the title of 3-D type 2
    // charts; `calendarAxis` shows day numbers as dates.
    int Display(const std::string& path, const std::string& title, bool calendarAxis);
    // Appends the column file of `column` (in the data folder) to the
    // request's files.
    void AddPlotDataFile(int column);
    // Opens a chart window with a copy of the request, stamped with the
    // subtitle name and the time.
    void OpenChartWindow();

    std::string m_strPlotFile;
    std::string m_strTitle;
    QWidget* m_pParent = nullptr;
    std::string m_strDataDir;
    std::string m_strSubtitleName;
    // The request of the next chart: Display fills it for each sub-plot; a
    // caller that writes its own column files fills it itself.
    PlotRequest m_request;

private:
    // Fill the rest of the plot request for one sub-plot.
    void fill2DRequest(const QVSubPlotInfo& sub, const CPlotBinFile& file, bool calendarAxis);
    void fill3DRequest(const QVSubPlotInfo& sub, const CPlot3DBinFile& file);
};

#endif
