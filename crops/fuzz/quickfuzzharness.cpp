/*
 * Runs the quick plant check and then the quick turf check on one text, stopping at the first
 * message. Each parses the text, has its warnings examined by a shared helper, then writes, reads
 * and writes again. The warning check also goes through the rule that decides whether a save may
 * touch the file, tying the count of warned lines to what a user would be asked.
 */
#include "crops/fuzz/quickfuzzharness.h"

#include "crops/quickcrops.h"
#include "shared/fileio.h"
#include "shared/unreadrecords.h"

#include <cctype>
#include <vector>

namespace crops {

namespace {

// Looks for the name, a colon, one or more digits, then a colon and a space, so "qckplnt.dat:7:
// what" passes. A message shorter than the name simply compares unequal. The cast matters because
// isdigit is undefined for negative values.
bool NamesLine(const std::string& message, const std::string& name)
{
    if (message.compare(0, name.size() + 1, name + ":") != 0)
        return false;
    std::size_t i = name.size() + 1;
    const std::size_t digits = i;
    while (i < message.size() && std::isdigit(static_cast<unsigned char>(message[i])))
        ++i;
    return i > digits && message.compare(i, 2, ": ") == 0;
}

std::string CheckWarnings(const std::vector<std::string>& warnings, const std::string& name, std::size_t records,
                          std::size_t fileLines)
{
    for (const std::string& w : warnings)
        if (!NamesLine(w, name))
            return "a warning without file and line: " + w;
    // The editors count the value lines that read partly as 0 (one a record,
    // those past the file's end too) or not at all (lines past the records):
    // at least one when there is a warning, and an unedited Save must leave
    // the file, an edited one ask before replacing them.
    const int lines = LinesWithWarnings(warnings);
    // The count must be above zero exactly when there are warnings. The upper bound is loose: 2
    // records and 5 file lines allow up to 8. A negative count fails as well, since the conversion
    // to size_t makes it huge.
    if ((lines > 0) != !warnings.empty() || std::size_t(lines) > records + fileLines + 1)
        return "value lines with warnings miscounted: " + std::to_string(lines);
    // The second argument tells whether the user has edited anything. Without warned lines only
    // the unedited case is tested.
    const nivor::UnreadRecords u{name, "value line", "value lines", lines, {}};
    if (nivor::DecideSideFileSave(u, false) != nivor::SideFileSave::LeaveFile ||
        (lines > 0 && nivor::DecideSideFileSave(u, true) != nivor::SideFileSave::AskFirst))
        return "an editor's save would replace values it could not read unasked";
    return {};
}

std::string CheckQuickPlants(const std::string& text)
{
    // The result is dropped; the presets are parsed only so that a crash would show.
    ParseQuickPresets(text);
    QuickCropFile file;
    std::string error;
    std::vector<std::string> warnings;
    if (!ParseQuickCropFile(text, "qckplnt.dat", file, error, warnings))
        return NamesLine(error, "qckplnt.dat") ? std::string() : "quick file refused without file and line: " + error;
    // The line count comes from the input itself and feeds the upper bound on warned lines.
    if (std::string w = CheckWarnings(warnings, "qckplnt.dat", file.crops.size(), nivor::SplitLines(text).size());
        !w.empty())
        return w;
    const std::string written = WriteQuickFile(text, file.crops);
    QuickCropFile again;
    // Warnings of this second read are not examined; only success, the number of crops and the
    // next text count.
    if (!ParseQuickCropFile(written, "written", again, error, warnings))
        return "a written quick file does not read back: " + error;
    if (again.crops.size() != file.crops.size())
        return "a written quick file reads back another number of crops";
    // The first write was given the input text and this one the text just written, so the writer
    // has to be stable on its own output.
    if (WriteQuickFile(written, again.crops) != written)
        return "a written quick file does not write back the same";
    return {};
}

std::string CheckQuickTurf(const std::string& text)
{
    QuickTurf turf;
    std::string error;
    std::vector<std::string> warnings;
    if (!ParseQuickTurfFile(text, "qckturf.dat", turf, error, warnings))
        return NamesLine(error, "qckturf.dat") ? std::string() : "turf file refused without file and line: " + error;
    // Cuttings play the part of the records here.
    if (std::string w = CheckWarnings(warnings, "qckturf.dat", turf.cuttings.size(), nivor::SplitLines(text).size());
        !w.empty())
        return w;
    const std::string written = WriteQuickTurfFile(text, turf.chosen, turf);
    QuickTurf again;
    if (!ParseQuickTurfFile(written, "written", again, error, warnings))
        return "a written turf file does not read back: " + error;
    if (again.cuttings.size() != turf.cuttings.size())
        return "a written turf file reads back another number of cuttings";
    // The chosen turf is taken from the second read, so a choice lost or changed on the way would
    // show up in the text.
    if (WriteQuickTurfFile(written, again.chosen, again) != written)
        return "a written turf file does not write back the same";
    return {};
}

} // namespace

std::string CheckQuickReaders(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Both functions have the same signature, which lets the list hold them as plain function
    // pointers.
    for (auto check : {CheckQuickPlants, CheckQuickTurf})
        if (std::string problem = check(text); !problem.empty())
            return problem;
    return {};
}

} // namespace crops
