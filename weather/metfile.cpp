#include "weather/metfile.h"

#include "shared/checkednumbers.h"
#include "shared/convert.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/strformat.h"
#include "shared/casepool.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

using nivor::StrFormat;

namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The words of a line: the first kMaxWords are kept, all are counted.
struct LineWords {
    static constexpr int kMaxWords = kMetLineValues + 1;
    std::string_view word[kMaxWords];
    int count = 0;

    std::size_t size() const { return static_cast<std::size_t>(count); }
    bool empty() const { return count == 0; }
    std::string_view operator[](std::size_t i) const { return word[i]; }
};

LineWords Words(std::string_view line)
{
    LineWords words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlankChar(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlankChar(line[i]))
            ++i;
        if (i > start) {
            if (words.count < LineWords::kMaxWords)
                words.word[words.count] = line.substr(start, i - start);
            ++words.count;
        }
    }
    return words;
}

// A comment line of the blocks around record 1, as the reader knows them.
bool IsCommentLine(std::string_view line) { return !line.empty() && line.find('=') != std::string_view::npos; }

// The lines of a text as SplitLines gives them, without copying: CR LF and
// LF end a line, the CR is dropped, a last line without a line end counts.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : m_text(text) {}
    bool next(std::string_view& line)
    {
        if (m_pos >= m_text.size())
            return false;
        const std::size_t nl = m_text.find('\n', m_pos);
        const std::size_t end = nl == std::string_view::npos ? m_text.size() : nl;
        std::size_t len = end - m_pos;
        if (len > 0 && m_text[end - 1] == '\r')
            --len;
        line = m_text.substr(m_pos, len);
        m_pos = nl == std::string_view::npos ? m_text.size() : nl + 1;
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

std::vector<std::string_view> LineViews(std::string_view text)
{
    // Counted first, so the views are stored once rather than copied as
    // the vector grows.
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    LineCursor cursor(text);
    std::string_view line;
    while (cursor.next(line))
        lines.push_back(line);
    return lines;
}

// "%g" of the float (six significant digits, trailing zeros dropped,
// exponent form below 1e-4 and from 1e6 on) when that reads back as the
// same float, else the fewest more digits that do: a value the user typed,
// or one read with more digits, is written as it was.
char* FormatMetRealTo(char* buf, float v)
{
    for (int precision = 6; precision < 9; ++precision) {
        char* end = FormatFloatG(buf, v, precision, false);
        float back = 0;
        // Read back as from_chars reads it; a short decimal exactly without it.
        const std::string_view text(buf, static_cast<std::size_t>(end - buf));
        if (std::size_t used = 0; ShortDecimalToFloat(text, back, used) && used == text.size()) {
            if (back == v)
                return end;
            continue;
        }
        const std::from_chars_result r = std::from_chars(buf, end, back);
        if (r.ec != std::errc() || back == v)
            return end;
    }
    return FormatFloatG(buf, v, 9, false);
}

void AppendMetReal(std::string& out, float v)
{
    char buf[32];
    out.append(buf, FormatMetRealTo(buf, v));
}

// A data line built in a buffer and appended at once: a long file has a
// hundred thousand of them. Ten fields of at most 34 characters and the
// rain's blanks (kept below 64 by the callers of MetLine) fit.
class MetLine {
public:
    void blanks(int n)
    {
        std::memset(m_end, ' ', static_cast<std::size_t>(n));
        m_end += n;
    }
    void integer(int v) { m_end = std::to_chars(m_end, m_end + 16, v).ptr; }
    void real(float v) { m_end = FormatMetRealTo(m_end, v); } // as AppendMetReal
    void appendTo(std::string& s) const { s.append(m_buf, static_cast<std::size_t>(m_end - m_buf)); }

private:
    char m_buf[512];
    char* m_end = m_buf;
};

void AppendDailyLineTo(std::string& s, const DailyMetRecord& r)
{
    MetLine line;
    line.blanks(3);
    line.integer(r.day);
    line.blanks(3);
    line.integer(r.year);
    for (float v : {r.tempMin, r.tempMax, r.windRun, r.radiation, r.panEvap, r.humidity, r.par}) {
        line.blanks(3);
        line.real(v);
    }
    line.blanks(4);
    line.real(r.rain);
    line.appendTo(s);
}

void AppendHourlyLineTo(std::string& s, const HourlyMetRecord& r, int rainBlanks)
{
    const int blanks = rainBlanks < 0 ? 0 : rainBlanks;
    MetLine line;
    line.blanks(3);
    line.integer(r.day);
    line.blanks(3);
    line.integer(r.year);
    line.blanks(3);
    line.integer(r.hour);
    for (float v : {r.airTemp, r.wind, r.radiation, r.panEvap, r.humidity, r.par}) {
        line.blanks(3);
        line.real(v);
    }
    if (blanks < 64) {
        line.blanks(blanks);
        line.real(r.rain);
        line.appendTo(s);
        return;
    }
    line.appendTo(s);
    s.append(static_cast<std::size_t>(blanks), ' ');
    AppendMetReal(s, r.rain);
}

int YearLength(int year) { return year % 4 == 0 ? 366 : 365; }

struct LineReader {
    const std::string& name;
    int line;
    std::string error;

    bool fail(const std::string& what)
    {
        error = StrFormat("%s:%d: %s", name.c_str(), line, what.c_str());
        return false;
    }
    bool integer(std::string_view word, const char* what, int& out)
    {
        const NumberStatus s = ParseInt(word, out);
        return s == NumberStatus::Ok ? true : fail(std::string(what) + ": " + DescribeNumberProblem(s, word));
    }
    bool real(std::string_view word, int valueNumber, float& out)
    {
        const NumberStatus s = ParseFloat(word, out);
        return s == NumberStatus::Ok
                   ? true
                   : fail(StrFormat("value %d: ", valueNumber) + DescribeNumberProblem(s, word));
    }
    bool dayAndYear(const LineWords& w, int32_t& day, int32_t& year)
    {
        int d = 0, y = 0;
        if (!integer(w[0], "day of the year", d) || !integer(w[1], "year", y))
            return false;
        if (!IsYearInRange(y))
            return fail(StrFormat("year %d is outside %d to %d", y, kMinDateYear, kMaxDateYear));
        if (d < 1 || d > YearLength(y))
            return fail(StrFormat("day of the year %d is outside 1 to %d", d, YearLength(y)));
        day = d;
        year = y;
        return true;
    }
};

bool ReadRecord1(LineReader& in, std::string_view line, MetRecord1& r)
{
    int* fields[7] = {&r.beginYear, &r.beginMonth, &r.beginDay, &r.endYear, &r.endMonth, &r.endDay, &r.flag};
    const LineWords w = Words(line);
    for (std::size_t k = 0; k < w.size() && k < 7; ++k)
        if (!in.integer(w[k], "record 1", *fields[k]))
            return false;
    return true;
}

bool ReadDailyLine(LineReader& in, const LineWords& w, DailyMetRecord& r)
{
    if (!in.dayAndYear(w, r.day, r.year))
        return false;
    float* reals[kDailyRealCount] = {&r.tempMin, &r.tempMax, &r.windRun, &r.radiation,
                                     &r.panEvap, &r.humidity, &r.par,    &r.rain};
    // A line without its rain leaves the rain at 0.
    const int present = std::min<int>(kDailyRealCount, static_cast<int>(w.size()) - 2);
    for (int k = 0; k < present; ++k)
        if (!in.real(w[2 + k], 3 + k, *reals[k]))
            return false;
    return true;
}

bool ReadHourlyLine(LineReader& in, const LineWords& w, HourlyMetRecord& r)
{
    if (!in.dayAndYear(w, r.day, r.year) || !in.integer(w[2], "hour", r.hour))
        return false;
    float* reals[kHourlyRealCount] = {&r.airTemp, &r.wind, &r.radiation, &r.panEvap, &r.humidity, &r.par, &r.rain};
    const int present = std::min<int>(kHourlyRealCount, static_cast<int>(w.size()) - 3);
    for (int k = 0; k < present; ++k)
        if (!in.real(w[3 + k], 4 + k, *reals[k]))
            return false;
    return true;
}

template <class Record>
void DateOf(const Record& r, int& day, int& month, int& year)
{
    year = r.year;
    DayOfYearToMonthDay(r.day, &day, &month, r.year);
}

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

std::vector<std::string> DailyBlock()
{
    return {
        Repeat('=', 79),
        "=",
        "=                         N I V O R 2",
        "=                  User edited/created daily met file",
        "=",
        "= DAILY METEOROLOGICAL DATA",
        "= RECORD 1   GENERAL INFORMATION",
        "= ITEM NO.   DESCRIPTION",
        "= --------   -----------",
        "=     1      beginning calendar date of met data[yyyy mm dd]",
        "=     2      ending calendar date of met data [yyyy mm dd]",
        "=     3      indicator flag for daily (=0)[*.met file] or hourly (=1)[*.hmt file] input",
        "=",
        "=  Beginning Date  Ending Date   MetFLag",
        Repeat('=', 79) + "+",
        Repeat('=', 79) + "+",
        "= RECORD 2...N DAILY DATA",
        "= ITEM NO.   DESCRIPTION",
        "= --------   -----------",
        "=   1        Julian day counted from Jan 1st[1-365/366]",
        "=   2        year [YYYY]",
        "=   3        daily Tmin [C]",
        "=   4        daily Tmax [C]",
        "=   5        daily wind run [km/day]",
        "=   6        daily sw rad [MJ/m^2/day]",
        "=   7        daily pan evap [cm H2O/day][optional,default=0]",
        "=   8        daily relative humidity [0..100]",
        "=   9        daily photosynthetically active radiation or photon flux",
        "=            density (moles[quanta]/m2/day)[optional for DSSAT,default=0]",
        "=   10       daily rainfall [mm] [optional if wanting to create a breakpoint file from a daily "
        "precip,default=0]]",
        "=",
        "= ...repeat record for each day",
        "=",
        "= Day Year  Tmin   Tmax    U       Rad   E-pan  RH  PAR  Rain",
        Repeat('=', 78) + "+",
    };
}

std::vector<std::string> HourlyBlock()
{
    const std::vector<std::string> daily = DailyBlock();
    return {
        daily[0],
        daily[1],
        daily[2],
        "=                   User edited/created hourly met file",
        "=",
        "= HOURLY METEOROLOGICAL DATA",
        daily[6],
        daily[7],
        daily[8],
        daily[9],
        daily[10],
        daily[11],
        "= ",
        daily[13],
        Repeat('=', 78) + "+",
        Repeat('=', 78) + "+",
        "= RECORD 2...N HOURLY DATA FOR EACH DAY",
        "= ITEM NO.   DESCRIPTION",
        "= --------   -----------",
        "=   1        Julian day counted from Jan 1st[1-365/366]",
        "=   2        year [yyyy]",
        "=   3        hour [0-23]",
        "=   4        hourly air temperature [C]",
        "=   5        hourly wind run [m/s]",
        "=   6        hourly sw rad [W/m2]",
        "=   7        hourly pan evap [cm H2O/hr][optional,default=0]",
        "=   8        hourly relative humidity [0..100]",
        "=   9        hourly photosynthetically active radiation or photo flux density "
        "(umoles[quanta]/m2/sec)[optional for DSSAT,default=0]",
        "=  10        hourly rainfall [mm] [optional if wanting to create a breakpoint file from hourly precip, "
        "defaulty=0 or blank]",
        "=",
        "= ...repeat record for each hour",
        "=",
        "= Day   Year   HOUR  T_AIR   U_HR  Rad_HR  Epan_HR  RH-HR  PAR_HR Rain_HR",
        Repeat('=', 78) + "+",
    };
}

// Lines per chunk when a weather file is read or written on several
// threads: a 50-year daily file (18,262 lines) stays on one, where chunks
// cost more processor time than they saved; a 10-year hourly file (87,672)
// is split, which halves its wait.
constexpr std::size_t kMetLinesPerChunk = 16384;

// The data lines of records in runs of consecutive records, made on
// several threads for a long file.
template <class Record, class Append>
std::vector<std::string> MetLines(const std::vector<Record>& records, std::size_t lineBytes, Append append)
{
    return nivor::MapChunks<std::string>(records.size(), kMetLinesPerChunk, [&](std::size_t b, std::size_t e) {
        std::string lines;
        lines.reserve((e - b) * lineBytes);
        for (std::size_t i = b; i < e; ++i) {
            append(lines, records[i]);
            lines += "\r\n";
        }
        return lines;
    });
}

// The file's text: its header, then the data lines.
std::string BuildText(const std::string* previous, MetKind kind, const MetRecord1& r1, std::vector<std::string> lines)
{
    lines.insert(lines.begin(), nivor::JoinLines(MetHeaderLines(previous, kind, r1), nivor::LineEnd::CRLF));
    return nivor::JoinPieces(lines);
}

bool ReadDataLine(LineReader& in, const LineWords& w, DailyMetRecord& r) { return ReadDailyLine(in, w, r); }
bool ReadDataLine(LineReader& in, const LineWords& w, HourlyMetRecord& r) { return ReadHourlyLine(in, w, r); }

// What a run of data lines gave: how many records it wrote, its lines
// without the rain, and its first error (which ends the run).
struct DataRun {
    std::size_t records = 0;
    int withoutRain = 0, firstWithoutRain = 0;
    std::string error;
};

// Reads data lines [first, last) into out[0], out[1], ... (room for one
// record per line, each as Record{} leaves it), stopping at the first error.
template <class Record>
void ReadDataRun(const std::vector<std::string_view>& lines, std::size_t first, std::size_t last,
                 const std::string& name, Record* out, DataRun& run)
{
    LineReader in{name, 0, {}};
    for (std::size_t i = first; i < last; ++i) {
        const LineWords w = Words(lines[i]);
        if (w.empty())
            continue;
        in.line = static_cast<int>(i) + 1;
        const int values = static_cast<int>(w.size());
        // The rain is the line's optional last value: a line without it
        // reads as a day (or hour) without rain.
        if (values == kMetLineValues - 1) {
            if (run.withoutRain++ == 0)
                run.firstWithoutRain = in.line;
        } else if (values != kMetLineValues) {
            in.fail(StrFormat("expected %d values, found %d", kMetLineValues, values));
            run.error = in.error;
            return;
        }
        if (!ReadDataLine(in, w, out[run.records++])) {
            run.error = in.error;
            return;
        }
    }
}

// The data lines from `first` on, into `records`; false with the first
// error. A long file is read in runs of lines on several threads at once,
// each writing its records where its lines lie; the runs are then closed
// up in file order (a move only where blank lines left room), so the
// records, counts and first error are those of one reading from the top.
template <class Record>
bool ReadDataLines(const std::vector<std::string_view>& lines, int first, const std::string& name,
                   std::size_t linesPerRun, std::vector<Record>& records, int& withoutRain, int& firstWithoutRain,
                   std::string& error)
{
    const std::size_t begin = static_cast<std::size_t>(first), count = lines.size() - begin;
    records.assign(count, Record{});
    Record* const out = records.data();
    std::vector<std::pair<std::size_t, DataRun>> runs =
        nivor::MapChunks<std::pair<std::size_t, DataRun>>(count, linesPerRun, [&](std::size_t b, std::size_t e) {
            std::pair<std::size_t, DataRun> run{b, {}};
            ReadDataRun(lines, begin + b, begin + e, name, out + b, run.second);
            return run;
        });
    std::size_t kept = 0;
    for (const auto& [at, run] : runs) {
        if (run.withoutRain > 0 && withoutRain == 0)
            firstWithoutRain = run.firstWithoutRain;
        withoutRain += run.withoutRain;
        if (!run.error.empty()) {
            records.clear();
            error = run.error;
            return false;
        }
        if (at != kept)
            std::move(out + at, out + at + run.records, out + kept);
        kept += run.records;
    }
    records.resize(kept);
    return true;
}

} // namespace

