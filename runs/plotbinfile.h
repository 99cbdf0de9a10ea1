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

#include "runs/qvsubplotinfo.h"

#include <string>
#include <vector>

class PlotFileCursor;

constexpr int kMaxPlotColumns2D = 21;

class CPlotBinFile {
public:
    // Converts `path`; the column files go to `outDir` ("" = current directory).
    bool Convert(const std::string& path, const std::string& outDir = {});

    bool ReadHeader(PlotFileCursor& cursor);
    int CountRows(const PlotFileCursor& cursor) const;
    void ReadRows(PlotFileCursor& cursor);
    bool WriteColumnFiles(const std::string& outDir);
    bool WriteColumnFile(const std::string& outDir, int column);
    void AddColumnLabel(const std::string& label);

    int m_nSubPlots = 0;
    int m_nRows = 0;
    int m_nColumns = 0;
    int m_nStartValue = 0;
    int m_nLastPlotType = 0;
    std::vector<std::string> m_astrLabels;
    std::vector<std::vector<std::string>> m_cells; // rows x columns, only during Convert
    std::vector<QVSubPlotInfo> m_subPlots;
    bool m_bValid = true;
    bool m_bNotPlotFile = false; // the first line lacks the identification
    std::string m_strError;

private:
    bool refuse(int line, const std::string& what);
    std::string m_strPath;
};

// The exact refusal of a file that is not a 2-D plot file.
extern const char* const kNot2DPlotFileText;

#endif
