#include "runs/plotrequest.h"

#include "shared/strformat.h"

QVSubPlotInfo g_CurrentPlotInfo;
std::vector<std::string> g_astrPlotFiles;
std::vector<std::string> g_astrPlotColumns;
std::vector<std::string>* g_pPlotPointLabels = nullptr;
std::string g_strPlotSubtitleName;
std::string g_strPlotStatistic;

PlotRequest TakePlotRequest()
{
    PlotRequest r;
    r.info = g_CurrentPlotInfo;
    r.files = g_astrPlotFiles;
    r.columns = g_astrPlotColumns;
    if (g_pPlotPointLabels) {
        r.hasPointLabels = true;
        r.pointLabels = std::move(*g_pPlotPointLabels);
        delete g_pPlotPointLabels;
        g_pPlotPointLabels = nullptr;
    }
    r.subtitleName = g_strPlotSubtitleName;
    r.statistic = g_strPlotStatistic;
    r.created = std::time(nullptr);
    return r;
}

void ClearPlotRequest()
{
    g_CurrentPlotInfo = QVSubPlotInfo{};
    g_astrPlotFiles.clear();
    g_astrPlotColumns.clear();
    g_strPlotStatistic.clear();
    delete g_pPlotPointLabels;
    g_pPlotPointLabels = nullptr;
}

std::string PlotDataFileName(int column)
{
    return nivor::StrFormat("PlotData%d.pbn", column);
}