int MetFileData::RecordCount() const
{
    return static_cast<int>(kind == MetKind::Daily ? daily.size() : hourly.size());
}

namespace {
// The date of the first or last record (0/0/0 when there is none).
void EndDate(const MetFileData& data, bool last, int& day, int& month, int& year)
{
    day = month = year = 0;
    if (data.kind == MetKind::Daily && !data.daily.empty())
        DateOf(last ? data.daily.back() : data.daily.front(), day, month, year);
    else if (data.kind == MetKind::Hourly && !data.hourly.empty())
        DateOf(last ? data.hourly.back() : data.hourly.front(), day, month, year);
}
} // namespace

void MetFileData::FirstDate(int& day, int& month, int& year) const { EndDate(*this, false, day, month, year); }
void MetFileData::LastDate(int& day, int& month, int& year) const { EndDate(*this, true, day, month, year); }

int MetFileData::DaySpan() const
{
    if (RecordCount() == 0)
        return 0;
    int d1, m1, y1, d2, m2, y2;
    FirstDate(d1, m1, y1);
    LastDate(d2, m2, y2);
    return DaysBetweenDates(d1, m1, y1, d2, m2, y2);
}

MetReadResult ReadMetText(const std::string& text, const std::string& name, MetKind kind, MetFileData& out)
{
    return ReadMetText(text, name, kind, out, kMetLinesPerChunk);
}

