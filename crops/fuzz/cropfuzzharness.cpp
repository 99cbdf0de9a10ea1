/*
 * Sends one input through two independent readers. The crop-file half parses, formats, parses
 * again and formats again; the name-list half only looks at how a refusal is worded. The first
 * failed check returns its message, so the name list is tried only when the crop file raised no
 * complaint.
 */
#include "crops/fuzz/cropfuzzharness.h"

#include "crops/plgenfile.h"
#include "crops/plnameupdate.h"
#include "shared/strformat.h"

#include <vector>

namespace crops {

std::string CheckCropReaders(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    CropFile file;
    const CropFileRead r = ParseCropFile(text, "plgen.dat", file);
    if (!r.ok && !nivor::IsFileLineMessage(r.error, "plgen.dat"))
        return "crop file refused without file and line: " + r.error;
    if (r.ok) {
        const std::string written = FormatCropFile(file);
        CropFile again;
        const CropFileRead r2 = ParseCropFile(written, "written", again);
        if (!r2.ok)
            return "a written crop file does not read back: " + r2.error;
        if (again.crops.size() != file.crops.size())
            return "a written crop file reads back another number of crops";
        // Comparing the two texts also catches a value that the first write rounds and the second
        // prints differently.
        if (FormatCropFile(again) != written)
            return "a written crop file does not write back the same";
    }

    std::vector<std::string> entries;
    std::string error;
    if (!ParsePlname(text, "plname.qvq", entries, error) && !nivor::IsFileLineMessage(error, "plname.qvq"))
        return "crop name list refused without file and line: " + error;
    return {};
}

} // namespace crops
