/*
 * Passes each fuzz input to CheckPestReaders and aborts on a reported fault, so the fuzzer records
 * it.
 */
#include "standins/pest/fuzz/pestfuzzharness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string fault = pestfuzz::CheckPestReaders(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
