// Stand-in for the mass-balance analysis program "ANALYSIS.exe": started in
// the project's Analysis folder, it reads "ANAFILES.TXT" (one analysis file
// name per line) and the files named there, and writes the water and
// nitrogen balances of each plant season (here: each calendar year) as
// "Seasonal_Massbl.out" and two viewable summaries, "Water_Balance.OUT" and
// "Nitrogen_Balance.OUT". A file that cannot be read is named in the output
// and skipped. See README.md.

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using nivor::StrFormat;

namespace {

// Sums of one season of one file.
struct Season {
    int days = 0;
    double storageStart = 0, storageEnd = 0;
    double rain = 0, irrigation = 0, evaporation = 0, transpiration = 0, seepage = 0, tile = 0, runoff = 0;
    double fertilizer = 0, manure = 0, rainN = 0, mineral = 0, uptake = 0, denitrified = 0, volatilized = 0,
           leached = 0, runoffN = 0;
};

std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Seasons by year; false with a reason.
bool ReadSeasons(const std::string& name, std::map<int, Season>& seasons, std::string& why)
{
    std::vector<std::string> lines;
    if (!nivor::ReadTextLines(name, lines).ok) {
        why = "cannot be read";
        return false;
    }
    std::size_t i = 0;
    while (i < lines.size() && lines[i].find('=') == std::string::npos)
        ++i;
    if (i >= lines.size()) {
        why = "has no \"====\" line";
        return false;
    }
    for (i += 2; i < lines.size(); ++i) {
        const std::vector<std::string> w = Words(lines[i]);
        if (w.empty())
            continue;
        std::vector<double> v;
        for (const std::string& word : w) {
            double x = 0;
            if (ParseDouble(word, x) != NumberStatus::Ok)
                break;
            v.push_back(x);
        }
        int year = 0;
        if (v.size() < 30 || !CheckedFloatToInt(v[0], year, 1, 9999)) {
            why = StrFormat("line %zu is no data line", i + 1);
            return false;
        }
        Season& s = seasons[year];
        if (s.days++ == 0)
            s.storageStart = v[1];
        s.storageEnd = v[1];
        s.rain += v[2], s.irrigation += v[3], s.evaporation += v[5], s.transpiration += v[6];
        s.seepage += v[9], s.tile += v[10], s.runoff += v[11];
        s.fertilizer += v[14], s.manure += v[15], s.rainN += v[17], s.uptake += v[20];
        s.denitrified += v[25], s.volatilized += v[26], s.mineral += v[27], s.runoffN += v[28], s.leached += v[29];
    }
    return true;
}

} // namespace

int main()
{
    std::vector<std::string> names;
    if (!nivor::ReadTextLines("ANAFILES.TXT", names).ok) {
        std::fprintf(stderr, "ANAFILES.TXT cannot be read\n");
        return 2;
    }
    std::string massbl = "Seasonal water and nitrogen mass balance (stand-in analysis program)\r\n\r\n";
    std::string water = StrFormat("%-24s %6s %5s %9s %9s %9s %9s %9s %9s %9s %9s\r\n", "File", "Season", "Days",
                                  "Rain", "Irrig", "Evap", "Transp", "Seepage", "Tile", "Runoff", "dStorage");
    std::string nitrogen = StrFormat("%-24s %6s %5s %9s %9s %9s %9s %9s %9s %9s %9s %9s\r\n", "File", "Season",
                                     "Days", "Fert", "Manure", "RainN", "Mineral", "Uptake", "Denitr", "Volat",
                                     "Leached", "RunoffN");
    for (const std::string& raw : names) {
        const std::string name = Words(raw).empty() ? std::string() : raw.substr(0, raw.find_last_not_of(" \t\r") + 1);
        if (name.empty())
            continue;
        std::map<int, Season> seasons;
        std::string why;
        if (!ReadSeasons(name, seasons, why)) {
            massbl += name + ": " + why + "; not summarised\r\n";
            continue;
        }
        massbl += name + "\r\n";
        for (const auto& [year, s] : seasons) {
            const double in = s.rain + s.irrigation;
            const double out = s.evaporation + s.transpiration + s.seepage + s.tile + s.runoff;
            massbl += StrFormat("  %d  water in %.3f cm, out %.3f cm, storage change %.3f cm; "
                                "nitrogen in %.3f kg/ha, out %.3f kg/ha\r\n",
                                year, in, out, s.storageEnd - s.storageStart,
                                s.fertilizer + s.manure + s.rainN + s.mineral,
                                s.uptake + s.denitrified + s.volatilized + s.leached + s.runoffN);
            water += StrFormat("%-24s %6d %5d %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f\r\n", name.c_str(),
                               year, s.days, s.rain, s.irrigation, s.evaporation, s.transpiration, s.seepage,
                               s.tile, s.runoff, s.storageEnd - s.storageStart);
            nitrogen += StrFormat("%-24s %6d %5d %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f\r\n",
                                  name.c_str(), year, s.days, s.fertilizer, s.manure, s.rainN, s.mineral, s.uptake,
                                  s.denitrified, s.volatilized, s.leached, s.runoffN);
        }
    }
    for (const auto& [file, text] : {std::pair<const char*, const std::string*>{"Seasonal_Massbl.out", &massbl},
                                     {"Water_Balance.OUT", &water},
                                     {"Nitrogen_Balance.OUT", &nitrogen}}) {
        const nivor::FileResult r = nivor::WriteFileAtomic(file, *text);
        if (!r.ok) {
            std::fprintf(stderr, "%s\n", r.error.c_str());
            return 1;
        }
    }
    return 0;
}
