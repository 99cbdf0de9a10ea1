#include "management/fuzz/managementfuzzharness.h"

#include "management/forgmowfile.h"
#include "management/yearco2file.h"
#include "shared/fuzz/fuzzinput.h"

namespace managementfuzz {

namespace {

std::string CheckForgMow(const std::string& text)
{
    std::vector<CuttingLine> lines;
    std::string error;
    if (!ReadForgMow(text, "FORGMOW.DAT", lines, error))
        if (std::string fault = nivor::fuzz::CheckFileLineMessage(error, "FORGMOW.DAT"); !fault.empty())
            return fault;
    // What was read, through the dialog's cells, as the dialog writes it.
    std::vector<CuttingCells> cells;
    for (const CuttingLine& l : lines)
        cells.push_back(CuttingCellsOf(l.event));
    std::vector<CuttingEvent> events;
    std::string message;
    if (!CuttingEventsFromCells(cells, events, message))
        return message.rfind("Row ", 0) == 0 ? "" : "FORGMOW.DAT refusal without a row: " + message;
    const std::string written = FormatForgMow(text, events);
    std::vector<CuttingLine> again;
    if (!ReadForgMow(written, "FORGMOW.DAT", again, error))
        return "FORGMOW.DAT written text does not read: " + error;
    if (again.size() != events.size())
        return "FORGMOW.DAT cuttings changed on a round trip";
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
    if (!ReadYearCo2(text, "yearco2.dat", lines, error))
        if (std::string fault = nivor::fuzz::CheckFileLineMessage(error, "yearco2.dat"); !fault.empty())
            return fault;
    std::vector<Co2Year> years;
    for (const Co2Line& l : lines)
        years.push_back(l.value);
    std::vector<Co2Line> again;
    if (!ReadYearCo2(FormatYearCo2(years), "yearco2.dat", again, error))
        return "yearco2.dat written text does not read: " + error;
    if (again.size() != years.size())
        return "yearco2.dat pairs changed on a round trip";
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
    if (problem.empty())
        problem = CheckYearCo2(text);
    return problem;
}

} // namespace managementfuzz
