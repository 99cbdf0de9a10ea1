/*
 * Feeds one byte string to the Grisel and the canopy reader in turn and reports the first broken
 * rule as text. Each check reads, then puts the outcome through the same save decision the dialogs
 * rely on, and then either tests the form of the refusal or formats the data and reads it back.
 * The first non-empty message ends the run, so the canopy check runs only when the Grisel one
 * found nothing. Nothing is kept between calls.
 */
#include "input/fuzz/inputfuzzharness.h"

#include "input/canopyfile.h"
#include "input/griselfile.h"
#include "shared/unreadrecords.h"

#include <string>

namespace inputfuzz {

namespace {

// Steps over the prefix and the digits, then needs ": " and at least one character of message.
// "canopy.dat:12: x" has an 11-character prefix and two digits, so i is 13 and the size of 16
// exceeds 15; without the x it fails.
bool NamesFileAndLine(const std::string& error, const std::string& file)
{
    const std::string prefix = file + ":";
    if (error.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::size_t i = prefix.size(), digits = 0;
    while (i < error.size() && error[i] >= '0' && error[i] <= '9')
        ++i, ++digits;
    return digits > 0 && error.compare(i, 2, ": ") == 0 && error.size() > i + 2;
}

std::string CheckGrisel(const std::string& text)
{
    GriselData d;
    std::string error;
    if (!ReadGrisel(text, "Grisel.dat", d, error)) {
        // The erosion page shows its defaults for a refused file: an unedited
        // OK must leave it, an edited one ask before replacing it.
        const nivor::UnreadRecords u{"Grisel.dat", "erosion input", "erosion inputs", nivor::kWholeFileUnread, error};
        if (nivor::DecideSideFileSave(u, false) != nivor::SideFileSave::LeaveFile ||
            nivor::DecideSideFileSave(u, true) != nivor::SideFileSave::AskFirst)
            return "Grisel.dat: a save would replace a refused file unasked";
        return NamesFileAndLine(error, "Grisel.dat") ? "" : "Grisel.dat refusal without file and line: " + error;
    }
    const int periods = d.Periods();
    // The area is no part of GriselData and the reader passes over its line, so 1.0 serves as well
    // as another value.
    const std::string written = FormatGrisel(d, 1.0f, periods, GriselHeader(text));
    GriselData again;
    if (!ReadGrisel(written, "Grisel.dat", again, error))
        return "Grisel.dat written text does not read: " + error;
    if (again.Periods() != periods)
        return "Grisel.dat periods changed on a round trip";
    // The float fields are not compared: they are written with few significant digits and may come
    // back slightly different.
    if (again.enrichment != d.enrichment)
        return "Grisel.dat enrichment changed on a round trip";
    return {};
}

std::string CheckCanopy(const std::string& text)
{
    CanopyFile c;
    std::string error;
    int unread = 0;
    const bool ok = ReadCanopy(text, "canopy.dat", c, error, &unread);
    // What the dialog does with the read: a refused one counts something
    // unread, so that an unedited save leaves the file as it is and an
    // edited one asks before dropping the rest.
    if (ok != (unread == 0) || unread < nivor::kWholeFileUnread)
        return "canopy.dat: unread rows do not match the read: " + std::to_string(unread);
    const nivor::UnreadRecords u{"canopy.dat", "row", "rows", unread, error};
    // An unedited save must leave the file alone even after a full read; the question is demanded
    // only after a refusal.
    if (nivor::DecideSideFileSave(u, false) != nivor::SideFileSave::LeaveFile ||
        (!ok && nivor::DecideSideFileSave(u, true) != nivor::SideFileSave::AskFirst))
        return "canopy.dat: a save would drop unread rows unasked";
    if (!ok)
        return NamesFileAndLine(error, "canopy.dat") ? "" : "canopy.dat refusal without file and line: " + error;
    const std::string written = FormatCanopy(c, CommentLinesOf(text));
    CanopyFile again;
    if (!ReadCanopy(written, "canopy.dat", again, error))
        return "canopy.dat written text does not read: " + error;
    if (again.rows.size() != c.rows.size() || again.useFlag != c.useFlag)
        return "canopy.dat rows changed on a round trip";
    // The sizes were found equal above, so the index is valid in both lists.
    for (std::size_t i = 0; i < c.rows.size(); ++i)
        if (again.rows[i].day != c.rows[i].day || again.rows[i].month != c.rows[i].month ||
            again.rows[i].year != c.rows[i].year)
            return "canopy.dat dates changed on a round trip";
    // Written text is stable from the second write on.
    if (FormatCanopy(again, CommentLinesOf(text)) != written)
        return "canopy.dat text changed on a second write";
    return {};
}

} // namespace

std::string CheckInputReaders(const uint8_t* data, std::size_t size)
{
    // The explicit size keeps zero bytes inside the text, and the input needs no terminator.
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (std::string p = CheckGrisel(text); !p.empty())
        return p;
    return CheckCanopy(text);
}

} // namespace inputfuzz
