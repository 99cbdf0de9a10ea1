#ifndef RUNS_FUZZ_ANAFILEFUZZHARNESS_H
#define RUNS_FUZZ_ANAFILEFUZZHARNESS_H

// The check the analysis-file fuzz target runs on one input (the text of an
// ".ana" file): the reader either refuses it with "file:line: what" or
// gives series of valid dates, which every summary kind then summarises;
// the ".csv" table, the plot rows and the case statistics of the same text
// refuse or succeed without fault.
// "" when all held, else what went wrong. The normal tests replay the kept
// corpus through the same check.

#include <cstddef>
#include <cstdint>
#include <string>

namespace runs_fuzz {

std::string CheckAnaInput(const uint8_t* data, std::size_t size);

} // namespace runs_fuzz

#endif
