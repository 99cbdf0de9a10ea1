#ifndef RUNS_FUZZ_CHARTFUZZHARNESS_H
#define RUNS_FUZZ_CHARTFUZZHARNESS_H

// One run of the plot readers and the chart built from them over arbitrary bytes, shared by the libFuzzer
// target and the corpus replay. The input is split at NUL bytes into four
// parts:
//   1. a plot-definition file (2-D or 3-D by its first line), converted and
//      charted sub-plot by sub-plot as the plot window does;
//   2. a plot request: the bytes of a QVSubPlotInfo (missing bytes zero);
//   3. and 4. the request's x column file and series column file.

#include <cstddef>
#include <cstdint>
#include <string>

namespace runs_fuzz {

// "" when every refusal names the file and line (or is the "not a plot
// file" text), and every chart built holds what it says: as many values as
// rows, calendar days on the calendar, a surface no larger than its data.
std::string CheckPlotInput(const uint8_t* data, std::size_t size);

} // namespace runs_fuzz

#endif
