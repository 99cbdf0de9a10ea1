/*
 * Turns weather files and form entries into what the scenario window shows and stores. File names
 * are listed from a folder, a stored path is matched back to an index in such a list, and the
 * chosen names are joined to the folder again and copied into the settings record. Separate checks
 * read a daily file's date range and look for modifiers that are not neutral. Nothing is kept
 * between calls.
 */
#include "app/scenarioform.h"

#include "shared/cmasters.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <cmath>
#include <cstring>
#include <sstream>

namespace nivor {

namespace {

// Clears the whole field first, so no tail of a longer old text stays in the record, then copies
// at most size - 1 bytes to leave a closing zero: 120 bytes into a 100-byte field keep the first
// 99. size must be at least 1, or size - 1 wraps.
void setText(char* dest, std::size_t size, const std::string& text)
{
    std::memset(dest, 0, size);
    std::memcpy(dest, text.data(), std::min(text.size(), size - 1));
}

std::string weatherPath(const std::string& metDir, const std::string& name)
{
    // An unselected box has to give an empty path, not one made of the folder alone.
    return name.empty() ? std::string() : JoinPath(metDir, name);
}

} // namespace

WeatherLists ListWeatherFiles(const std::string& metDir)
{
    WeatherLists l;
    l.daily = FindFilesToList(metDir, "*.met", FindKind::Files);
    // Hourly names go after the daily ones, which counts in SelectWeatherEntry: a stored "example"
    // picks "Example.met" ahead of "Example.hmt".
    for (const std::string& h : FindFilesToList(metDir, "*.hmt", FindKind::Files))
        l.daily.push_back(h);
    l.breakpoint = FindFilesToList(metDir, "*.brk", FindKind::Files);
    l.snow = FindFilesToList(metDir, "*.sno", FindKind::Files);
    return l;
}

std::string EmptyDailyListMessage()
{
    return "No daily or hourly meteorology files (*.met/*.hmt) were found in default Meteorology directory\n"
           "These files must exist for NIVOR to run properly";
}

std::string EmptyBreakpointListMessage()
{
    return "No breakpoint rainfall files (*.brk) were found in default Meteorology directory\n"
           "These files must exist for NIVOR to run properly";
}

std::string EmptySnowListMessage()
{
    return "No Snow files (*.sno) were found in default Meteorology directory\n"
           "These files must exist for NIVOR to run properly";
}

int SelectWeatherEntry(const std::vector<std::string>& entries, const std::string& storedPath)
{
    // The exact name first: "Example.met" and "Example.MET" are two files,
    // and the scenario names one of them. A name stored in another case
    // (older scenarios, made on Windows) then finds its file, and the
    // combo's own prefix match comes last.
    const std::string exact = PathName(NativePath(storedPath));
    const std::string name = ToLowerAscii(exact);
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (entries[k] == exact)
            return static_cast<int>(k);
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (ToLowerAscii(entries[k]) == name)
            return static_cast<int>(k);
    // With entries "Field.met" and "Example.met", a stored "exam" matches only here and gives 1.
    // An empty name compares zero characters, so it matches entry 0 unless the list is empty.
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (ToLowerAscii(entries[k]).compare(0, name.size(), name) == 0)
            return static_cast<int>(k);
    return -1;
}

int ReadMetDateRange(const std::string& path, MetDateRange& r, std::string& message)
{
    message.clear();
    std::vector<std::string> lines;
    const std::string found = FindPathNoCase(path);
    if (found.empty() || !ReadTextLines(found, lines).ok)
        return 1;
    // Lines starting with '=' are passed over and the first other line decides the result; a blank
    // one there holds no number and gives 1.
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '=')
            continue;
        std::string clean = line;
        for (char& c : clean)
            if (c == '\t' || c == ',')
                c = ' ';
        std::istringstream is(clean);
        int v[6];
        if (!(is >> v[0]))
            return 1;
        if (v[0] < 367) {
            message = " Daily Meteorology File has not been converted";
            return 1;
        }
        for (int k = 1; k < 6; ++k)
            if (!(is >> v[k]))
                return 1;
        // The range is filled only after all six numbers are read, so a failure leaves it as it
        // was passed in. "1990 1 1 1999 12 31 0" gives endText "31/12/1999" and gridMax
        // "12311999"; the seventh number is not read.
        r.beginYear = v[0];
        r.beginMonth = v[1];
        r.beginDay = v[2];
        r.endYear = v[3];
        r.endMonth = v[4];
        r.endDay = v[5];
        // Padded with zeros as the date cells show dates: " 1/ 1/2021" reads as a typo.
        r.beginText = StrFormat("%02i/%02i/%04i", r.beginDay, r.beginMonth, r.beginYear);
        r.endText = StrFormat("%02i/%02i/%04i", r.endDay, r.endMonth, r.endYear);
        r.gridMin = StrFormat("%.2d%.2d%.4d", r.beginMonth, r.beginDay, r.beginYear);
        r.gridMax = StrFormat("%.2d%.2d%.4d", r.endMonth, r.endDay, r.endYear);
        return 0;
    }
    return 1;
}

bool ModifiersActive(const CMasters& s)
{
    for (int m = 0; m < 12; ++m) {
        for (int r = 0; r < 2; ++r)
            if (s.metmod[r][m] < -0.0001f || s.metmod[r][m] > 0.0001f)
                return true;
        for (int r = 2; r < 8; ++r)
            if (s.metmod[r][m] < 99.9999f || s.metmod[r][m] > 100.0001f)
                return true;
    }
    // Compared exactly, unlike the metmod rows: 100.00005 counts as active here but as neutral
    // there.
    for (float pct : {s.pctFertAmmonium, s.pctFertNitrate, s.pctFertUrea, s.pctIrrigation, s.pctManureBedding,
                      s.pctManureAmmonium, s.pctManureWaste, s.pctPesticide[0], s.pctPesticide[1], s.pctPesticide[2]})
        if (pct != 100.0f)
            return true;
    for (int shift : {s.shiftFertilizer, s.shiftIrrigation, s.shiftManure, s.shiftPesticide, s.shiftTillage})
        if (shift != 0)
            return true;
    return false;
}

void CollectFormInputs(CMasters& s, const ScenarioFormInputs& form, const std::string& metDir)
{
    setText(s.scenarioDescription, sizeof s.scenarioDescription, form.description);
    setText(s.scenarioSummary, sizeof s.scenarioSummary, form.summary);
    setText(s.dailyWeatherPath, sizeof s.dailyWeatherPath, weatherPath(metDir, form.daily));
    setText(s.breakpointRainPath, sizeof s.breakpointRainPath, weatherPath(metDir, form.breakpoint));
    setText(s.snowPath, sizeof s.snowPath, weatherPath(metDir, form.snow));
}

} // namespace nivor
