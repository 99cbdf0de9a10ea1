#ifndef RUNS_FUZZ_PLOTFUZZHARNESS_H
#define RUNS_FUZZ_PLOTFUZZHARNESS_H

// Checks the plot-file converters on one input: the first byte chooses the
// 2-D (even) or 3-D (odd) reader, the rest is the file. A refusal must say
// why (file and line, or the not-a-plot-file text); a conversion must give
// column files holding, byte for byte, each row's field read the plain way
// (the rows split at the separators, each number field through
// StrToFloat). Returns "" when all holds, else what went wrong. Used by the
// libFuzzer target (scripts/fuzz plotfiles) and by the corpus replay test.

#include <cstddef>
#include <cstdint>
#include <string>

namespace plotfuzz {

std::string CheckPlotConversion(const uint8_t* data, size_t size);

} // namespace plotfuzz

#endif
