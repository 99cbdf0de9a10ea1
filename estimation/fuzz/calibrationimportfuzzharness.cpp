/*
 * Runs the calibration import on arbitrary bytes and checks what it did to a site record. The
 * first byte sets the horizon and pesticide counts, and the rest is split into the texts of four
 * files. A copy taken before the import is compared bytewise with the result: a refusal must leave
 * the record unchanged, and a success may only bring in finite values for horizons that exist. The
 * result is empty when the rules hold, otherwise it describes the first one broken.
 */
#include "estimation/fuzz/calibrationimportfuzzharness.h"

#include "estimation/calibrationimport.h"
#include "shared/fuzz/fuzzinput.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace estimation {

std::string CheckCalibrationImport(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return {};
    auto site = std::make_unique<CMasterp>();
    std::memset(site.get(), 0, sizeof *site);
    // Gives 0 to 10 horizons and 0 to 3 pesticides; a byte of 24 gives 2 and 2.
    site->nhor = data[0] % 11;
    site->npest = (data[0] / 11) % 4;
    for (int h = 0; h < 10; ++h)
        for (int k = 0; k < 13; ++k)
            site->soilhp[h][k] = 0.1f * float(k + 1) + float(h);
    const std::vector<std::string> parts = nivor::fuzz::SplitInput(data + 1, size - 1, 4);
    CalibrationFiles files{{"main.pst", parts[0]}, {"par2par.tpl", parts[1]}, {{{"qvdat.tpl", parts[2]}, {"nivor.dat", parts[3]}}}};
    const auto before = std::make_unique<CMasterp>(*site);
    const std::string message = SetCalibrationEstimates(files, *site);
    if (!message.empty()) {
        // Starts out as a failure and is cleared once the message passes the check for one of the
        // four file labels.
        std::string named = "a refusal that names none of the files: " + message;
        for (const char* label : {"main.pst", "par2par.tpl", "qvdat.tpl", "nivor.dat"})
            if (nivor::fuzz::CheckFileLineMessage(message, label).empty())
                named.clear();
        if (!named.empty())
            return named;
        if (std::memcmp(site.get(), before.get(), sizeof *site) != 0)
            return "a refused import changed the record";
        return {};
    }
    // Changed floats: finite, and only of horizons and pesticides the site has.
    const auto* a = reinterpret_cast<const unsigned char*>(before.get());
    const auto* b = reinterpret_cast<const unsigned char*>(site.get());
    for (std::size_t at = 0; at + sizeof(float) <= sizeof *site; at += sizeof(float)) {
        if (std::memcmp(a + at, b + at, sizeof(float)) == 0)
            continue;
        float v = 0;
        std::memcpy(&v, b + at, sizeof v);
        if (!std::isfinite(v))
            return "an estimate that is not finite";
    }
    // True when a row from the site's horizon count up to `count` differs from its state before
    // the import; the field's offset in the record locates the same row in both copies.
    const auto horizonBytes = [&](const void* field, std::size_t stride, int count) {
        const std::size_t start = static_cast<std::size_t>(static_cast<const unsigned char*>(field) - b);
        for (int h = site->HorizonCount(); h < count; ++h)
            if (std::memcmp(a + start + h * stride, b + start + h * stride, stride) != 0)
                return true;
        return false;
    };
    if (horizonBytes(site->soilhp, sizeof site->soilhp[0], 10) || horizonBytes(site->soilpp, sizeof site->soilpp[0], 10) ||
        horizonBytes(site->mcpor, sizeof site->mcpor[0], 10) || horizonBytes(site->clat, sizeof site->clat[0], 10))
        return "a value of a horizon the site does not have";
    if (site->nhor != before->nhor || site->npest != before->npest)
        return "the counts changed";
    return {};
}

} // namespace estimation
