/*
 * Turns the text of the generator's input files into structs, refusing the first bad line with its
 * file name and one-based number. LineInt and LineNumbers check one line each and return an empty
 * string on success, which lets the readers chain them and stop at the first message. Numbers that
 * are not kept are still checked for count and form before they are dropped. The two work-file
 * readers fill their result only after the last check, whereas the station reader adds to its list
 * line by line.
 */
#include "standins/weathergen/geninput.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"

#include <sstream>

namespace weathergen {

namespace {

// Takes the one-based line number; callers holding an index add 1 first.
std::string Where(const std::string& name, std::size_t line) { return name + ":" + std::to_string(line) + ": "; }

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The one integer of a line, within lo..hi.
std::string LineInt(const std::vector<std::string>& lines, std::size_t at, const std::string& name,
                    const char* what, int lo, int hi, int& out)
{
    if (at >= lines.size())
        return Where(name, at + 1) + "the file ends before the " + what;
    const NumberStatus st = ParseIntInRange(lines[at], out, lo, hi);
    if (st != NumberStatus::Ok)
        return Where(name, at + 1) + what + " (" + std::to_string(lo) + " to " + std::to_string(hi) +
               "): " + DescribeNumberProblem(st, lines[at]);
    return {};
}

// A line of `count` numbers.
std::string LineNumbers(const std::vector<std::string>& lines, std::size_t at, const std::string& name,
                        std::size_t count)
{
    if (at >= lines.size())
        return Where(name, at + 1) + "the file ends before line " + std::to_string(at + 1);
    const std::vector<std::string> words = Words(lines[at]);
    if (words.size() != count)
        return Where(name, at + 1) + "expected " + std::to_string(count) + " numbers, found " +
               std::to_string(words.size());
    for (const std::string& w : words) {
        double v = 0;
        // Parsed only for its status; the value is dropped.
        const NumberStatus st = ParseDouble(w, v);
        if (st != NumberStatus::Ok)
            return Where(name, at + 1) + DescribeNumberProblem(st, w);
    }
    return {};
}

} // namespace

std::string ReadZepRequest(const std::string& text, const std::string& name, ZepRequest& out)
{
    const std::vector<std::string> lines = nivor::SplitLines(text);
    ZepRequest r;
    int unused = 0;
    std::string e;
    // The || chain runs in file order and stops at the first message, so e holds the earliest
    // problem and later lines are not looked at. The option must be 0, and its value goes to
    // unused.
    if (!(e = LineInt(lines, 0, name, "state code", 1, 99, r.stateCode)).empty() ||
        !(e = LineInt(lines, 1, name, "station identifier", 0, 9999, r.stationId)).empty() ||
        !(e = LineInt(lines, 2, name, "option", 0, 0, unused)).empty() ||
        !(e = LineNumbers(lines, 3, name, 7)).empty() ||
        !(e = LineInt(lines, 4, name, "begin year", kMinYear, kMaxYear, r.beginYear)).empty() ||
        !(e = LineInt(lines, 5, name, "number of years", 1, kMaxYears, r.years)).empty())
        return e;
    // Both numbers are in range on their own here, but together they may not be: 9900 with 100
    // years ends in 9999 and passes, with 101 years it would end in 10000.
    if (r.beginYear + r.years - 1 > kMaxYear)
        return Where(name, 6) + "the years run past " + std::to_string(kMaxYear);
    out = r;
    return {};
}

std::string ReadZepUserFile(const std::string& text, const std::string& name, ZepUserFile& out)
{
    const std::vector<std::string> lines = nivor::SplitLines(text);
    if (lines.empty())
        return Where(name, 1) + "the file is empty";
    std::string dir = lines[0];
    while (!dir.empty() && (dir.back() == ' ' || dir.back() == '\t'))
        dir.pop_back();
    const std::size_t lead = dir.find_first_not_of(" \t");
    dir.erase(0, lead == std::string::npos ? dir.size() : lead);
    // The size test keeps a lone quote from counting as both ends; it stays in dir and is refused
    // below, as is a quote inside the name.
    if (dir.size() >= 2 && dir.front() == '"' && dir.back() == '"')
        dir = dir.substr(1, dir.size() - 2);
    if (dir.empty() || dir.find('"') != std::string::npos)
        return Where(name, 1) + "expected the quoted station data folder";
    // Indexes 1 to 3 are the lines of one number, 4 to 7 the lines of twelve; lines after the
    // eighth are not looked at.
    for (std::size_t at = 1; at < 8; ++at) {
        const std::string e = LineNumbers(lines, at, name, at < 4 ? 1 : 12);
        if (!e.empty())
            return e;
    }
    out.stationDataDir = dir;
    return {};
}

std::string ReadStationParams(const std::string& text, const std::string& name, std::vector<StationParams>& out)
{
    // Cleared first, so no old stations survive. After a refusal the list holds the stations of
    // the lines before the bad one, so callers must go by the returned message.
    out.clear();
    const std::vector<std::string> lines = nivor::SplitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> w = Words(lines[i]);
        if (w.empty() || w[0][0] == '=')
            continue;
        if (w.size() != 15)
            return Where(name, i + 1) + "expected 15 values, found " + std::to_string(w.size());
        StationParams p;
        NumberStatus st = ParseIntInRange(w[0], p.stateCode, 1, 99);
        if (st == NumberStatus::Ok)
            st = ParseIntInRange(w[1], p.id, 0, 9999);
        if (st != NumberStatus::Ok)
            return Where(name, i + 1) + "state code and identifier: " + DescribeNumberProblem(st, w[0] + " " + w[1]);
        // The order is that of the file's columns, so values[k] belongs to w[k + 2], and messages
        // count it as k + 3: latitude, k = 0, is value 3.
        double* values[13] = {&p.latitude, &p.elevation,    &p.tmaxJan,      &p.tmaxJul,    &p.tminJan,
                              &p.tminJul,  &p.radJan,       &p.radJul,       &p.pWetAfterDry, &p.pWetAfterWet,
                              &p.wetDayRain, &p.wind,       &p.humidity};
        for (int k = 0; k < 13; ++k) {
            st = ParseDouble(w[k + 2], *values[k]);
            if (st != NumberStatus::Ok)
                return Where(name, i + 1) + "value " + std::to_string(k + 3) + ": " +
                       DescribeNumberProblem(st, w[k + 2]);
        }
        const char* bad = nullptr;
        // The minima are tested before they serve as lower bounds for the maxima: tminJan 10 with
        // tmaxJan 8 is refused because 8 lies outside 10..60.
        if (!IsFiniteInRange(p.latitude, -90, 90))
            bad = "latitude outside -90..90";
        else if (!IsFiniteInRange(p.tminJan, -60, 50) || !IsFiniteInRange(p.tminJul, -60, 50) ||
                 !IsFiniteInRange(p.tmaxJan, p.tminJan, 60) || !IsFiniteInRange(p.tmaxJul, p.tminJul, 60))
            bad = "temperatures outside -60..60 or a maximum below its minimum";
        else if (!IsFiniteInRange(p.radJan, 0, 40) || !IsFiniteInRange(p.radJul, 0, 40))
            bad = "radiation outside 0..40 MJ/m2/day";
        else if (!IsFiniteInRange(p.pWetAfterDry, 0, 1) || !IsFiniteInRange(p.pWetAfterWet, 0, 1))
            bad = "a wet-day probability outside 0..1";
        else if (!IsFiniteInRange(p.wetDayRain, 0.5, 80))
            bad = "mean rain of a wet day outside 0.5..80 mm";
        else if (!IsFiniteInRange(p.wind, 0, 1000) || !IsFiniteInRange(p.humidity, 0, 100) ||
                 !IsFiniteInRange(p.elevation, -500, 9000))
            bad = "wind outside 0..1000 km/day, humidity outside 0..100 % or elevation outside -500..9000 m";
        if (bad)
            return Where(name, i + 1) + bad;
        p.line = static_cast<int>(i + 1);
        out.push_back(p);
    }
    return {};
}

} // namespace weathergen
