#ifndef RUNS_PLOTBINFILE_H
#define RUNS_PLOTBINFILE_H

// Converts a 2-D plot-definition file into one column file per column
// ("PlotData%d.pbn", see plotcolumnfile.h) and keeps its sub-plots and
// column labels for the plot request. The file (lines end with LF or CR LF):
//
//   NIVOR2-2D
//   * comment lines (first or second character '*')
//     3 1                      columns, sub-plots (blanks, tabs or commas)
//   three lines skipped
//   1  0  2                    per sub-plot: type, x column, list counts,
//   1 2                        then the column indices of the lists,
//   Title                      then one line per text of the type
//   X label
//   Y label
//   * comment lines
//   Day                        one label per column
//   Water
//   Nitrate
//   ****** DATA STARTS HERE    skipped
//   1992                       start value (a real number for types 11, 12)
//   1 0.5 2.25                 rows, values separated by blanks or tabs
//
// Refusals (m_strError says why, with file and line; nothing is written):
// not a 2-D file, no sub-plot, more than 21 columns, more than 20 indices
// in a list, a column index outside the columns, a file cut short.

#include "runs/plottablefile.h"

constexpr int kMaxPlotColumns2D = 21;

class CPlotBinFile : public CPlotTableFile {
public:
    CPlotBinFile() : CPlotTableFile(" \t") {}

    bool ReadHeader(PlotFileCursor& cursor) override;

    int m_nStartValue = 0;
    // Types 11 and 12 (observed against simulated): the start-value line holds
    // the comparison's error statistic, kept as written.
    std::string m_strStatistic;

protected:
    // Types 10 and 11 keep their x column (column 0) as texts.
    bool IsTextColumn(int column) const override;
};

// The exact refusal of a file that is not a 2-D plot file.
extern const char* const kNot2DPlotFileText;

#endif