MetReadResult ReadMetText(const std::string& text, const std::string& name, MetKind kind, MetFileData& out,
                          std::size_t linesPerRun)
{
    out = MetFileData{};
    out.kind = kind;
    const std::vector<std::string_view> lines = LineViews(text);
    const int n = static_cast<int>(lines.size());
    LineReader in{name, 0, {}};
    MetReadResult result;

    // Line 1 is a comment whatever it holds; record 1 is the first line
    // after it that is empty or holds no "=".
    int i = 1;
    while (i < n && IsCommentLine(lines[i]))
        ++i;
    if (i >= n) {
        in.line = n + 1;
        in.fail("the file ends before record 1");
        result.error = in.error;
        return result;
    }
    in.line = i + 1;
    out.record1Line = i + 1;
    if (!ReadRecord1(in, lines[i], out.record1)) {
        result.error = in.error;
        return result;
    }
    ++i;
    while (i < n && IsCommentLine(lines[i]))
        ++i;
    out.firstDataLine = i + 1;
    int withoutRain = 0, firstWithoutRain = 0;
    const bool read = kind == MetKind::Daily
                          ? ReadDataLines(lines, i, name, linesPerRun, out.daily, withoutRain, firstWithoutRain, result.error)
                          : ReadDataLines(lines, i, name, linesPerRun, out.hourly, withoutRain, firstWithoutRain, result.error);
    if (!read)
        return result;
    if (out.RecordCount() == 0) {
        in.line = out.record1Line;
        in.fail("no data line follows record 1");
        result.error = in.error;
        return result;
    }
    if (withoutRain > 0)
        result.notice = StrFormat("%s:%d: %d data %s without the rain, the optional tenth value; %s rain is "
                                  "read as 0.",
                                  name.c_str(), firstWithoutRain, withoutRain,
                                  withoutRain == 1 ? "line is" : "lines are", withoutRain == 1 ? "its" : "their");
    result.ok = true;
    return result;
}

