/*
 * Writes the user's custom soil layer values into the numbered case files of a distributed run.
 * The sets of all properties in use are read and checked first, and only then are the files
 * written, so bad input is reported before a case file is touched. Case n takes set n of each such
 * property, either after the sampled lines already in the file or in a new file.
 */
#include "distinput/customcases.h"

#include "distinput/custdistfile.h"
#include "estimation/pestfilewriter.h"
#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/strformat.h"


namespace {

// In the order of the record's anCustomSets and of the case lines.
struct Property {
    uint8_t CDistInputSettings::*used;
    const char* prefix;
};
// The position here is also the property number passed to ReadCustomSets, so the order must match
// the one custdist uses for its sections.
const Property kProperties[4] = {{&CDistInputSettings::bCustom3Bar, "wc3bar_"},
                                 {&CDistInputSettings::bCustom15Bar, "wc15bar_"},
                                 {&CDistInputSettings::bCustomKsat, "c1_"},
                                 {&CDistInputSettings::bCustomBulkDensity, "bd_"}};

} // namespace

std::string CustomValueLine(const std::string& prefix, int layer, float value)
{
    // The name ends in a single digit, so layer 10 of "wc3bar_" becomes "wc3bar_0", padded with
    // eight blanks to 16 characters. Longer text is not cut but pushes the later columns right.
    return nivor::StrFormat("%-16s%-28s%-7s0.0", (prefix + std::to_string(layer % 10)).c_str(),
                            PestNumber(value).c_str(), "1.0");
}

bool ReadCustomSets(const std::string& scenarioDir, int property, std::vector<std::vector<float>>& sets,
                    std::string& error)
{
    sets.clear();
    custdist::Sets texts;
    if (!custdist::LoadSets(scenarioDir, property, texts)) {
        error = std::string(custdist::kFileName) + ": the file is missing or cannot be read.";
        return false;
    }
    for (std::size_t s = 0; s < texts.size(); ++s) {
        std::vector<float> values;
        for (std::size_t d = 0; d < texts[s].size(); ++d) {
            float v = 0;
            const NumberStatus status = ParseFloat(texts[s][d], v);
            if (status != NumberStatus::Ok) {
                // Set and layer are reported counting from 1, as the grid labels them. On this
                // failure the sets read before the bad value remain in the output.
                error = nivor::StrFormat("%s: \"%s\", set %d, layer %d: ", custdist::kFileName,
                                         custdist::PropertyName(property), int(s) + 1, int(d) + 1) +
                        DescribeNumberProblem(status, texts[s][d]);
                return false;
            }
            values.push_back(v);
        }
        sets.push_back(values);
    }
    return true;
}

bool WriteCustomDistributionCases(const std::string& scenarioDir, const std::string& runDir,
                                  const CDistInputSettings& s, bool append, std::string& error)
{
    std::vector<std::vector<float>> sets[4];
    for (int p = 0; p < 4; ++p) {
        if (!(s.*kProperties[p].used))
            continue;
        if (!ReadCustomSets(scenarioDir, p, sets[p], error))
            return false;
        // Guarantees that the n - 1 index below exists for each case. Surplus sets are accepted
        // and left unused.
        if (static_cast<int>(sets[p].size()) < s.nParameterSets) {
            error = nivor::StrFormat("%s: \"%s\" holds %d sets; the run needs %d.", custdist::kFileName,
                                     custdist::PropertyName(p), int(sets[p].size()), s.nParameterSets);
            return false;
        }
    }
    for (int n = 1; n <= s.nParameterSets; ++n) {
        const std::string path = nivor::JoinPath(runDir, "DistInput/Input/layercase" + std::to_string(n) + ".par");
        std::string text;
        // Appending keeps what the file holds, so a second call on the same files would add the
        // custom lines again.
        if (append) {
            const std::string found = nivor::FindPathNoCase(path);
            if (found.empty() || !nivor::ReadFileBytes(found, text).ok) {
                error = path + ": the sampled case file is missing.";
                return false;
            }
            // Without this, the first custom line would join an unterminated last line.
            if (!text.empty() && text.back() != '\n')
                text += "\r\n";
        } else {
            text = "single point\r\n";
        }
        for (int p = 0; p < 4; ++p) {
            if (!(s.*kProperties[p].used))
                continue;
            const std::vector<float>& set = sets[p][n - 1];
            for (std::size_t k = 0; k < set.size(); ++k)
                text += CustomValueLine(kProperties[p].prefix, static_cast<int>(k) + 1, set[k]) + "\r\n";
        }
        // A failure here stops the loop, but the case files written before it keep their new
        // content.
        const nivor::FileResult written = nivor::WriteFileAtomic(path, text);
        if (!written.ok) {
            error = written.error;
            return false;
        }
    }
    return true;
}
