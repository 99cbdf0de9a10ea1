/*
 * Feeds one input to the readers of the cutting and CO2 files and checks two promises: no record
 * goes missing unnoticed, and what was read survives being written and read again. Each check
 * first compares the reader's counts with a separate count over the text, then makes the round
 * trip through the module's own formatter. An empty string means that all held; otherwise the
 * first fault is passed up unchanged.
 */
#include "management/fuzz/managementfuzzharness.h"

#include "management/forgmowfile.h"
#include "management/yearco2file.h"
#include "shared/fileio.h"
#include "shared/fuzz/fuzzinput.h"
#include "shared/unreadrecords.h"

#include <sstream>

namespace managementfuzz {

namespace {

// What the dialogs do with a read: every record of the file is either read
// or counted as unread (a refused one counts at least the refused record),
// so that an unedited OK leaves the file as it is and an edited one never
// drops a record without asking.
std::string CheckUnreadRule(bool ok, int unread, std::size_t read, int records, const char* file)
{
    if (!ok && unread == 0)
        return std::string(file) + ": a refused read with nothing unread";
    // The sign is tested before the cast, which would turn a negative count into a huge one. With
    // five records and the third refused, two are read and three unread, which adds up.
    if (unread < 0 || std::size_t(unread) + read != std::size_t(records))
        return std::string(file) + ": the records read and unread are not what the file holds";

    // The save decision is asked twice about the same counts, first as if nothing had been edited
    // and then as if something had.
    const nivor::UnreadRecords u{file, "record", "records", unread, {}};
    if (nivor::DecideSideFileSave(u, false) != nivor::SideFileSave::LeaveFile)
        return std::string(file) + ": an unedited OK would write the file";
    if (!ok && nivor::DecideSideFileSave(u, true) != nivor::SideFileSave::AskFirst)
        return std::string(file) + ": an edited OK would drop unread records without asking";
    return {};
}

std::string CheckForgMow(const std::string& text)
{
    std::vector<CuttingLine> lines;
    std::string error;
    int unread = 0;
    const bool ok = ReadForgMow(text, "FORGMOW.DAT", lines, error, &unread);
    // A read that succeeds but skips a repeated date also sets a message, so its form is checked
    // in that case too.
    if (!ok || unread > 0)
        if (std::string fault = nivor::fuzz::CheckFileLineMessage(error, "FORGMOW.DAT"); !fault.empty())
            return fault;
    const std::vector<std::string> all = nivor::SplitLines(text);
    if (std::string fault = CheckUnreadRule(ok, unread, lines.size(),
                                            nivor::CountRecordLines(all, std::size_t(kForgMowCommentLines)),
                                            "FORGMOW.DAT");
        !fault.empty())
        return fault;
    // What was read, through the dialog's cells, as the dialog writes it.
    std::vector<CuttingCells> cells;
    for (const CuttingLine& l : lines)
        cells.push_back(CuttingCellsOf(l.event));
    std::vector<CuttingEvent> events;
    std::string message;
    // A refusal is a valid end here: the reader takes a biomass of 123456, but the cells refuse it
    // as too wide. Such an input passes as long as the message begins with the row.
    if (!CuttingEventsFromCells(cells, events, message))
        return message.rfind("Row ", 0) == 0 ? "" : "FORGMOW.DAT refusal without a row: " + message;
    // The input serves as its own template, so its leading comment lines go through the writer
    // too.
    const std::string written = FormatForgMow(text, events);
    std::vector<CuttingLine> again;
    if (!ReadForgMow(written, "FORGMOW.DAT", again, error))
        return "FORGMOW.DAT written text does not read: " + error;
    // No cutting may be lost here, since the first read has already dropped lines that repeat the
    // date before them. Equal sizes also make the shared index below valid.
    if (again.size() != events.size())
        return "FORGMOW.DAT cuttings changed on a round trip";
    // The first write has already brought the comments to eight lines, so a second one has nothing
    // left to pad or cut and must give the same text.
    if (FormatForgMow(written, events) != written)
        return "FORGMOW.DAT comment lines changed on a second write";
    for (std::size_t i = 0; i < again.size(); ++i)
        if (again[i].event.year != events[i].year || again[i].event.dayOfYear != events[i].dayOfYear ||
            again[i].event.treatment != events[i].treatment || again[i].event.vegetative != events[i].vegetative)
            return "FORGMOW.DAT dates or numbers changed on a round trip";
    return {};
}

std::string CheckYearCo2(const std::string& text)
{
    std::vector<Co2Line> lines;
    std::string error;
    int unread = 0;
    const bool ok = ReadYearCo2(text, "yearco2.dat", lines, error, &unread);
    if (!ok || unread > 0)
        if (std::string fault = nivor::fuzz::CheckFileLineMessage(error, "yearco2.dat"); !fault.empty())
            return fault;
    // Words are counted across line ends, since a record is a pair of words wherever the lines
    // break. An odd word at the end counts as a record of its own: five words make three records.
    int words = 0;
    for (const std::string& line : nivor::SplitLines(text)) {
        std::istringstream in(line);
        for (std::string w; in >> w;)
            ++words;
    }
    if (std::string fault = CheckUnreadRule(ok, unread, lines.size(), (words + 1) / 2, "yearco2.dat");
        !fault.empty())
        return fault;
    std::vector<Co2Year> years;
    for (const Co2Line& l : lines)
        years.push_back(l.value);
    std::vector<Co2Line> again;
    if (!ReadYearCo2(FormatYearCo2(years), "yearco2.dat", again, error))
        return "yearco2.dat written text does not read: " + error;
    if (again.size() != years.size())
        return "yearco2.dat pairs changed on a round trip";
    // The values are compared exactly, so the writer has to put out enough digits to give each one
    // back unchanged.
    for (std::size_t i = 0; i < again.size(); ++i)
        if (again[i].value.year != years[i].year || again[i].value.ppm != years[i].ppm)
            return "yearco2.dat pairs changed on a round trip";
    return {};
}

} // namespace

std::string CheckManagementReaders(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem = CheckForgMow(text);
    // The CO2 check runs on the same bytes, but only once the cutting check has found nothing.
    if (problem.empty())
        problem = CheckYearCo2(text);
    return problem;
}

} // namespace managementfuzz