MetReadResult ReadMetFile(const std::string& path, MetKind kind, MetFileData& out)
{
    out = MetFileData{};
    out.kind = kind;
    std::string text;
    const nivor::FileResult read = nivor::ReadFileBytes(path, text);
    if (!read.ok) {
        MetReadResult r;
        r.missing = !nivor::PathExists(path);
        r.error = read.error;
        return r;
    }
    return ReadMetText(text, nivor::PathName(path), kind, out);
}

std::string Pre1900Warning(const MetFileData& data)
{
    if (data.RecordCount() == 0)
        return {};
    int d, m, firstYear, lastYear;
    data.FirstDate(d, m, firstYear);
    data.LastDate(d, m, lastYear);
    const bool early = firstYear < 1900 || data.record1.beginYear < 1900 || lastYear < 1900 ||
                       data.record1.endYear < 1900;
    if (!early)
        return {};
    if (data.kind == MetKind::Daily)
        return "WARNING:\nNIVOR cannot handle meteorological data from before the year 1900.\n"
               "If you use data from before 1900, unexpected behavior will occur";
    return "WARNING:\nNIVOR2 cannot handle meteorological data from before the year 1900.\n"
           "Please modify data accordingly.";
}

std::vector<std::string> DateMismatchMessages(const MetFileData& data)
{
    std::vector<std::string> out;
    if (data.RecordCount() == 0)
        return out;
    const MetRecord1& r = data.record1;
    int d, m, y;
    data.FirstDate(d, m, y);
    if (!SameDate(r.beginDay, r.beginMonth, r.beginYear, d, m, y))
        out.push_back(StrFormat("The defined begin date (%d/%d/%d) does not match the actual data begin date "
                                "(%d/%d/%d).\nDates will be corrected on save.",
                                r.beginDay, r.beginMonth, r.beginYear, d, m, y));
    data.LastDate(d, m, y);
    if (!SameDate(r.endDay, r.endMonth, r.endYear, d, m, y))
        out.push_back(StrFormat("The defined end date (%d/%d/%d) does not match the actual data end date "
                                "(%d/%d/%d).\nDates will be corrected on save.",
                                r.endDay, r.endMonth, r.endYear, d, m, y));
    return out;
}

