#include "weather/fuzz/metfuzzharness.h"

#include "shared/dates.h"
#include "weather/metfile.h"
#include "weather/metgridrows.h"

namespace weatherfuzz {
namespace {

bool NamesFileAndLine(const std::string& error, const std::string& name)
{
    if (error.rfind(name + ":", 0) != 0)
        return false;
    std::size_t i = name.size() + 1, digits = 0;
    while (i < error.size() && error[i] >= '0' && error[i] <= '9') {
        ++i;
        ++digits;
    }
    return digits > 0 && error.compare(i, 2, ": ") == 0;
}

template <class Record>
std::string CheckRecords(const std::vector<Record>& records)
{
    if (records.empty())
        return "a successful read without records";
    for (const Record& r : records) {
        if (!IsYearInRange(r.year))
            return "a year outside 1-9999 after a successful read";
        const int length = r.year % 4 == 0 ? 366 : 365;
        if (r.day < 1 || r.day > length)
            return "a day outside its year after a successful read";
    }
    return {};
}

std::string Write(const MetFileData& data)
{
    const MetRecord1 r1 = Record1FromData(data, data.record1.flag);
    return data.kind == MetKind::Daily ? BuildDailyMetText(nullptr, r1, data.daily)
                                       : BuildHourlyMetText(nullptr, r1, data.hourly);
}

std::string CheckKind(const std::string& text, MetKind kind)
{
    const std::string name = kind == MetKind::Daily ? "fuzz.met" : "fuzz.hmt";
    MetFileData data;
    const MetReadResult r = ReadMetText(text, name, kind, data);
    if (!r.ok)
        return NamesFileAndLine(r.error, name) ? std::string() : "a refusal without file and line: " + r.error;
    const std::string problem =
        kind == MetKind::Daily ? CheckRecords(data.daily) : CheckRecords(data.hourly);
    if (!problem.empty())
        return problem;

    // What a reading shows and what the editor's grid gets.
    (void)data.DaySpan();
    (void)Pre1900Warning(data);
    (void)DateMismatchMessages(data);
    if (kind == MetKind::Daily)
        for (const DailyMetRecord& d : data.daily)
            (void)DailyRowTexts(d);
    else
        for (const HourlyMetRecord& h : data.hourly)
            (void)HourlyRowTexts(h);

    // Written once, the text reads back and writes the same bytes.
    const std::string written = Write(data);
    MetFileData again;
    const MetReadResult back = ReadMetText(written, name, kind, again);
    if (!back.ok)
        return "a written file is refused: " + back.error;
    if (again.RecordCount() != data.RecordCount())
        return "a written file reads back with another number of records";
    if (Write(again) != written)
        return "a written file does not write back to the same bytes";
    return {};
}

} // namespace

std::string CheckMetReaders(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem = CheckKind(text, MetKind::Daily);
    if (problem.empty())
        problem = CheckKind(text, MetKind::Hourly);
    return problem;
}

} // namespace weatherfuzz
