/*
 * Sends one input through the export's readers and returns a text naming the first check that
 * fails, or an empty string. The input is split into four parts, each with its own checks. A
 * refusal by the crop or period reader counts as correct behaviour when its message has the
 * file-and-line form. Crop tables that were accepted must also go through the writer without an
 * error.
 */
#include "export/fuzz/exportfuzzharness.h"

#include "export/cropkeys.h"
#include "export/paramsetdoc.h"
#include "export/paramsetwriter.h"
#include "export/projectexport.h"
#include "shared/fileio.h"
#include "shared/fuzz/fuzzinput.h"

#include <memory>

namespace nivor {

std::string CheckExportReaders(const uint8_t* data, std::size_t size)
{
    const std::vector<std::string> parts = fuzz::SplitInput(data, size, 4);

    // The rotation ids come from the first bytes, so both kept and dropped crops are reached.
    int inxpl[10] = {1, 2, 3, 9999, 4, 0, 0, 0, 0, 0};
    // The remainder keeps npl within the ten entries of inxpl: a first byte '=' (61) gives 61 % 11
    // = 6, so the ids 1, 2, 3, 9999, 4 and 0 are used.
    const int npl = size > 0 ? data[0] % 11 : 5;
    auto tables = std::make_unique<CropTables>();
    const CropReadResult crops = ReadCropDatabase(parts[0], "plgen.dat", npl, inxpl, *tables);
    if (!crops.ok) {
        const std::string bad = fuzz::CheckFileLineMessage(crops.error, "plgen.dat");
        if (!bad.empty())
            return "plgen.dat: " + bad;
    } else {
        ParamSetWriter w;
        WriteCropParams(npl, *tables, w);
        if (w.Failed())
            return "crop keys: " + w.Error();
    }

    std::string period, error;
    if (!ParseSimulationPeriod(SplitLines(parts[1]), "ipnames.dat", period, error)) {
        const std::string bad = fuzz::CheckFileLineMessage(error, "ipnames.dat");
        if (!bad.empty())
            return "ipnames.dat: " + bad;
    } else if (period.empty() || period.back() != '\n') {
        return "period line without its line end";
    }
    for (const std::string& line : SplitLines(parts[1])) {
        const std::string out = ServiceIpnamesLine(line);
        if (!(line.size() && line[0] == '=') && out.find_first_of("/\\") != std::string::npos)
            return "an ipnames.dat line keeps a folder: " + out;
    }

    const std::vector<std::string> qvx = SplitLines(parts[2]);
    const std::vector<std::string> copy = ServiceQvxLines(qvx);
    if (copy.size() < qvx.size())
        return "the .qvx copy lost lines";
    bool dssat = false;
    // Testing i + 1 keeps copy[i + 1] in range and also holds for an empty copy, where size() - 1
    // would wrap around.
    for (std::size_t i = 0; i + 1 < copy.size(); ++i)
        if (copy[i] == "${DSSAT}" && copy[i + 1] == ".\\")
            dssat = true;
    if (!dssat)
        return "the .qvx copy has no service folders";

    for (const std::string& line : SplitLines(parts[3])) {
        // Without a '=' find returns npos, and the whole line is tried as a name.
        const std::string name = line.substr(0, line.find('='));
        if (IsSafeScenarioName(name) && (name.find_first_of("/\\") != std::string::npos || name == ".."))
            return "an unsafe scenario name passed: " + name;
    }
    return "";
}

} // namespace nivor
