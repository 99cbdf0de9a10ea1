#ifndef ESTIMATION_FUZZ_ESTIMATIONFUZZHARNESS_H
#define ESTIMATION_FUZZ_ESTIMATIONFUZZHARNESS_H

// The check of the calibration writers' readers, shared by the libFuzzer target and the test
// that replays its corpus. The input is cut at NUL bytes into COMP2EXP.OUT, nivor.dat, a maize
// cultivar file and QVCropSel.qvq; the whole write step runs on them in a fresh folder.

#include <cstddef>
#include <cstdint>
#include <string>

namespace estimation {

// "" when the writers kept their promises: no crash, every refusal names its file (and line
// where it read one), and when the control file is written its counts equal its lines and
// the instruction file reads exactly its observations.
std::string CheckEstimationInput(const uint8_t* data, std::size_t size);

} // namespace estimation

#endif
