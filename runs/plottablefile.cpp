#include "runs/plottablefile.h"

#include "runs/plotcolumnfile.h"
#include "runs/plotfilecursor.h"
#include "runs/plotrequest.h"
#include "shared/convert.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <algorithm>

using nivor::StrFormat;

bool CPlotTableFile::refuse(int line, const std::string& what)
{
    m_bValid = false;
    m_strError = line > 0 ? StrFormat("%s:%d: %s", m_strPath.c_str(), line, what.c_str())
                          : StrFormat("%s: %s", m_strPath.c_str(), what.c_str());
    return false;
}

bool CPlotTableFile::refuseNotPlotFile(const char* text)
{
    m_bValid = false;
    m_bNotPlotFile = true;
    m_strError = text;
    return false;
}

void CPlotTableFile::AddColumnLabel(const std::string& label)
{
    m_astrLabels.push_back(nivor::Trim(label));
}

int CPlotTableFile::CountRows(const PlotFileCursor& c) const
{
    return static_cast<int>(c.lines().size() - std::min(c.lineIndex(), c.lines().size()));
}

void CPlotTableFile::ReadRows(PlotFileCursor& c)
{
    m_cells.assign(m_nRows, std::vector<std::string>(m_nColumns));
    std::string line;
    for (int r = 0; r < m_nRows && c.readLine(line); ++r) {
        std::vector<std::string> f = SplitFields(line, m_rowSeparators);
        for (int k = 0; k < m_nColumns && k < static_cast<int>(f.size()); ++k)
            m_cells[r][k] = std::move(f[k]);
    }
}

bool CPlotTableFile::WriteColumnFile(const std::string& outDir, int column)
{
    const std::string path = outDir.empty() ? PlotDataFileName(column) : nivor::JoinPath(outDir, PlotDataFileName(column));
    nivor::FileResult r;
    if (IsTextColumn(column)) {
        std::vector<std::string> texts;
        texts.reserve(m_cells.size());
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

bool CPlotTableFile::WriteColumnFiles(const std::string& outDir)
{
    for (int col = 0; col < m_nColumns; ++col)
        if (!WriteColumnFile(outDir, col))
            return false;
    return true;
}

bool CPlotTableFile::Convert(const std::string& path, const std::string& outDir)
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
    m_nRows = CountRows(cursor);
    ReadRows(cursor);
    const bool ok = WriteColumnFiles(outDir);
    m_cells.clear();
    m_cells.shrink_to_fit();
    return ok;
}
