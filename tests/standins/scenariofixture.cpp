/*
 * Builds a scenario folder for the engine tests, runs the engine in it and checks the plot files
 * that come out. WriteScenarioInputs writes the file list from IpnamesText and weather computed
 * from the options, so equal options give equal weather. It leaves the control file to
 * WriteControlFile, which has to be called as well before a run. CheckPlotFile walks the lines
 * with one index and returns at the first thing wrong; it knows nothing of the options, so the
 * caller compares the row count itself.
 */
#include "tests/standins/scenariofixture.h"

#include "shared/cmastero.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/strformat.h"
#include "standins/scrivo/cntrlfile.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

using nivor::StrFormat;

// Entries are known by their line: 3 is the weather file, 7 the snowpack file and 9 the period,
// and the refusal tests expect those numbers in the engine's messages.
std::string IpnamesText(const std::string& dir, const FixtureOptions& o)
{
    const int first = JulianDayNumber(o.beginDay, o.beginMonth, o.beginYear);
    int ed, em, ey;
    // The last day is included: 40 days from 1 January 1990 end on 9 February.
    JulianDayToDate(first + o.days - 1, &ed, &em, &ey);
    const std::string met = nivor::JoinPath(dir, "met");
    std::vector<std::string> l = {
        nivor::JoinPath(dir, "cntrl.dat"), nivor::JoinPath(dir, "nivor.dat"),
        nivor::JoinPath(met, o.hourly ? "field.hmt" : "field.met"),
        nivor::JoinPath(met, "field.brk"), nivor::JoinPath(dir, "qvinit.dat"),
        nivor::JoinPath(dir, "plgen.dat"), nivor::JoinPath(met, "field.sno"),
        nivor::JoinPath(dir, "field.ana"),
        StrFormat("%d  %d  %d  %d  %d  %d", o.beginDay, o.beginMonth, o.beginYear, ed, em, ey)};
    // Eight rows of twelve monthly values: the first two hold 0, the seventh rainPercent, the
    // others 100.
    for (int r = 0; r < 8; ++r) {
        std::string row;
        for (int m = 0; m < 12; ++m)
            row += r < 2 ? "0  " : (r == 6 ? StrFormat("%g  ", o.rainPercent) : "100  ");
        l.push_back(row);
    }
    l.push_back(std::string(65, '='));
    l.push_back("= file location for simulation controls used in NIVOR2");
    l.push_back(std::string(65, '='));
    return nivor::JoinLines(l, nivor::LineEnd::CRLF);
}