std::string FormatMetReal(float value)
{
    std::string s;
    AppendMetReal(s, value);
    return s;
}

std::string FormatRecord1(const MetRecord1& r)
{
    return StrFormat("    %d %d %d    %d %d %d   %d", r.beginYear, r.beginMonth, r.beginDay, r.endYear, r.endMonth,
                     r.endDay, r.flag);
}

void AppendDailyLine(std::string& text, const DailyMetRecord& r) { AppendDailyLineTo(text, r); }

void AppendHourlyLine(std::string& text, const HourlyMetRecord& r, int rainBlanks)
{
    AppendHourlyLineTo(text, r, rainBlanks);
}

std::vector<std::string> DailyMetLines(const std::vector<DailyMetRecord>& records)
{
    return MetLines(records, 64, AppendDailyLineTo);
}

std::vector<std::string> HourlyMetLines(const std::vector<HourlyMetRecord>& records, int rainBlanks)
{
    return MetLines(records, 72,
                    [rainBlanks](std::string& s, const HourlyMetRecord& r) { AppendHourlyLineTo(s, r, rainBlanks); });
}

std::string FormatDailyLine(const DailyMetRecord& r)
{
    std::string s;
    AppendDailyLineTo(s, r);
    return s;
}

std::string FormatHourlyLine(const HourlyMetRecord& r, int rainBlanks)
{
    std::string s;
    AppendHourlyLineTo(s, r, rainBlanks);
    return s;
}

