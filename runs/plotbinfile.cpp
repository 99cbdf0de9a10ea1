#include "runs/plotbinfile.h"

#include "runs/plotcolumnfile.h"
#include "runs/plotfilecursor.h"
#include "runs/plotrequest.h"
#include "shared/convert.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/strformat.h"

using nivor::StrFormat;

const char* const kNot2DPlotFileText = "This is not a NIVOR2-2D formatted plot file\n Can not process";

namespace {
// Series lists and texts each plot type reads; texts as (field index, characters kept).
struct TypeLayout {
    int lists;
    int texts;
    int keep[5];
};
TypeLayout layoutOf(int type)
{
    switch (type) {
    case 1: case 9: case 10: case 11: case 12:
        return {1, 3, {30, 40, 40, 0, 0}};
    case 2: case 3: case 4:
        return {2, 4, {30, 30, 30, 30, 0}};
    case 5: case 6:
        return {3, 5, {30, 30, 30, 30, 30}};
    default: // 7, 8 and unknown types: only the type number
        return {0, 0, {0, 0, 0, 0, 0}};
    }
}
} // namespace

bool CPlotBinFile::refuse(int line, const std::string& what)
{
    m_bValid = false;
    m_strError = line > 0 ? StrFormat("%s:%d: %s", m_strPath.c_str(), line, what.c_str())
                          : StrFormat("%s: %s", m_strPath.c_str(), what.c_str());
    return false;
}

void CPlotBinFile::AddColumnLabel(const std::string& label)
{
    m_astrLabels.push_back(nivor::Trim(label));
}

bool CPlotBinFile::ReadHeader(PlotFileCursor& c)
{
    std::string line;
    if (!c.readLine(line) || line.find("NIVOR2-2D") == std::string::npos) {
        m_bValid = false;
        m_bNotPlotFile = true;
        m_strError = kNot2DPlotFileText;
        return false;
    }
    c.skipCommentLines();
    const int countsLine = c.lineNumber();
    if (!c.readLine(line))
        return refuse(countsLine, "the file ends before the number of columns");
    const std::vector<std::string> counts = SplitFields(line, " \t,");
    m_nColumns = counts.size() > 0 ? StrToInt(counts[0]) : 0;
    m_nSubPlots = counts.size() > 1 ? StrToInt(counts[1]) : 0;
    if (m_nColumns < 1 || m_nColumns > kMaxPlotColumns2D)
        return refuse(countsLine, StrFormat("%d columns; a 2-D plot file holds 1 to %d columns.",
                                            m_nColumns, kMaxPlotColumns2D));
    if (m_nSubPlots < 1)
        return refuse(countsLine, "the file defines no sub-plot.");
    for (int i = 0; i < 3; ++i)
        c.skipRestOfLine();

    for (int s = 0; s < m_nSubPlots; ++s) {
        QVSubPlotInfo info;
        if (!c.readInt(info.plotType))
            return refuse(c.lineNumber(), StrFormat("sub-plot %d: the plot type is missing.", s + 1));
        m_nLastPlotType = info.plotType;
        const TypeLayout layout = layoutOf(info.plotType);
        if (layout.lists > 0) {
            if (!c.readInt(info.dataColumn))
                return refuse(c.lineNumber(), StrFormat("sub-plot %d: the x column is missing.", s + 1));
            for (int l = 0; l < layout.lists; ++l) {
                if (!c.readInt(info.seriesCount[l]))
                    return refuse(c.lineNumber(), StrFormat("sub-plot %d: a series count is missing.", s + 1));
                if (info.seriesCount[l] < 0 || info.seriesCount[l] > kMaxSeriesColumns)
                    return refuse(c.lineNumber(),
                                  StrFormat("sub-plot %d: %d columns in series list %d; a list holds at most %d.",
                                            s + 1, info.seriesCount[l], l + 1, kMaxSeriesColumns));
            }
            for (int l = 0; l < layout.lists; ++l)
                for (int k = 0; k < info.seriesCount[l]; ++k)
                    if (!c.readInt(info.seriesColumns[l][k]))
                        return refuse(c.lineNumber(), StrFormat("sub-plot %d: a column index is missing.", s + 1));
            const int line = c.lineNumber();
            auto outside = [&](int col) { return col < 0 || col >= m_nColumns; };
            if (outside(info.dataColumn))
                return refuse(line, StrFormat("sub-plot %d: x column %d is not one of the %d columns.", s + 1,
                                              info.dataColumn, m_nColumns));
            for (int l = 0; l < layout.lists; ++l)
                for (int k = 0; k < info.seriesCount[l]; ++k)
                    if (outside(info.seriesColumns[l][k]))
                        return refuse(line, StrFormat("sub-plot %d: column %d is not one of the %d columns.",
                                                      s + 1, info.seriesColumns[l][k], m_nColumns));
            c.skipRestOfLine();
            char(*fields[5])[kPlotTextSize] = {&info.title, &info.xLabel, &info.yLabel, &info.y2Label,
                                                &info.y3Label};
            for (int t = 0; t < layout.texts; ++t) {
                std::string text;
                if (!c.readLine(text))
                    return refuse(c.lineNumber(), StrFormat("sub-plot %d: the file ends before its texts.", s + 1));
                SetPlotText(*fields[t], text, layout.keep[t]);
            }
        }
        m_subPlots.push_back(info);
    }

    c.skipBlankRest();
    c.skipCommentLines();
    for (int i = 0; i < m_nColumns; ++i) {
        if (!c.readLine(line))
            return refuse(c.lineNumber(), StrFormat("the file ends before the label of column %d.", i));
        AddColumnLabel(line);
    }
    c.skipRestOfLine(); // the data-start line
    // The start value: a year (integer) unless the first sub-plot is of type 11 or 12.
    if (c.readLine(line) && m_subPlots.front().plotType < 11)
        m_nStartValue = StrToInt(line);
    return true;
}