std::string WriteScenarioInputs(const std::string& dir, const FixtureOptions& o)
{
    nivor::MakeDirectory(nivor::JoinPath(dir, "met"));
    const std::string ip = IpnamesText(dir, o);
    nivor::WriteFileAtomic(nivor::JoinPath(dir, "ipnames.dat"), ip);
    nivor::WriteFileAtomic(nivor::JoinPath(dir, "NIVOR.DAT"),
                           "= site\n1.0  300.0  0.0  0.69  0.0\n= soil\n0  2.65  1.4  0.47  0.4  0.4  0.2\n");
    nivor::WriteFileAtomic(nivor::JoinPath(dir, "QVINIT.DAT"), "= state\n0  0\n-333.0  15.0\n");

    const int first = JulianDayNumber(o.beginDay, o.beginMonth, o.beginYear);
    // The period in ipnames.dat follows days alone, so a smaller weatherDays leaves its last days
    // without weather.
    const int n = o.weatherDays < 0 ? o.days : o.weatherDays;
    int ld, lm, ly;
    JulianDayToDate(first + n - 1, &ld, &lm, &ly);
    std::vector<std::string> met = {std::string(79, '='), "= test weather",
                                    StrFormat("    %d %d %d    %d %d %d   %d", o.beginYear,
                                              o.beginMonth, o.beginDay, ly, lm, ld, o.hourly ? 1 : 0),
                                    "= Day Year  Tmin   Tmax    U       Rad   E-pan  RH  PAR  Rain"};
    for (int k = 0; k < n; ++k) {
        const int jd = first + k;
        int d, m, y;
        JulianDayToDate(jd, &d, &m, &y);
        // Counted from 1 January of the day's own year, so it starts again at 1 when the run
        // crosses a year end.
        const int doy = jd - JulianDayNumber(1, 1, y) + 1;
        const double t = 12 + 8 * std::sin(k / 9.0);
        // Rain falls on days 3, 8, 13 and so on, counted from 1.
        double rain = (k % 5 == 2 ? 8.0 : 0.0) * o.rainScale;
        // Done after the scaling, so the 120 stands whatever rainScale is. An option of 0 never
        // matches, as k + 1 starts at 1.
        if (k + 1 == o.heavyRainDay)
            rain = 120;
        if (!o.hourly) {
            met.push_back(StrFormat("   %d   %d   %g   %g   180   %g   0.4   65   0    %g", doy, y,
                                    std::round(t * 10) / 10, std::round(t * 10) / 10 + 11,
                                    15.0 + k % 7, rain));
        } else {
            // Hours 7 to 17 are the warm, sunlit ones. The rain is spread evenly so that the hours
            // add up to the daily amount: 120 becomes 5 an hour.
            for (int h = 0; h < 24; ++h)
                met.push_back(StrFormat("   %d   %d   %d   %g   2   %g   0   65   0   %g", doy, y, h,
                                        t + (h > 6 && h < 18 ? 6 : -4), h > 6 && h < 18 ? 400.0 : 0.0,
                                        rain / 24));
        }
    }
    // The name has to follow the same choice as the third line of IpnamesText.
    nivor::WriteFileAtomic(nivor::JoinPath(dir, o.hourly ? "met/field.hmt" : "met/field.met"),
                           nivor::JoinLines(met, nivor::LineEnd::CRLF));
    nivor::WriteFileAtomic(nivor::JoinPath(dir, "met/field.brk"),
                           nivor::JoinLines({std::string(79, '='), "= breakpoints", "1",
                                             StrFormat("%8d %8d %8d %8d %10.3f", o.beginYear, 4, 2, 0, 0.4),
                                             "   0.000      600   0.400      720"},
                                            nivor::LineEnd::CRLF));
    nivor::WriteFileAtomic(nivor::JoinPath(dir, "met/field.sno"), "snowpack parameters\r\n");
    return ip;
}

void WriteControlFile(const std::string& dir, const CMastero& o)
{
    nivor::WriteFileAtomic(nivor::JoinPath(dir, "CNTRL.DAT"), nivor::standin::FormatControlFile(o));
}

namespace {

// A word is a number only if strtod consumes it to its end, so "12x" fails. A blank line passes
// with a count of 0; on failure count is left untouched.
bool AllNumbers(const std::string& line, int* count)
{
    std::istringstream in(line);
    std::string w;
    int n = 0;
    while (in >> w) {
        char* end = nullptr;
        std::strtod(w.c_str(), &end);
        if (*end != '\0')
            return false;
        ++n;
    }
    *count = n;
    return true;
}

// The asterisk counts in the first or the second column, not further right.
bool IsComment(const std::string& l)
{
    return (!l.empty() && l[0] == '*') || (l.size() > 1 && l[1] == '*');
}

} // namespace

