#ifndef EXPORT_FUZZ_EXPORTFUZZHARNESS_H
#define EXPORT_FUZZ_EXPORTFUZZHARNESS_H

// What the fuzz target and the corpus replay check on one input, cut at NUL
// bytes into a "plgen.dat", an "ipnames.dat", a ".qvx" file and a
// "Project.qvp": the crop database and the simulation period are read or
// refused with "file:line: what"; the ".qvx" copy keeps every line outside
// the folder block and holds the service's two folders; every "ipnames.dat"
// line and every scenario name of "Project.qvp" becomes a name without a
// folder, or is refused. Returns "" when all holds, else what failed.

#include <cstddef>
#include <cstdint>
#include <string>

namespace nivor {

std::string CheckExportReaders(const uint8_t* data, std::size_t size);

} // namespace nivor

#endif
