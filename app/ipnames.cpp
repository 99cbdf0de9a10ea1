/*
 * Builds, writes and reads back the list of a scenario's input files and its simulation period. A
 * settings record becomes an IpnamesInput, which WriteIpnames checks, renders through IpnamesText
 * and stores. ReadSimulationPeriod finds the period by its line position in that text, so writer
 * and reader must change together. The two period cell functions convert between a form's text and
 * numbers and do not touch the list.
 */
#include "app/ipnames.h"

#include "shared/checkednumbers.h"

#include "shared/cmasters.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace nivor {

namespace {

const std::string kRuler(65, '=');

// Leading blanks are skipped, then only digits may follow: " 5" passes, while "5 ", "-5" and an
// all-blank field fail. A number too large for int is left to ParseInt's status.
bool parseField(const std::string& s, int& v)
{
    std::size_t k = 0;
    while (k < s.size() && s[k] == ' ')
        ++k;
    if (k == s.size())
        return false;
    for (std::size_t j = k; j < s.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(s[j])))
            return false;
    return ParseInt(s, v) == NumberStatus::Ok;
}

} // namespace

const std::vector<std::string>& IpnamesComments()
{
    // The 17 descriptions between the rulers follow the order of the 17 data lines: eight paths,
    // the period, eight modifier rows. Rewording one, even to mend its spelling, changes the text,
    // so WriteIpnames would rewrite lists already on disk.
    static const std::vector<std::string> lines = {
        kRuler,
        "= file location for simulation controls used in NIVOR2",
        "= file location for main parameters for NIVOR2",
        "= file location for Weather data excluding rainfall",
        "= file location for rainfall data",
        "= file location for initial soil status",
        "= file locaiton for parameters used in the generic plant growth module",
        "= file location for the snow parameters",
        "= file location for the *.ana file storing daily outputs",
        "= begining simulation (DD MM YYYY) and end simulation date (DD MM YYYY)",
        "= increase in Tmin in oC",
        "= increase in Tmax in oC",
        "= % used to modify windrun",
        "= % used to modify solar radiation",
        "= % used to modify Pan Evaporation",
        "= % used to modify relative humdity",
        "= % used to modify rainfall amount",
        "= % used to modify Co2",
        kRuler,
    };
    return lines;
}

IpnamesInput IpnamesFromSettings(const CMasters& s, const std::string& scenarioDir, const std::string& analysisDir)
{
    // The period keeps the defaults of IpnamesInput, 1 January to 31 December 2000, until the
    // caller sets it.
    IpnamesInput in;
    in.scenarioDir = scenarioDir;
    in.analysisDir = analysisDir;
    // strnlen stops at the array's size, so a path that fills it without a closing zero is still
    // read within bounds.
    in.dailyWeatherPath = std::string(s.dailyWeatherPath, strnlen(s.dailyWeatherPath, sizeof s.dailyWeatherPath));
    in.breakpointRainPath =
        std::string(s.breakpointRainPath, strnlen(s.breakpointRainPath, sizeof s.breakpointRainPath));
    in.snowPath = std::string(s.snowPath, strnlen(s.snowPath, sizeof s.snowPath));
    for (int r = 0; r < 8; ++r)
        for (int m = 0; m < 12; ++m)
            in.metmod[r][m] = s.metmod[r][m];
    return in;
}

std::string MissingWeatherChoice(const IpnamesInput& in)
{
    if (in.dailyWeatherPath.empty())
        return "Must first select a Daily Meteorology Datafile";
    if (in.breakpointRainPath.empty())
        return "Must first select a Break-Point Rainfall Datafile";
    if (in.snowPath.empty())
        return "Must first select a Snow Datafile";
    return "";
}

std::string IpnamesText(const IpnamesInput& in)
{
    const std::string dir = NativePath(in.scenarioDir);
    // The period must stay the ninth entry, because ReadSimulationPeriod takes lines[8].
    std::vector<std::string> lines = {
        JoinPath(dir, "cntrl.dat"),
        JoinPath(dir, "nivor.dat"),
        in.dailyWeatherPath,
        in.breakpointRainPath,
        JoinPath(dir, "qvinit.dat"),
        JoinPath(dir, "plgen.dat"),
        in.snowPath,
        JoinPath(in.analysisDir, PathName(dir) + ".ana"),
        StrFormat("%d  %d  %d  %d  %d  %d", in.beginDay, in.beginMonth, in.beginYear, in.endDay, in.endMonth,
                  in.endYear),
    };
    for (int r = 0; r < 8; ++r) {
        // %g writes six significant digits, so a modifier of 1.05, which a float holds only
        // approximately, still appears as 1.05.
        std::string row;
        for (int m = 0; m < 12; ++m)
            row += StrFormat("%g  ", static_cast<double>(in.metmod[r][m]));
        lines.push_back(row);
    }
    for (const std::string& c : IpnamesComments())
        lines.push_back(c);
    return JoinLines(lines, LineEnd::CRLF);
}

std::string IpnamesPath(const std::string& scenarioDir) { return ResolvePathNoCase(JoinPath(scenarioDir, "ipnames.dat")); }

IpnamesResult WriteIpnames(const IpnamesInput& in)
{
    IpnamesResult r;
    r.message = MissingWeatherChoice(in);
    if (!r.message.empty())
        return r;
    // Unchanged, it is not written again: a run of a saved scenario changes
    // none of its inputs.
    FileResult w = WriteFileIfChanged(IpnamesPath(in.scenarioDir), IpnamesText(in));
    if (!w.ok) {
        r.message = w.error;
        return r;
    }
    r.ok = true;
    // Set only after a successful write; a failed result keeps 0.
    r.simStartDayOfYear = DayOfYear(in.beginDay, in.beginMonth, in.beginYear);
    return r;
}

bool ParsePeriodCell(const std::string& text, int& day, int& month, int& year)
{
    if (text.size() != 8)
        return false;
    int m = 0, d = 0, y = 0;
    // The month comes first: " 1 51990" splits into " 1", " 5" and "1990", giving 5 January 1990.
    if (!parseField(text.substr(0, 2), m) || !parseField(text.substr(2, 2), d) || !parseField(text.substr(4, 4), y))
        return false;
    if (m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    // The outputs are assigned after the last check, so a false return leaves the caller's values
    // alone.
    day = d;
    month = m;
    year = y;
    return true;
}

std::string FormatPeriodCell(int day, int month, int year)
{
    // The widths are minimums: a five-digit year gives nine characters, which ParsePeriodCell
    // rejects.
    return StrFormat("%2i%2i%4i", month, day, year);
}

bool ReadSimulationPeriod(const std::string& scenarioDir, int period[6])
{
    const std::string path = FindPathNoCase(JoinPath(scenarioDir, "ipnames.dat"));
    std::vector<std::string> lines;
    if (path.empty() || !ReadTextLines(path, lines).ok || lines.size() < 9)
        return false;
    std::istringstream is(lines[8]);
    // Numbers go straight into period, so after a false return it may be partly overwritten.
    for (int k = 0; k < 6; ++k)
        if (!(is >> period[k]))
            return false;
    return true;
}

} // namespace nivor
