#ifndef RUNS_PLOTCOLUMNFILE_H
#define RUNS_PLOTCOLUMNFILE_H

// Column files "PlotData%d.pbn": one column of a plot, without header.
// Numbers: consecutive 32-bit IEEE floats, little-endian, one per row.
// Texts: each row's text followed by a tab ("5-25-1992\t5-26-1992\t").
// Each file is read and written in one block. The files are made again
// from the plot file at every conversion, so they are replaced atomically
// but not synced to disk.

#include "shared/fileio.h"

#include <string>
#include <vector>

nivor::FileResult WritePlotColumnFloats(const std::string& path, const std::vector<float>& values);
nivor::FileResult WritePlotColumnTexts(const std::string& path, const std::vector<std::string>& texts);

// Reads `count` floats; a shorter file leaves the rest at `fill`.
nivor::FileResult ReadPlotColumnFloats(const std::string& path, int count, float fill,
                                       std::vector<float>& values);
// Reads the tab-ended texts (at most `count` when count >= 0).
nivor::FileResult ReadPlotColumnTexts(const std::string& path, int count,
                                      std::vector<std::string>& texts);

#endif