MetRecord1 Record1FromDates(int firstDay, int firstMonth, int firstYear, int lastDay, int lastMonth, int lastYear,
                            int flag)
{
    MetRecord1 r;
    r.beginYear = firstYear;
    r.beginMonth = firstMonth;
    r.beginDay = firstDay;
    r.endYear = lastYear;
    r.endMonth = lastMonth;
    r.endDay = lastDay;
    r.flag = flag;
    return r;
}

MetRecord1 Record1FromData(const MetFileData& data, int flag)
{
    int d1, m1, y1, d2, m2, y2;
    data.FirstDate(d1, m1, y1);
    data.LastDate(d2, m2, y2);
    return Record1FromDates(d1, m1, y1, d2, m2, y2, flag);
}

const std::vector<std::string>& MetFixedCommentBlock(MetKind kind)
{
    static const std::vector<std::string> daily = DailyBlock();
    static const std::vector<std::string> hourly = HourlyBlock();
    return kind == MetKind::Daily ? daily : hourly;
}

std::vector<std::string> MetHeaderLines(const std::string* previous, MetKind kind, const MetRecord1& r1)
{
    std::vector<std::string> out;
    // Only the lines before the data are looked at.
    LineCursor cursor(previous ? std::string_view(*previous) : std::string_view());
    std::string_view line;
    if (!cursor.next(line)) {
        const std::vector<std::string>& block = MetFixedCommentBlock(kind);
        out.assign(block.begin(), block.begin() + kFixedBlockRecord1After);
        out.push_back(FormatRecord1(r1));
        out.insert(out.end(), block.begin() + kFixedBlockRecord1After, block.end());
        return out;
    }
    // The header is kept exactly as the reader reads it, so that a file
    // which opens saves back to the same records: line 1 whatever it holds
    // (a title without "=" included), the lines after it that hold "="
    // anywhere, the new record 1 in place of the old one, then the "=" lines
    // that follow it.
    out.emplace_back(line);
    bool more = cursor.next(line);
    while (more && IsCommentLine(line)) {
        out.emplace_back(line);
        more = cursor.next(line);
    }
    out.push_back(FormatRecord1(r1));
    // `line` was the old record 1.
    more = more && cursor.next(line);
    while (more && IsCommentLine(line)) {
        out.emplace_back(line);
        more = cursor.next(line);
    }
    return out;
}

