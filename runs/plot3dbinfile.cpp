#include "runs/plot3dbinfile.h"

#include "runs/plotcolumnfile.h"
#include "runs/plotfilecursor.h"
#include "runs/plotrequest.h"
#include "shared/convert.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/strformat.h"

using nivor::StrFormat;

const char* const kNot3DPlotFileText = "This is not a NIVOR2-3D formatted plot file\n Can not process";

bool CPlot3DBinFile::refuse(int line, const std::string& what)
{
    m_bValid = false;
    m_strError = StrFormat("%s:%d: %s", m_strPath.c_str(), line, what.c_str());
    return false;
}

void CPlot3DBinFile::AddColumnLabel(const std::string& label)
{
    m_astrLabels.push_back(nivor::Trim(label));
}

bool CPlot3DBinFile::ReadHeader(PlotFileCursor& c)
{
    std::string line;
    if (!c.readLine(line) || line.find("NIVOR2-3D") == std::string::npos) {
        m_bValid = false;
        m_bNotPlotFile = true;
        m_strError = kNot3DPlotFileText;
        return false;
    }
    c.skipCommentLines();
    const int countsLine = c.lineNumber();
    if (!c.readLine(line))
        return refuse(countsLine, "the file ends before the number of sub-plots");
    const std::vector<std::string> counts = SplitFields(line, " \t,");
    m_nSubPlots = counts.size() > 0 ? StrToInt(counts[0]) : 0;
    m_nLastPlotType = counts.size() > 1 ? StrToInt(counts[1]) : 1;
    if (m_nSubPlots < 1 || m_nSubPlots > kMaxSubPlots3D)
        return refuse(countsLine, StrFormat("%d sub-plots; a 3-D plot file holds 1 to %d sub-plots.",
                                            m_nSubPlots, kMaxSubPlots3D));
    m_nColumns = m_nSubPlots + 2;
    c.skipCommentLines();
    for (int i = 0; i < m_nColumns; ++i) {
        if (!c.readLine(line))
            return refuse(c.lineNumber(), StrFormat("the file ends before the label of column %d.", i));
        AddColumnLabel(line);
    }
    for (int i = 0; i < m_nSubPlots; ++i) {
        QVSubPlotInfo info;
        info.plotType = m_nLastPlotType;
        info.dataColumn = 2 + i;
        SetPlotText(info.title, "NIVOR2 PLOT", 30);
        SetPlotText(info.xLabel, m_astrLabels[0], 30);
        SetPlotText(info.yLabel, m_astrLabels[1], 30);
        SetPlotText(info.caption, m_astrLabels[2 + i], 30);
        m_subPlots.push_back(info);
    }
    c.skipRestOfLine(); // the data-start line
    return true;
}

int CPlot3DBinFile::CountRows(const PlotFileCursor& c) const
{
    return static_cast<int>(c.lines().size() - std::min(c.lineIndex(), c.lines().size()));
}

void CPlot3DBinFile::ReadRows(PlotFileCursor& c)
{
    m_cells.assign(m_nRows, std::vector<std::string>(m_nColumns));
    std::string line;
    for (int r = 0; r < m_nRows && c.readLine(line); ++r) {
        std::vector<std::string> f = SplitFields(line, " ");
        for (int k = 0; k < m_nColumns && k < static_cast<int>(f.size()); ++k)
            m_cells[r][k] = std::move(f[k]);
    }
}

bool CPlot3DBinFile::WriteColumnFile(const std::string& outDir, int column)
{
    const std::string path = outDir.empty() ? PlotDataFileName(column) : nivor::JoinPath(outDir, PlotDataFileName(column));
    nivor::FileResult r;
    if (column < 2 && m_nLastPlotType == 2) {
        std::vector<std::string> texts;
        for (const auto& row : m_cells)
            texts.push_back(row[column]);
        r = WritePlotColumnTexts(path, texts);
    } else {
        std::vector<float> values;
        values.reserve(m_cells.size());
        for (const auto& row : m_cells)
            values.push_back(StrToFloat(row[column]));
        r = WritePlotColumnFloats(path, values);
    }
    if (!r.ok) {
        m_strError = "Unable to open write binary file " + path + "\n" + r.error;
        return false;
    }
    return true;
}

bool CPlot3DBinFile::WriteColumnFiles(const std::string& outDir)
{
    for (int col = 0; col < m_nColumns; ++col)
        if (!WriteColumnFile(outDir, col))
            return false;
    return true;
}

bool CPlot3DBinFile::Convert(const std::string& path, const std::string& outDir)
{
    m_strPath = path;
    m_astrLabels.clear();
    m_subPlots.clear();
    std::vector<std::string> lines;
    nivor::ReadTextLines(path, lines);
    PlotFileCursor cursor(std::move(lines));
    if (!ReadHeader(cursor))
        return false;
    m_nRows = CountRows(cursor);
    ReadRows(cursor);
    const bool ok = WriteColumnFiles(outDir);
    m_cells.clear();
    m_cells.shrink_to_fit();
    return ok;
}
