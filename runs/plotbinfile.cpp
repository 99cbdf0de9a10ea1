/*
 * Reads the header of a 2-D plot file in one forward pass: counts, sub-plots, column labels, then
 * the start value. The type of a sub-plot selects how many series lists and texts follow it, so a
 * wrong layout would shift the reading of everything behind it. Column indices are checked against
 * the column count before a sub-plot is kept. The last sub-plot's type later decides whether
 * column 0 holds texts.
 */
#include "runs/plotbinfile.h"

#include "runs/plotfilecursor.h"
#include "shared/checkednumbers.h"
#include "shared/strformat.h"

using nivor::StrFormat;

const char* const kNot2DPlotFileText = "This is not a NIVOR2-2D formatted plot file\n Can not process";

namespace {
// Series lists and texts each plot type reads; texts as (field index, characters kept).
struct TypeLayout {
    // With 0 lists the sub-plot consists of its type number alone, and no texts are read either.
    int lists;
    int texts;
    // Characters kept of each text, in the file's order; entries from `texts` on are unused.
    int keep[5];
};
// Type 2, for example, has two series lists and four texts of up to 30 characters.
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

bool CPlotBinFile::ReadHeader(PlotFileCursor& c)
{
    std::string line;
    if (!c.readLine(line) || line.find("NIVOR2-2D") == std::string::npos)
        return refuseNotPlotFile(kNot2DPlotFileText);
    c.skipCommentLines();
    const int countsLine = c.lineNumber();
    if (!c.readLine(line))
        return refuse(countsLine, "the file ends before the number of columns");
    const std::vector<std::string> counts = SplitFields(line, " \t,");
    m_nColumns = m_nSubPlots = 0;
    if (!LeadingCount(counts, 0, m_nColumns) || !LeadingCount(counts, 1, m_nSubPlots))
        return refuse(countsLine, "a count is out of range.");
    if (m_nColumns < 1 || m_nColumns > kMaxPlotColumns2D)
        return refuse(countsLine, StrFormat("%d columns; a 2-D plot file holds 1 to %d columns.",
                                            m_nColumns, kMaxPlotColumns2D));
    // At least one sub-plot is also what allows front() to be used for the start value below.
    if (m_nSubPlots < 1)
        return refuse(countsLine, "the file defines no sub-plot.");
    for (int i = 0; i < 3; ++i)
        c.skipRestOfLine();

    for (int s = 0; s < m_nSubPlots; ++s) {
        QVSubPlotInfo info;
        if (!c.readInt(info.plotType))
            return refuse(c.lineNumber(), StrFormat("sub-plot %d: the plot type is missing.", s + 1));
        // Overwritten by each sub-plot, so the last one's type remains for IsTextColumn.
        m_nLastPlotType = info.plotType;
        const TypeLayout layout = layoutOf(info.plotType);
        if (layout.lists > 0) {
            if (!c.readInt(info.dataColumn))
                return refuse(c.lineNumber(), StrFormat("sub-plot %d: the x column is missing.", s + 1));
            // All counts stand before the first index. Each is checked here because the loop below
            // stores that many indices in the list's fixed row.
            for (int l = 0; l < layout.lists; ++l) {
                if (!c.readInt(info.seriesCount[l]))
                    return refuse(c.lineNumber(), StrFormat("sub-plot %d: a series count is missing.", s + 1));
                if (info.seriesCount[l] < 0 || info.seriesCount[l] > kMaxSeriesColumns)
                    return refuse(c.lineNumber(),
                                  StrFormat("sub-plot %d: %d columns in series list %d; a list holds at most %d.",
                                            s + 1, info.seriesCount[l], l + 1, kMaxSeriesColumns));
            }
            // The indices follow list by list: with counts 2 and 1, the numbers 1 2 3 give the
            // lists {1, 2} and {3}.
            for (int l = 0; l < layout.lists; ++l)
                for (int k = 0; k < info.seriesCount[l]; ++k)
                    if (!c.readInt(info.seriesColumns[l][k]))
                        return refuse(c.lineNumber(), StrFormat("sub-plot %d: a column index is missing.", s + 1));
            const int line = c.lineNumber();
            // Indices count from 0, so a file with 3 columns accepts 0 to 2.
            auto outside = [&](int col) { return col < 0 || col >= m_nColumns; };
            if (outside(info.dataColumn))
                return refuse(line, StrFormat("sub-plot %d: x column %d is not one of the %d columns.", s + 1,
                                              info.dataColumn, m_nColumns));
            for (int l = 0; l < layout.lists; ++l)
                for (int k = 0; k < info.seriesCount[l]; ++k)
                    if (outside(info.seriesColumns[l][k]))
                        return refuse(line, StrFormat("sub-plot %d: column %d is not one of the %d columns.",
                                                      s + 1, info.seriesColumns[l][k], m_nColumns));
            // Ends the line of the last index; otherwise its rest would be taken for the title.
            c.skipRestOfLine();
            // The order is that of the texts in the file; a type with three texts fills only the
            // title and the x and y labels.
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

    // A last sub-plot without texts ends right behind its type number, in the middle of a line, so
    // that line is finished before comment lines are looked for.
    c.skipBlankRest();
    c.skipCommentLines();
    for (int i = 0; i < m_nColumns; ++i) {
        if (!c.readLine(line))
            return refuse(c.lineNumber(), StrFormat("the file ends before the label of column %d.", i));
        AddColumnLabel(line);
    }
    c.skipRestOfLine(); // the data-start line
    // The start value: a year (integer) unless the first sub-plot is of type 11 or 12.
    m_strStatistic.clear();
    // A file that ends here is accepted without a start value. The first sub-plot's type decides
    // how the line is read, unlike the text column, which goes by the last.
    if (c.readLine(line)) {
        if (m_subPlots.front().plotType >= 11) {
            // One character less than the text size, which leaves room for an ending zero.
            m_strStatistic = nivor::Trim(line).substr(0, kPlotTextSize - 1);
        } else {
            m_nStartValue = 0;
            // Only a number out of range is refused. The cursor already stands behind the line
            // read, hence the 1 taken off.
            if (ParseLeadingInt(line, m_nStartValue) == NumberStatus::OutOfRange)
                return refuse(c.lineNumber() - 1, DescribeNumberProblem(NumberStatus::OutOfRange, nivor::Trim(line)));
        }
    }
    return true;
}

bool CPlotBinFile::IsTextColumn(int column) const
{
    // Type 12 shares the layout of types 10 and 11, but its column 0 is numeric.
    return column == 0 && (m_nLastPlotType == 10 || m_nLastPlotType == 11);
}