namespace {
// Whether a line follows the header (line 1, its "=" lines, record 1 and
// the "=" lines after it) within `text`: then MetHeaderLines takes nothing
// beyond it.
bool HeaderEndsWithin(std::string_view text)
{
    LineCursor cursor(text);
    std::string_view line;
    if (!cursor.next(line))
        return false;
    bool more = cursor.next(line);
    while (more && IsCommentLine(line))
        more = cursor.next(line);
    more = more && cursor.next(line); // past record 1
    while (more && IsCommentLine(line))
        more = cursor.next(line);
    return more;
}
} // namespace

nivor::FileResult ReadMetFileHead(const std::string& path, std::string& head)
{
    constexpr std::size_t kHeadBytes = 65536;
    nivor::FileResult r = nivor::ReadFileHead(path, kHeadBytes, head);
    if (!r.ok || head.size() < kHeadBytes)
        return r;
    // Judged on whole lines only: a line cut at the end might hold its "=" beyond the cut.
    const std::size_t lastLineEnd = head.rfind('\n');
    if (lastLineEnd != std::string::npos && HeaderEndsWithin(std::string_view(head).substr(0, lastLineEnd + 1)))
        return r;
    return nivor::ReadFileBytes(path, head);
}

std::string BuildDailyMetText(const std::string* previous, const MetRecord1& r1,
                              const std::vector<DailyMetRecord>& records)
{
    return BuildText(previous, MetKind::Daily, r1, DailyMetLines(records));
}

std::string BuildHourlyMetText(const std::string* previous, const MetRecord1& r1,
                               const std::vector<HourlyMetRecord>& records, int rainBlanks)
{
    return BuildText(previous, MetKind::Hourly, r1, HourlyMetLines(records, rainBlanks));
}
