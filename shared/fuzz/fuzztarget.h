#ifndef SHARED_FUZZ_FUZZTARGET_H
#define SHARED_FUZZ_FUZZTARGET_H

// The libFuzzer entry of a target whose check is shared with the test that
// replays its corpus: the check returns "" when the code under test kept
// its promises on the input, else what went wrong, and the target stops
// there so that libFuzzer keeps the input. Built by scripts/fuzz with clang
// and -fsanitize=fuzzer,address,undefined, outside the main build.
//
//   NIVOR_FUZZ_TARGET("grid", platform::CheckGridInput)

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#define NIVOR_FUZZ_TARGET(label, check)                                                                      \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)                                  \
    {                                                                                                        \
        const std::string problem = check(data, size);                                                       \
        if (!problem.empty()) {                                                                              \
            std::fprintf(stderr, "%s: %s\n", label, problem.c_str());                                        \
            std::abort();                                                                                    \
        }                                                                                                    \
        return 0;                                                                                            \
    }

#endif