std::string CheckPlotFile(const std::string& text, int* rowsOut)
{
    if (text.empty() || text.back() != '\n')
        return "the file does not end with a line break";
    const std::vector<std::string> lines = nivor::SplitLines(text);
    size_t i = 0;
    if (lines.empty())
        return "empty";
    const bool is3D = lines[0].find("NIVOR2-3D") != std::string::npos;
    if (!is3D && lines[0].find("NIVOR2-2D") == std::string::npos)
        return "no identification line";
    ++i;
    while (i < lines.size() && IsComment(lines[i]))
        ++i;
    if (i >= lines.size())
        return "no counts line";
    std::istringstream counts(lines[i++]);
    int a = 0, b = 0;
    if (!(counts >> a) || a < 1)
        return "bad counts line";
    // In a 2D file a is the number of columns and b that of sub-plots; b is 0 when missing, which
    // is refused below. In a 3D file a counts the sub-plots and b is not used.
    counts >> b;
    int columns = 0, dataStart = 0;
    if (is3D) {
        // Each 3D row holds x, y and one value per sub-plot: 3 sub-plots make 5 columns.
        columns = a + 2;
        while (i < lines.size() && IsComment(lines[i]))
            ++i;
        i += 2 + a;  // labels of x, y and each sub-plot
        ++i;         // the data-start line
        dataStart = static_cast<int>(i);
    } else {
        columns = a;
        if (columns > 21 || b < 1)
            return "bad column or sub-plot count";
        i += 3;
        // Sub-plot numbers are read as a stream of integers.
        for (int s = 0; s < b; ++s) {
            std::vector<int> nums;
            // Takes in whole lines until n numbers are held, so a sub-plot may be spread over
            // several lines. Each call continues from the numbers already read; i ends up after
            // the last line used.
            auto need = [&](size_t n) {
                while (nums.size() < n && i < lines.size()) {
                    std::istringstream in(lines[i++]);
                    int v;
                    while (in >> v)
                        nums.push_back(v);
                }
                return nums.size() >= n;
            };
            if (!need(1))
                return "sub-plot type missing";
            const int type = nums[0];
            // The numbers are the type, one column index, a count per list, then the lists'
            // indices. For "2 0 1 2 3 4 5" there are two lists of 1 and 2 entries, so 2 + 2 + 3 =
            // 7 numbers are needed, and the range check below skips the counts at positions 2 and
            // 3.
            const int lists = type == 1 || type >= 9 ? 1 : (type <= 4 ? 2 : 3);
            if (!need(2 + lists))
                return "sub-plot counts missing";
            int total = 0;
            for (int k = 0; k < lists; ++k)
                total += nums[2 + k];
            if (!need(2 + lists + total))
                return "sub-plot column indices missing";
            for (size_t k = 1; k < nums.size(); ++k)
                if ((k == 1 || k >= size_t(2 + lists)) && (nums[k] < 0 || nums[k] >= columns))
                    return "column index outside the columns";
            i += lists == 1 ? 3 : (lists == 2 ? 4 : 5);
        }
        while (i < lines.size() && IsComment(lines[i]))
            ++i;
        for (int c = 0; c < columns; ++c, ++i)
            if (i >= lines.size() || nivor::Trim(lines[i]).empty())
                return "column label missing";
        ++i;  // data-start line
        int n = 0;
        // This start value is the first line of an engine output; the lines before it come from
        // the header file.
        if (i >= lines.size() || !AllNumbers(lines[i], &n) || n < 1)
            return "start value missing";
        dataStart = static_cast<int>(++i);
    }
    int rows = 0;
    for (size_t k = dataStart; k < lines.size(); ++k, ++rows) {
        int n = 0;
        if (!AllNumbers(lines[k], &n))
            return StrFormat("line %zu: a value is not a number", k + 1);
        // A blank line holds 0 values and fails here, while values beyond the columns are
        // accepted.
        if (n < columns)
            return StrFormat("line %zu: %d values, %d columns", k + 1, n, columns);
    }
    if (rowsOut)
        *rowsOut = rows;
    return rows > 0 ? "" : "no data rows";
}

nivor::RunResult RunStandinEngine(const std::string& dir)
{
    nivor::ProcessSpec spec;
    spec.program = std::string(NIVOR_BIN_DIR) + "/DIRIRirudazu";
    spec.workDir = dir;
    spec.out = nivor::StreamTarget::Pipe;
    // Errors join the same pipe, so tests find refusal messages in the result's output.
    spec.err = nivor::StreamTarget::Stdout;
    return nivor::RunAndWait(spec, 60000);
}
