#ifndef APP_FUZZ_SCENARIOFILESFUZZHARNESS_H
#define APP_FUZZ_SCENARIOFILESFUZZHARNESS_H

// One run of the project and scenario file readers and the project
// window's folder scan over arbitrary bytes, shared by the libFuzzer target
// and the corpus replay. The input is split at NUL bytes into "Project.qvp"
// and the "Scenario.qvp" of the folders "A", "~B" and "C" of a project
// folder; every line is also read as a time stamp on its own.

#include <cstddef>
#include <cstdint>
#include <string>

namespace nivor::fuzz {

// "" when the scan listed every scenario folder with readable or
// "unreadable" stamps, and every stamp that reads as a time shows as one.
std::string CheckScenarioFiles(const uint8_t* data, std::size_t size);

} // namespace nivor::fuzz

#endif
