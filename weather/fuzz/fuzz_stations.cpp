// libFuzzer target for the weather generator's station list reader; built
// by scripts/fuzz (target "stations") with clang and
// -fsanitize=fuzzer,address,undefined, outside the main build.

#include "weather/fuzz/stationsfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = weatherfuzz::CheckStationsReader(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "stations reader: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
