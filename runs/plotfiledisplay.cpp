/*
 * Turns one plot-definition file into chart windows. Display picks the 2-D or 3-D reader by the
 * file's first line, lets it write the column files, then refills the shared m_request for each
 * sub-plot and passes a copy to the installed opener. The sub-plots, labels and row count come
 * from the reader, so they are used only after Convert has succeeded.
 */
#include "runs/plotfiledisplay.h"

#include "platform/prompter.h"
#include "runs/plot3dbinfile.h"
#include "runs/plotbinfile.h"
#include "shared/fileio.h"
#include "shared/paths.h"

#include <cstring>
#include <ctime>

namespace {
ChartWindowOpener& opener()
{
    // A local static exists from its first use on, so an opener can be installed at any point of
    // start-up; it is empty until then.
    static ChartWindowOpener o;
    return o;
}

bool firstLineIs3D(const std::string& path)
{
    std::vector<std::string> lines;
    // An unreadable or empty file goes to the 2-D reader, whose Convert then deals with it.
    if (!nivor::ReadTextLines(path, lines).ok || lines.empty())
        return false;
    return lines[0].find("NIVOR2-3D") != std::string::npos;
}

void showRefusal(bool notPlotFile, const std::string& text)
{
    AfxMessageBox(text, notPlotFile ? MB_OK : MB_OK | MB_ICONEXCLAMATION);
}
} // namespace

ChartWindowOpener SetChartWindowOpener(ChartWindowOpener o)
{
    // After the swap o holds the former opener, which the caller can put back later.
    std::swap(opener(), o);
    return o;
}

std::string ChartWindowTitle(const QVSubPlotInfo& info)
{
    // strnlen stops at the field's size, so a field without a NUL is not read past its end.
    const std::string title(info.title, strnlen(info.title, kPlotTextSize));
    if (title.find("NIVOR2 PLOT") != std::string::npos)
        return std::string(info.caption, strnlen(info.caption, kPlotTextSize));
    return title;
}

void CPlotFileDisplay::AddPlotDataFile(int column)
{
    m_request.files.push_back(nivor::JoinPath(m_strDataDir, PlotDataFileName(column)));
}

void CPlotFileDisplay::OpenChartWindow()
{
    if (!opener())
        return;
    // The window gets its own copy because Display goes on changing m_request for the next
    // sub-plot.
    PlotRequest request = m_request;
    request.subtitleName = m_strSubtitleName;
    request.created = std::time(nullptr);
    opener()(m_pParent, std::move(request));
}

int CPlotFileDisplay::Display(const std::string& path, const std::string& title, bool calendarAxis)
{
    m_strPlotFile = path;
    m_strTitle = title;
    // Starting afresh drops what an earlier file left, such as the statistic, which fill3DRequest
    // does not set.
    m_request = PlotRequest{};
    const bool is3D = firstLineIs3D(path);
    m_request.info.is3D = is3D ? 1 : 0;

    CPlotBinFile file2D;
    CPlot3DBinFile file3D;
    // Conversion and the loop work through the shared base, while the fill methods need the
    // concrete reader.
    CPlotTableFile& file = is3D ? static_cast<CPlotTableFile&>(file3D) : file2D;
    if (!file.Convert(path, m_strDataDir)) {
        showRefusal(file.m_bNotPlotFile, file.m_strError);
        return 0;
    }
    int opened = 0;
    for (const QVSubPlotInfo& sub : file.m_subPlots) {
        // The fill methods append to both lists; without clearing, the second chart would also
        // carry the first one's files.
        m_request.columns.clear();
        m_request.files.clear();
        m_request.info.plotType = sub.plotType;
        // In a request dataColumn holds the number of rows, not a column index as in the sub-plot.
        m_request.info.dataColumn = file.m_nRows;
        if (is3D)
            fill3DRequest(sub, file3D);
        else
            fill2DRequest(sub, file2D, calendarAxis);
        OpenChartWindow();
        ++opened;
    }
    return opened;
}

// Columns 0 and 1 (x and y) and the sub-plot's z column; a type 2 chart
// takes the display's title.
void CPlotFileDisplay::fill3DRequest(const QVSubPlotInfo& sub, const CPlot3DBinFile& file)
{
    QVSubPlotInfo& r = m_request.info;
    std::memcpy(r.title, sub.title, kPlotTextSize);
    std::memcpy(r.xLabel, sub.xLabel, kPlotTextSize);
    std::memcpy(r.yLabel, sub.yLabel, kPlotTextSize);
    std::memcpy(r.caption, sub.caption, kPlotTextSize);
    AddPlotDataFile(0);
    AddPlotDataFile(1);
    AddPlotDataFile(sub.dataColumn);
    m_request.columns.push_back(file.m_astrLabels[sub.dataColumn]);
    // Must follow the copy of the title above, which would otherwise overwrite it.
    if (sub.plotType == 2)
        SetPlotText(r.title, m_strTitle);
}

// The x column, then every column of the series lists in order.
void CPlotFileDisplay::fill2DRequest(const QVSubPlotInfo& sub, const CPlotBinFile& file, bool calendarAxis)
{
    QVSubPlotInfo& r = m_request.info;
    for (int l = 0; l < kSeriesLists; ++l)
        r.seriesCount[l] = sub.seriesCount[l];
    r.startValue = file.m_nStartValue;
    m_request.statistic = file.m_strStatistic;
    r.calendarAxis = calendarAxis ? 1 : 0;
    std::memcpy(r.title, sub.title, kPlotTextSize);
    std::memcpy(r.xLabel, sub.xLabel, kPlotTextSize);
    std::memcpy(r.yLabel, sub.yLabel, kPlotTextSize);
    std::memcpy(r.y2Label, sub.y2Label, kPlotTextSize);
    std::memcpy(r.y3Label, sub.y3Label, kPlotTextSize);
    // The caption is the y label here, so ChartWindowTitle names the window by it when the title
    // contains "NIVOR2 PLOT".
    std::memcpy(r.caption, sub.yLabel, kPlotTextSize);
    AddPlotDataFile(sub.dataColumn);
    m_request.columns.push_back(file.m_astrLabels[sub.dataColumn]);
    // Counts of 2, 1 and 0 give four files: x, two of list 1, one of list 2. Since the lists are
    // joined without marks, seriesCount is what tells them apart.
    for (int l = 0; l < kSeriesLists; ++l)
        for (int k = 0; k < sub.seriesCount[l]; ++k) {
            AddPlotDataFile(sub.seriesColumns[l][k]);
            m_request.columns.push_back(file.m_astrLabels[sub.seriesColumns[l][k]]);
        }
}
