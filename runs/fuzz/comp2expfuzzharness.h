#ifndef RUNS_FUZZ_COMP2EXPFUZZHARNESS_H
#define RUNS_FUZZ_COMP2EXPFUZZHARNESS_H

// The check the comparison-file fuzz target runs on one input (the text of a
// "COMP2EXP.OUT"): every category and graph the readers find is read, both
// plot files are built from its rows, and each plot file goes through the
// chart pipeline's own check (chartfuzzharness.h). The normal tests replay
// the kept corpus through the same check.

#include <cstddef>
#include <cstdint>
#include <string>

namespace runs_fuzz {

// "" when all held, else what went wrong.
std::string CheckComp2ExpInput(const uint8_t* data, std::size_t size);

} // namespace runs_fuzz

#endif