int CPlotBinFile::CountRows(const PlotFileCursor& c) const
{
    return static_cast<int>(c.lines().size() - std::min(c.lineIndex(), c.lines().size()));
}

void CPlotBinFile::ReadRows(PlotFileCursor& c)
{
    m_cells.assign(m_nRows, std::vector<std::string>(m_nColumns));
    std::string line;
    for (int r = 0; r < m_nRows && c.readLine(line); ++r) {
        std::vector<std::string> f = SplitFields(line, " \t");
        for (int k = 0; k < m_nColumns && k < static_cast<int>(f.size()); ++k)
            m_cells[r][k] = std::move(f[k]);
    }
}

bool CPlotBinFile::WriteColumnFile(const std::string& outDir, int column)
{
    const std::string path = outDir.empty() ? PlotDataFileName(column) : nivor::JoinPath(outDir, PlotDataFileName(column));
    nivor::FileResult r;
    if (column == 0 && (m_nLastPlotType == 10 || m_nLastPlotType == 11)) {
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

bool CPlotBinFile::WriteColumnFiles(const std::string& outDir)
{
    for (int col = 0; col < m_nColumns; ++col)
        if (!WriteColumnFile(outDir, col))
            return false;
    return true;
}

bool CPlotBinFile::Convert(const std::string& path, const std::string& outDir)
{
    m_strPath = path;
    m_astrLabels.clear();
    m_subPlots.clear();
    std::vector<std::string> lines;
    // A file that cannot be read is refused like one without the identification.
    nivor::ReadTextLines(path, lines);
    PlotFileCursor cursor(std::move(lines));
    if (!ReadHeader(cursor))
        return false;
    // Every line after the start value is a row, the last one too when it
    // has no line end.
    m_nRows = CountRows(cursor);
    ReadRows(cursor);
    const bool ok = WriteColumnFiles(outDir);
    m_cells.clear();
    m_cells.shrink_to_fit();
    return ok;
}
