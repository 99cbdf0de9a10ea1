/*
 * Checks the cultivar reader and then, if that finds nothing, the control file reader on the same
 * text. Both follow one pattern: parse, write, parse what was written, and compare. Cultivars are
 * tested one line at a time and then together as one file, while the control file is tested once
 * for each setting of the root flag. An empty string means no problem throughout, and the first
 * message found is passed up unchanged.
 */
#include "crops/fuzz/dssatfuzzharness.h"

#include "crops/cultivar.h"
#include "crops/dssatcontrol.h"

#include <vector>

namespace crops {

namespace {

// Accepts the file name, a colon, at least one digit, then a colon and a space. With file "x.cul",
// "x.cul:12: bad" passes, but "x.cul: bad" fails because no digit follows the first colon.
bool NamesFileAndLine(const std::string& error, const std::string& file)
{
    const std::string prefix = file + ":";
    if (error.rfind(prefix, 0) != 0)
        return false;
    std::size_t i = prefix.size();
    const std::size_t digits = i;
    while (i < error.size() && error[i] >= '0' && error[i] <= '9')
        ++i;
    return i > digits && error.compare(i, 2, ": ") == 0;
}

std::string CheckCultivars(const std::string& text)
{
    // The first byte picks the species and stays part of the parsed text, so inputs can reach
    // different species without a separate parameter. The cast keeps bytes above 127 from giving a
    // negative remainder; an empty input takes species 0.
    const int species = text.empty() ? 0 : static_cast<unsigned char>(text[0]) % kDssatSpeciesRows;
    std::vector<CCultivar> read;
    const CultivarRead r = ParseCultivarLines(text, "x.cul", species, read);
    if (!r.ok)
        return NamesFileAndLine(r.error, "x.cul") ? "" : "cultivar refusal without file and line: " + r.error;
    // A read can succeed and still skip lines; then unread is above zero and error must say where.
    if (r.unread < 0 || (r.unread > 0 && !NamesFileAndLine(r.error, "x.cul")))
        return "cultivar lines not read are not counted with file and line: " + r.error;
    std::string written; // every cultivar that can be written, as one file
    std::size_t writable = 0;
    for (const CCultivar& c : read) {
        if (c.GetName().size() != kCultivarNameWidth || c.GetCount() > kMaxCoefficients)
            return "cultivar record out of shape";
        // Defaults are filled in before writing and again after reading back, so that both lines
        // are built from records in the same state.
        const CCultivar done = CloneWithDefaults(c);
        bool fits = true;
        for (int i = 0; i < done.GetCount(); ++i)
            fits = fits && CCultivar::CoefficientFits(done.GetCoefficient(i));
        const std::string line = done.BuildCultivarLine();
        // A name that reads as a comment or ends the file cannot come back.
        if (!fits || line.size() > 259 || line.find_first_of("\r\n") != std::string::npos || line[0] == '!' ||
            line[0] == '*' || line[0] == '@' || done.GetEcotype().size() != kEcotypeWidth)
            continue;
        std::vector<CCultivar> again;
        // The species must be the one used for the first read, as it is an input of the parser.
        const CultivarRead r2 = ParseCultivarLines(line + "\n", "y.cul", species, again);
        if (!r2.ok || again.size() != 1 || again[0].GetCount() != done.GetCount())
            return "written cultivar line does not read back: " + line;
        if (CloneWithDefaults(again[0]).BuildCultivarLine() != line)
            return "cultivar line changes on a second pass: " + line;
        written += line + "\n";
        ++writable;
    }
    // Lines that read back alone must also read back side by side, with none skipped or merged. If
    // no cultivar was writable the text is empty, and it must still read, giving zero records.
    std::vector<CCultivar> back;
    const CultivarRead r3 = ParseCultivarLines(written, "z.cul", species, back);
    if (!r3.ok || r3.unread != 0 || back.size() != writable)
        return "the written cultivars do not read back whole: " + r3.error;
    return {};
}

std::string CheckControl(const std::string& text)
{
    // A refusal under one setting does not end the loop, because the other may still accept the
    // text. The written text is read back with the flag set in both rounds.
    for (bool roots : {false, true}) {
        DssatControl c;
        const ControlRead r = ParseControlText(text, "x.qvx", roots, c);
        if (!r.ok) {
            if (!NamesFileAndLine(r.error, "x.qvx"))
                return "control refusal without file and line: " + r.error;
            continue;
        }
        if (c.rootLayers < 0 || c.rootLayers > kMaxRootLayers)
            return "root layer count out of range";
        const std::string written = FormatControlFile(text, c);
        DssatControl back;
        const ControlRead r2 = ParseControlText(written, "y.qvx", true, back);
        if (!r2.ok)
            return "written control file does not read: " + r2.error;
        // A choice left open is written as no ("N", or "L" for the
        // photosynthesis option) and reads back so; every value read does.
        DssatControl expected = c;
        // A negative number marks a choice left open, and 1 is what "no" reads back as: -1 is
        // expected as 1, while 0 and 2 stay as they are.
        for (auto* choices : {&expected.simulation, &expected.outputB})
            for (int& v : *choices)
                v = v < 0 ? 1 : v;
        for (int& v : expected.outputA)
            v = v < 0 ? 1 : v;
        expected.photosynthesis = expected.photosynthesis < 0 ? 1 : expected.photosynthesis;
        if (back != expected)
            return "written control file reads back other values";
        if (FormatControlFile(text, back) != written)
            return "control file changes on a second pass";
    }
    return {};
}

} // namespace

std::string CheckDssatReaders(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem = CheckCultivars(text);
    if (problem.empty())
        problem = CheckControl(text);
    return problem;
}

} // namespace crops
