/*
 * Reads the header of a 3-D plot file strictly from top to bottom and stops before the first data
 * row. The counts fix the number of columns, the labels follow, and each column after the first
 * two becomes a sub-plot of its own.
 */
#include "runs/plot3dbinfile.h"

#include "runs/plotfilecursor.h"
#include "shared/checkednumbers.h"
#include "shared/strformat.h"

using nivor::StrFormat;

const char* const kNot3DPlotFileText = "This is not a NIVOR2-3D formatted plot file\n Can not process";

bool CPlot3DBinFile::ReadHeader(PlotFileCursor& c)
{
    std::string line;
    if (!c.readLine(line) || line.find("NIVOR2-3D") == std::string::npos)
        return refuseNotPlotFile(kNot3DPlotFileText);
    c.skipCommentLines();
    // Taken before the read, which moves on to the next line, so that refusals name the counts
    // line.
    const int countsLine = c.lineNumber();
    if (!c.readLine(line))
        return refuse(countsLine, "the file ends before the number of sub-plots");
    const std::vector<std::string> counts = SplitFields(line, " \t,");
    m_nSubPlots = 0;
    m_nLastPlotType = 1;
    if (!LeadingCount(counts, 0, m_nSubPlots) || !LeadingCount(counts, 1, m_nLastPlotType))
        return refuse(countsLine, "a count is out of range.");
    if (m_nSubPlots < 1 || m_nSubPlots > kMaxSubPlots3D)
        return refuse(countsLine, StrFormat("%d sub-plots; a 3-D plot file holds 1 to %d sub-plots.",
                                            m_nSubPlots, kMaxSubPlots3D));
    // Two sub-plots need four columns: x, y and two z columns.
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
        // Sub-plot 0 draws column 2, sub-plot 1 column 3; the caption below uses the same offset.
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

bool CPlot3DBinFile::IsTextColumn(int column) const
{
    // The type comes from the header, so ReadHeader has to run first.
    return column < 2 && m_nLastPlotType == 2;
}
