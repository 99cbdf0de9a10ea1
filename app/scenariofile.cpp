#include "app/scenariofile.h"

#include "shared/checkednumbers.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

namespace nivor {

namespace {

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// One token up to `delim`; leading delimiters are skipped, as a tokenizer does.
std::string nextToken(const std::string& s, std::size_t& p, char delim)
{
    while (p < s.size() && s[p] == delim)
        ++p;
    const std::size_t start = p;
    while (p < s.size() && s[p] != delim)
        ++p;
    std::string tok = s.substr(start, p - start);
    if (p < s.size())
        ++p;
    return tok;
}

// Leading decimal integer (blanks before it allowed); 0 when there is none,
// -1 (outside every field's range) when it is too long for an int.
long leadingInt(const std::string& s)
{
    int v = 0;
    const NumberStatus status = ParseLeadingInt(s, v);
    return status == NumberStatus::Ok ? v : status == NumberStatus::OutOfRange ? -1 : 0;
}

// A count of seconds with nothing but blanks after it.
bool parseInt64(const std::string& text, int64_t& value)
{
    long long v = 0;
    std::size_t used = 0;
    if (ParseLeadingLong(text, v, &used) != NumberStatus::Ok)
        return false;
    value = v;
    return true;
}

// 9999-12-31 23:59:59 UTC: beyond it no local time has a four-digit year.
constexpr int64_t kLastStampTime = 253402300799LL;

// Days from 1 January 1970 to a date of the Gregorian calendar (month 1-12).
int64_t daysSince1970(int64_t year, int month, int day)
{
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool sameClockTime(const std::tm& a, const std::tm& b)
{
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday && a.tm_hour == b.tm_hour &&
           a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

// What mktime gives for a local time the clock shows exactly once, found
// with localtime_r alone: mktime looks at the time-zone file again at every
// call, and the project window turns two stamps of every scenario. False
// for a time a clock change skips or shows twice, or a day its month lacks:
// those are mktime's to settle.
bool uniqueLocalTime(const std::tm& want, std::time_t& out)
{
    const int64_t asUtc = daysSince1970(want.tm_year + 1900, want.tm_mon + 1, want.tm_mday) * 86400 +
                          want.tm_hour * 3600 + want.tm_min * 60 + want.tm_sec;
    // The offsets from UTC about that time: a local clock is never a day off.
    long offsets[3];
    int count = 0;
    for (const int64_t probe : {asUtc - 86400, asUtc, asUtc + 86400}) {
        const std::time_t t = static_cast<std::time_t>(probe);
        std::tm tm{};
        if (!localtime_r(&t, &tm))
            return false;
        if (std::find(offsets, offsets + count, tm.tm_gmtoff) == offsets + count)
            offsets[count++] = tm.tm_gmtoff;
    }
    int matches = 0;
    for (int k = 0; k < count; ++k) {
        const std::time_t t = static_cast<std::time_t>(asUtc - offsets[k]);
        std::tm tm{};
        if (!localtime_r(&t, &tm) || !sameClockTime(tm, want))
            continue;
        if (matches == 0 || t != out)
            ++matches;
        out = t;
    }
    return matches == 1;
}

} // namespace

int64_t FolderFileTime(const std::string& folder, const std::string& name)
{
    return FileModTime(JoinPath(folder, name));
}

namespace {
// The lines of "Scenario.qvp" as ReadScenarioFile gives them.
void scenarioFromLines(const std::vector<std::string>& lines, ScenarioFileData& data)
{
    data.lineCount = static_cast<int>(lines.size());
    static const std::string kNone;
    auto line = [&](std::size_t k) -> const std::string& { return k < lines.size() ? lines[k] : kNone; };
    data.name = line(0);
    data.description = TrimRight(line(1));
    data.inputTime = Trim(line(2));
    data.runTime = Trim(line(3));
    if (lines.size() < 5) {
        data.status = kResultsNotSettled;
        return;
    }
    const std::string& l5 = lines[4];
    int status = 0;
    std::size_t used = 0;
    if (ParseLeadingInt(l5, status, &used) != NumberStatus::Ok) {
        data.status = kResultsOutOfDate;
        return;
    }
    data.status = status;
    long long flag = 0;
    const NumberStatus flagStatus = ParseLeadingLong(std::string_view(l5).substr(used), flag);
    if (flagStatus != NumberStatus::NotANumber)
        data.stale = flagStatus == NumberStatus::OutOfRange || flag != 0 ? 1 : 0;
}

// The file in another spelling of its name (a scenario copied from
// Windows), when the exact name could not be read.
bool readOtherSpelling(const std::string& exact, std::vector<std::string>& lines)
{
    const std::string path = FindPathNoCase(exact);
    return !path.empty() && path != exact && ReadTextLines(path, lines).ok;
}
} // namespace

bool ReadScenarioFile(const std::string& folder, ScenarioFileData& data)
{
    data = ScenarioFileData{};
    // The exact name first, with no look beforehand: only a scenario copied
    // from Windows in another spelling needs its folder listed.
    const std::string exact = JoinPath(folder, kScenarioFileName);
    std::vector<std::string> lines;
    if (!ReadTextLines(exact, lines).ok && !readOtherSpelling(exact, lines))
        return false;
    scenarioFromLines(lines, data);
    return true;
}

bool ReadScenarioFile(const OpenFolder& project, const std::string& folder, ScenarioFileData& data)
{
    data = ScenarioFileData{};
    std::vector<std::string> lines;
    if (!ReadTextLines(project, JoinPath(folder, kScenarioFileName), lines).ok &&
        !readOtherSpelling(JoinPath(JoinPath(project.Path(), folder), kScenarioFileName), lines))
        return false;
    scenarioFromLines(lines, data);
    return true;
}

std::string ScenarioFileText(const ScenarioFileData& d)
{
    return JoinLines({d.name, d.description, d.inputTime, d.runTime, StrFormat("%d   %d", d.status, d.stale)},
                     LineEnd::CRLF);
}

std::string ScenarioFilePath(const std::string& folder) { return ResolvePathNoCase(JoinPath(folder, kScenarioFileName)); }

FileResult WriteScenarioFile(const std::string& folder, const ScenarioFileData& data, bool* written)
{
    // The same stamp again leaves the file and its time alone.
    return WriteFileIfChanged(ScenarioFilePath(folder), ScenarioFileText(data), written);
}

int64_t ParseStampDate(const std::string& text, bool* ok)
{
    if (ok)
        *ok = true;
    int month = -1;
    for (int m = 0; m < 12 && month < 0; ++m)
        if (text.find(kMonths[m]) != std::string::npos)
            month = m;
    if (month < 0)
        return 0;

    std::size_t p = 0;
    nextToken(text, p, ' ');
    const long day = leadingInt(nextToken(text, p, ','));
    const long year = leadingInt(nextToken(text, p, ' '));
    long hour = leadingInt(nextToken(text, p, ':'));
    const long minute = leadingInt(nextToken(text, p, ':'));
    const long second = leadingInt(nextToken(text, p, ' '));
    const std::string ampm = Trim(nextToken(text, p, ' '));
    if (ampm == "AM" && hour == 12)
        hour = 0;
    else if (ampm == "PM" && hour < 12)
        hour += 12;

    if (year < 1970 || year > 9999 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        if (ok)
            *ok = false;
        return 0;
    }
    std::tm tm{};
    tm.tm_year = static_cast<int>(year - 1900);
    tm.tm_mon = month;
    tm.tm_mday = static_cast<int>(day);
    tm.tm_hour = static_cast<int>(hour);
    tm.tm_min = static_cast<int>(minute);
    tm.tm_sec = static_cast<int>(second);
    tm.tm_isdst = -1;
    std::time_t t = 0;
    if (uniqueLocalTime(tm, t))
        return static_cast<int64_t>(t);
    errno = 0;
    t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && errno != 0) {
        if (ok)
            *ok = false;
        return 0;
    }
    return static_cast<int64_t>(t);
}

int64_t StampToTime(const std::string& text, bool* ok)
{
    bool good = true;
    int64_t t = ParseStampDate(text, &good);
    if (good && t == 0) {
        int64_t v = 0;
        good = parseInt64(text, v) && v >= 0;
        t = good ? v : 0;
    }
    if (ok)
        *ok = good;
    return t;
}

bool FormatStampTime(int64_t time, std::string& text)
{
    if (time < 0 || time > kLastStampTime)
        return false;
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    if (!localtime_r(&t, &tm) || tm.tm_year + 1900 > 9999)
        return false;
    int hour12 = tm.tm_hour % 12;
    if (hour12 == 0)
        hour12 = 12;
    // "Dec 16, 2023  12:30:00 AM", built by hand: the project window shows
    // two stamps for every scenario, and every field here has a fixed width.
    const int year = tm.tm_year + 1900;
    char buf[32];
    char* p = buf;
    auto two = [&p](int v) {
        *p++ = static_cast<char>('0' + v / 10 % 10);
        *p++ = static_cast<char>('0' + v % 10);
    };
    for (const char* m = kMonths[tm.tm_mon]; *m; ++m)
        *p++ = *m;
    *p++ = ' ';
    two(tm.tm_mday);
    *p++ = ',';
    *p++ = ' ';
    two(year / 100);
    two(year % 100);
    *p++ = ' ';
    *p++ = ' ';
    two(hour12);
    *p++ = ':';
    two(tm.tm_min);
    *p++ = ':';
    two(tm.tm_sec);
    *p++ = ' ';
    *p++ = tm.tm_hour < 12 ? 'A' : 'P';
    *p++ = 'M';
    text.assign(buf, p);
    return true;
}

namespace {

// "Scenario.qvp" restamped for run time `run` (0: never run), the
// description kept: input time = the last store file "qvzzzz.000" to ".003"
// newer than the run, else the run time.
FileResult writeStamp(const std::string& scenarioDir, int64_t run, int status)
{
    int64_t modified = run;
    for (int k = 0; k < 4; ++k) {
        const int64_t t = FolderFileTime(scenarioDir, StrFormat("qvzzzz.%03d", k));
        if (t > run)
            modified = t;
    }
    ScenarioFileData old;
    ReadScenarioFile(scenarioDir, old);
    ScenarioFileData d;
    d.name = PathName(NativePath(scenarioDir));
    d.description = old.description;
    d.inputTime = std::to_string(modified);
    d.runTime = std::to_string(run);
    d.status = status;
    d.stale = 0;
    return WriteScenarioFile(scenarioDir, d);
}

} // namespace

FileResult UpdateScenarioRunStamp(const std::string& scenarioDir)
{
    return writeStamp(scenarioDir, FolderFileTime(scenarioDir, "cntrl.dat"), kResultsCurrent);
}

FileResult StampNewScenario(const std::string& scenarioDir)
{
    // The copied run's control file would stamp the new scenario's results as current.
    if (const FileResult gone = RemoveIfPresent(JoinPath(scenarioDir, "cntrl.dat")); !gone.ok)
        return gone;
    // Copies keep their source's times; a new scenario was last modified when it was made.
    for (int k = 0; k < 4; ++k) {
        const std::string image = FindPathNoCase(JoinPath(scenarioDir, StrFormat("qvzzzz.%03d", k)));
        if (image.empty())
            continue;
        if (const FileResult r = TouchFile(image); !r.ok)
            return r;
    }
    return writeStamp(scenarioDir, 0, kResultsNotSettled);
}

} // namespace nivor
