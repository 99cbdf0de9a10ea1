/*
 * Reads the input over a list that already holds one marked crop, then follows one of two paths. A
 * refusal must leave that list alone and carry a proper message; an accepted text is written, read
 * into a second list and written again, with crops and texts compared. One file object serves all
 * the calls.
 */
#include "crops/fuzz/hermesfuzzharness.h"

#include "crops/hermescrop.h"
#include "shared/fuzz/fuzzinput.h"

#include <vector>

namespace crops {

std::string CheckHermesFile(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The marked crop makes it visible if a failing read clears, replaces or extends the list.
    CHERMESCrop kept;
    kept.m_strName = "KEPT";
    std::vector<CHERMESCrop> first{kept};
    CHermesCropFile file;
    const HermesRead r = file.ReadCrops(text, "HERMES.dat", first);
    if (!r.ok) {
        if (first.size() != 1 || first[0] != kept)
            return "a refused text changed the crops it was to replace";
        return nivor::fuzz::CheckFileLineMessage(r.error, "HERMES.dat");
    }
    const std::string written = file.WriteCrops(text, first);
    std::vector<CHERMESCrop> second;
    const HermesRead again = file.ReadCrops(written, "written", second);
    if (!again.ok)
        return "a written HERMES.dat does not read back: " + again.error;
    if (second != first)
        return "a written HERMES.dat reads back other crops";
    if (file.WriteCrops(text, second) != written)
        return "a written HERMES.dat does not write back the same";
    return {};
}

} // namespace crops
