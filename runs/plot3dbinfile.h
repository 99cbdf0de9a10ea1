#ifndef RUNS_PLOT3DBINFILE_H
#define RUNS_PLOT3DBINFILE_H

// Converts a 3-D plot-definition file into column files "PlotData%d.pbn".
// Columns: 0 = x (one run of equal whole values per subset), 1 = y (cycling
// through the points of every subset), 2.. = one z column per sub-plot.
//
//   NIVOR2-3D
//   * comment lines
//   2 1                        sub-plots, plot type (1 when missing)
//   * comment lines
//   Year                       label of column 0
//   Depth                      label of column 1
//   Water                      one label per sub-plot
//   Nitrate
//   ****** DATA STARTS HERE    skipped
//   1992 10 0.25 3.5           rows, values separated by blanks
//
// Type 2 files hold texts in columns 0 and 1 (written as tab-ended texts).

#include "runs/plottablefile.h"

constexpr int kMaxPlotColumns3D = 20;
constexpr int kMaxSubPlots3D = kMaxPlotColumns3D - 2;

class CPlot3DBinFile : public CPlotTableFile {
public:
    CPlot3DBinFile() : CPlotTableFile(" ") {}

    bool ReadHeader(PlotFileCursor& cursor) override;

protected:
    bool IsTextColumn(int column) const override;
};

extern const char* const kNot3DPlotFileText;

#endif
