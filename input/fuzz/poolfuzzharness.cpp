/*
 * Runs each pool reader on the same bytes for 1 and for 10 horizons, and compares the record byte
 * by byte with a saved copy to prove that a refusal wrote nothing. The previous-run reader is
 * tried only when the first one passed.
 */
#include "input/fuzz/poolfuzzharness.h"

#include "input/poolequilibration.h"
#include "shared/cmasteri.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace poolfuzz {

namespace {

std::string CheckOne(const std::string& text, const char* name, bool previousRun)
{
    auto record = std::make_unique<CMasteri>();
    // This fill gives numbers that are finite but not 0, so a hidden slot the reader never wrote
    // fails the zero test below.
    std::memset(record.get(), 0x5A, sizeof(CMasteri));
    auto before = std::make_unique<CMasteri>();
    std::memcpy(before.get(), record.get(), sizeof(CMasteri));
    // The step of 9 gives exactly two rounds, 1 and 10.
    for (int horizons = 1; horizons <= 10; horizons += 9) {
        std::string error;
        const bool ok = previousRun ? nivor::ReadPreviousRunPools(text, name, horizons, *record, error)
                                    : nivor::ReadNewInitialPools(text, name, horizons, *record, error);
        if (!ok) {
            if (error.rfind(std::string(name) + ":", 0) != 0)
                return std::string(name) + ": refusal without the file name: " + error;
            if (std::memcmp(before.get(), record.get(), sizeof(CMasteri)) != 0)
                return std::string(name) + ": a refusal changed the record";
            continue;
        }
        for (int r = 0; r < horizons; ++r) {
            for (int k = 0; k < 14; ++k)
                if (!std::isfinite(record->initialPools[r][k]))
                    return std::string(name) + ": a value read is not finite";
            if (record->initialPools[r][5] != 0 || record->initialPools[r][12] != 0 ||
                record->initialPools[r][13] != 0)
                return std::string(name) + ": a hidden slot is not 0";
        }
        // The accepted values become the new baseline; otherwise a refusal at 10 horizons would be
        // blamed for what the round with 1 horizon wrote.
        std::memcpy(before.get(), record.get(), sizeof(CMasteri));
    }
    return "";
}

} // namespace

std::string CheckPoolReaders(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem = CheckOne(text, "NEWINI.OUT", false);
    if (problem.empty())
        problem = CheckOne(text, "newint.out", true);
    return problem;
}

} // namespace poolfuzz
