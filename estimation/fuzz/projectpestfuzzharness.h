#ifndef ESTIMATION_FUZZ_PROJECTPESTFUZZHARNESS_H
#define ESTIMATION_FUZZ_PROJECTPESTFUZZHARNESS_H

// The fuzz check of the project calibration's readers: the input, cut at
// NUL bytes, is a "Project.qvp", the control files of two scenarios, their
// instruction file and their par2par file. The names go through the
// project-file reader, the two scenarios through the whole write step in a
// private folder, the "Project.qvp" bytes once more as a copy's run-file
// list that a run's folder re-points, and the converters and NOPTMAX
// rewrite on their own. "" when every name kept is usable, a refused write
// step left the earlier folder as it was, a joined file names what was
// written, and a run's folder names its own copies and is never left.

#include <cstddef>
#include <cstdint>
#include <string>

namespace nivor::fuzz {

std::string CheckProjectPestInput(const uint8_t* data, std::size_t size);

} // namespace nivor::fuzz

#endif
