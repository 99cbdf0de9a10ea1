/*
 * Turns the text of two optional side files into lists of cuttings and of yearly CO2 values.
 * ReadSideFiles finds and loads a file, then hands its text to ParseCuttings or ParseYearCo2,
 * which go line by line and stop at the first bad one. After a failure the list still holds the
 * lines before it, so a caller must not take the lists as complete.
 */
#include "standins/engine/sidefiles.h"

#include "shared/checkednumbers.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/paths.h"

#include <sstream>

namespace nivor::standin {

namespace {

// The words of a line; false (blank) when it has none.
bool Words(const std::string& line, std::vector<std::string>& words)
{
    words.clear();
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return !words.empty();
}

std::string At(const std::string& name, std::size_t index) { return name + ":" + std::to_string(index + 1) + ": "; }

} // namespace

bool ParseCuttings(const std::string& text, const std::string& name, std::vector<Cutting>& out, std::string& error)
{
    out.clear();
    const std::vector<std::string> lines = SplitLines(text);
    std::vector<std::string> w;
    // Starts at the ninth line; a file of eight lines or fewer gives an empty list and no error.
    for (std::size_t i = 8; i < lines.size(); ++i) {
        if (!Words(lines[i], w))
            continue;
        if (w.size() != 6) {
            error = At(name, i) + "a cutting needs six numbers, the line has " + std::to_string(w.size()) + " words";
            return false;
        }
        Cutting c;
        int date = 0;
        // Parses all six fields first, so that the loop below can name the first bad one by its
        // position, counted from 1.
        NumberStatus st[6] = {ParseInt(w[0], c.treatment), ParseInt(w[1], date), ParseFloat(w[2], c.biomass),
                              ParseFloat(w[3], c.leavePercent), ParseInt(w[4], c.vegetative), ParseFloat(w[5], c.height)};
        for (int k = 0; k < 6; ++k)
            if (st[k] != NumberStatus::Ok) {
                error = At(name, i) + "field " + std::to_string(k + 1) + ": " + DescribeNumberProblem(st[k], w[k]);
                return false;
            }
        // Splits yyyyddd: 2015123 gives year 2015 and day 123. Day 366 needs a year divisible by
        // 4, so 2015366 is refused.
        c.year = date / 1000;
        c.dayOfYear = date % 1000;
        if (!IsYearInRange(c.year) || c.dayOfYear < 1 || c.dayOfYear > (c.year % 4 == 0 ? 366 : 365)) {
            error = At(name, i) + "no date (yyyyddd): " + w[1];
            return false;
        }
        out.push_back(c);
    }
    return true;
}

bool ParseYearCo2(const std::string& text, const std::string& name, std::vector<YearCo2>& out, std::string& error)
{
    out.clear();
    const std::vector<std::string> lines = SplitLines(text);
    std::vector<std::string> w;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!Words(lines[i], w))
            continue;
        if (w.size() != 2) {
            error = At(name, i) + "a line needs a year and a CO2 concentration (ppm), it has " +
                    std::to_string(w.size()) + " words";
            return false;
        }
        YearCo2 y;
        NumberStatus st = ParseIntInRange(w[0], y.year, kMinDateYear, kMaxDateYear);
        if (st != NumberStatus::Ok) {
            error = At(name, i) + "the year: " + DescribeNumberProblem(st, w[0]);
            return false;
        }
        if ((st = ParseIntInRange(w[1], y.ppm, 0, 100000)) != NumberStatus::Ok) {
            error = At(name, i) + "the CO2 concentration: " + DescribeNumberProblem(st, w[1]);
            return false;
        }
        // Lines keep their file order, and a year given twice stays in the list twice.
        out.push_back(y);
    }
    return true;
}

bool ReadSideFiles(SideFiles& out, std::string& error)
{
    out = SideFiles{};
    const auto read = [&error](const char* name, auto parse, auto& into) {
        const std::string path = FindPathNoCase(name);
        // No such file leaves the list empty and counts as success; a file that is found but
        // cannot be read does not.
        if (path.empty())
            return true;
        std::string text;
        if (const FileResult r = ReadFileBytes(path, text); !r.ok) {
            error = r.error;
            return false;
        }
        return parse(text, name, into, error);
    };
    // A bad cuttings file ends the reading before yearco2.dat is looked at.
    return read("FORGMOW.DAT", ParseCuttings, out.cuttings) && read("yearco2.dat", ParseYearCo2, out.co2);
}

} // namespace nivor::standin
