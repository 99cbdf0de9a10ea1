#ifndef ESTIMATION_FUZZ_CALIBRATIONRUNFUZZHARNESS_H
#define ESTIMATION_FUZZ_CALIBRATIONRUNFUZZHARNESS_H

// The check of what a calibration's folder reads of the scenario's files,
// shared by the libFuzzer target and the test that replays its corpus: the
// control file's model inputs (estimation/controlfileinputs.h) and the
// run-file list as the run's folder re-points it (IpnamesInRunFolder) and
// as an agent's copy of it is re-pointed again (RetargetSlaveIpnamesLines). The
// input is cut at NUL bytes into main.pst, the texts of the first and
// second derivation input it asks for, ipnames.dat, the scenario folder
// and the project's analysis folder (the last two "/p/Loam" and
// "/p/Analysis" when empty).

#include <cstddef>
#include <cstdint>
#include <string>

namespace estimation {

// "" when the readers kept their promises: the control file's model inputs
// are plain names, each once, a cultivar file ends in ".cul", only the
// derivation inputs named are asked for (each once), and line ends do not
// change them; the run-file list keeps its number of lines and every line
// end, its lines past the eighth byte for byte, and a line it re-points
// names a place inside the run's folder; an agent's copy keeps its number
// of lines, and a refused one stays as it was.
std::string CheckCalibrationRunReaders(const uint8_t* data, std::size_t size);

} // namespace estimation

#endif
