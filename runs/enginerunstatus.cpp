/*
 * Turns two text files of a scenario folder into what is shown while the engine runs:
 * "ipnames.dat" yields the number of days to simulate, "ZUVIZAV.OUT" the engine's day, date and
 * flags, and both are joined into status text, a position and a colour. Nothing is kept between
 * calls, so each progress reading opens the file afresh. Trouble with "ipnames.dat" is reported
 * with a reason, while an absent or incomplete progress file just yields fewer fields.
 */
#include "runs/enginerunstatus.h"

#include "shared/checkednumbers.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <sstream>
#include <vector>

namespace nivor {

// Returns -1 on failure, with the reason in `error` unless that is null.
int CountSimulationDays(const std::string& scenarioDir, std::string* error)
{
    auto fail = [&](const std::string& what) {
        if (error)
            *error = what;
        return -1;
    };
    const std::string path = FindPathNoCase(JoinPath(scenarioDir, "ipnames.dat"));
    std::vector<std::string> lines;
    if (path.empty())
        return fail(JoinPath(scenarioDir, "ipnames.dat") + ": not found");
    const FileResult r = ReadTextLines(path, lines);
    if (!r.ok)
        return fail(r.error);
    int v[6];
    int n = 0;
    // Starts at the ninth line; the six integers may be spread over several lines, and whatever
    // follows the sixth is not looked at.
    for (size_t i = 8; i < lines.size() && n < 6; ++i) {
        std::istringstream in(lines[i]);
        std::string w;
        while (n < 6 && in >> w) {
            int x = 0;
            if (ParseIntInRange(w, x, -99999, 99999) != NumberStatus::Ok)
                return fail(StrFormat("%s:%zu: \"%s\" is not an integer", path.c_str(), i + 1,
                                      w.c_str()));
            v[n++] = x;
        }
    }
    if (n < 6)
        return fail(path + ":9: the begin and end date (six integers) are missing");
    if (v[2] < 0 || v[5] < 0)
        return fail("Invalid year in Julain Date.");
    const int first = JulianDayNumber(v[0], v[1], v[2]), last = JulianDayNumber(v[3], v[4], v[5]);
    if (first < 0 || last < 0)
        return fail(StrFormat("%s:9: the begin or end date is no date of the years %d to %d", path.c_str(),
                              kMinDateYear, kMaxDateYear));
    // Both end dates count: the same date twice gives 1, dates ten days apart give 11.
    return last - first + 1;
}

RunProgress ReadRunProgress(const std::string& scenarioDir)
{
    RunProgress p;
    std::string bytes;
    const std::string path = FindPathNoCase(JoinPath(scenarioDir, "ZUVIZAV.OUT"));
    if (path.empty() || !ReadFileBytes(path, bytes).ok)
        return p;
    std::istringstream in(bytes);
    int* slots[5] = {&p.day, &p.date[0], &p.date[1], &p.date[2], &p.flags};
    // The order of the slots is the order of the words in the file; when the words run out, the
    // values already read are kept.
    for (int* s : slots) {
        std::string w;
        if (!(in >> w))
            break;
        // The engine's own counter: a word that is no int reads as 0.
        if (ParseLeadingInt(w, *s) != NumberStatus::Ok)
            *s = 0;
    }
    return p;
}

RunStatusText BuildRunStatus(const RunProgress& p, int totalDays)
{
    RunStatusText t;
    t.dayText = StrFormat("Day: %d of %d\nDate: %d/%d/%d", p.day, totalDays, p.date[0], p.date[1],
                          p.date[2]);
    t.position = p.day;
    if (p.flags == 0) {
        t.status = "Normal Operation";
        t.setColour = true;
        t.colour = kStatusNormalColour;
    } else if (p.day >= 1) {
        static const char* const lines[5] = {
            "Non-Convergence of Richard's Equ.; check MBLWAT.OUT\n",
            "Water Mass Balance off; check MBLWAT.OUT (>1.0E-02)\n",
            "N Mass Balance off; check MBLNIT.OUT (>1.0E-02)\n",
            "C Mass Balance off; check MBLCARBON.OUT (>1.0E-02)\n",
            "Pesticide Mass Balance off; check MBLP*.OUT (>1.0E-02)\n"};
        t.status = " Check MASSBAL.OUT\n";
        // Bit b of the flags picks lines[b]: flags 5 (bits 0 and 2) adds the Richard's and the N
        // lines.
        for (int b = 0; b < 5; ++b)
            if (p.flags & (1 << b))
                t.status += lines[b];
        t.setColour = true;
        t.colour = kStatusWarningColour;
    } else {
        // Flags set before day 1 are not reported as a warning, and no colour is chosen here.
        t.status = t.dayText;
    }
    return t;
}

} // namespace nivor
