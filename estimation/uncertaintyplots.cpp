/*
 * Turns the comma-separated text of parameter sets and of their outputs into the columns a
 * histogram is made from, and writes a finished histogram as the text of a plot file. The header
 * row drives everything: the entry lists come from its names, and an entry's name leads back to
 * its column positions, which one shared reader then collects over the data rows. Soil water needs
 * the observation dates first, since its columns are told apart by date and layer only through
 * their order. The functions work on text passed in and keep no state; those that can fail return
 * false, and the column readers also give an error text.
 */
#include "estimation/uncertaintyplots.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/strformat.h"
#include "shared/words.h"

#include <cmath>
#include <sstream>

namespace nivor {
namespace {

// Blank fields are dropped, so a position counts filled fields only. Header and data rows both go
// through here, which is what lets a header position index a row.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    for (std::string& f : SplitWords(line, ",\r"))
        if (!Trim(f).empty())
            out.push_back(Trim(f));
    return out;
}

// Cuts at the first "_": "lai_12" gives "lai". Without a "_" find gives npos, and substr then
// returns the whole field.
std::string stemOf(const std::string& field)
{
    return field.substr(0, field.find('_'));
}

// The suffix after the first "_"; "" without one (and no suffix is "1").
bool hasSuffixOne(const std::string& field)
{
    const size_t at = field.find('_');
    return at != std::string::npos && field.compare(at + 1, std::string::npos, "1") == 0;
}

// Reads the values at header positions `positions` (0 = "Set-ID") of every
// data row: one column per position.
bool readColumns(const std::string& text, const std::string& label, const std::vector<size_t>& positions,
                 std::vector<std::vector<double>>& columns, std::string& error)
{
    columns.assign(positions.size(), {});
    const std::vector<std::string> lines = SplitLines(text);
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> row = fields(lines[i]);
        if (row.empty())
            continue;
        for (size_t c = 0; c < positions.size(); ++c) {
            const size_t p = positions[c];
            double v = 0;
            // A row may be longer than the positions need, but a short one fails the whole read.
            // The columns filled up to then stay as they are, so a caller must not use them after
            // false.
            if (p >= row.size()) {
                error = StrFormat("%s:%zu: the row has %zu values, the header more", label.c_str(), i + 1, row.size());
                return false;
            }
            if (ParseDouble(row[p], v) != NumberStatus::Ok || !std::isfinite(v)) {
                error = StrFormat("%s:%zu: \"%s\" is no number", label.c_str(), i + 1, row[p].c_str());
                return false;
            }
            columns[c].push_back(v);
        }
    }
    return true;
}

// The stream's default format keeps six significant digits, so 1234567 is written as 1.23457e+06.
std::string number(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

} // namespace

std::vector<std::string> UncHeaderFields(const std::string& text)
{
    const std::vector<std::string> lines = SplitLines(text);
    return lines.empty() ? std::vector<std::string>{} : fields(lines[0]);
}

// Lists each parameter once, in header order: a name without "_" stands for itself, and of a
// numbered series only the "_1" column counts. "Set-ID,a,b_1,b_2,b_10" gives "a" and "b"; "b_10"
// is passed over because the whole rest after the "_" must be "1".
std::vector<std::string> ParameterEntries(const std::string& paramsText)
{
    std::vector<std::string> entries;
    const std::vector<std::string> header = UncHeaderFields(paramsText);
    for (size_t i = 1; i < header.size(); ++i) {
        if (header[i].find('_') == std::string::npos)
            entries.push_back(header[i]);
        else if (hasSuffixOne(header[i]))
            entries.push_back(stemOf(header[i]));
    }
    return entries;
}

// Unlike the parameters, an output column without a suffix is not listed. Soil water is only
// flagged, because its entries need a date as well, which SoilWaterColumns looks for in the
// entry's name.
std::vector<std::string> OutputEntries(const std::string& outputText, bool& hasSoilWater)
{
    hasSoilWater = false;
    std::vector<std::string> entries;
    const std::vector<std::string> header = UncHeaderFields(outputText);
    for (size_t i = 1; i < header.size(); ++i) {
        if (!hasSuffixOne(header[i]))
            continue;
        if (stemOf(header[i]) == "soilwat")
            hasSoilWater = true;
        else
            entries.push_back(stemOf(header[i]));
    }
    return entries;
}

// False means only that the group has no table title. A known group whose title is not in the text
// returns true with no dates.
bool ObservationDates(const std::string& comp2expText, const std::string& group, std::vector<std::string>& dates)
{
    static const struct {
        const char* group;
        const char* title;
    } kTables[] = {
        {"profwat", "TOTAL AMOUNT OF  SWC"},
        {"plantht", "PLANT HEIGHT (CM)"},
        {"et", "ET (CM)"},
        {"grainbm", "PLANT HARVEST YIELD"},
        {"lai", "LAI  "},
        {"plantbm", "PLANT BIOMASS (KG/HA) "},
        {"plantbgb", "PLANT BG BIOMASS (KG/HA) "},
    };
    dates.clear();
    std::string title;
    if (group.find("soilwat") != std::string::npos)
        title = "TOTAL AMOUNT OF  SWC";
    for (const auto& t : kTables)
        if (group == t.group)
            title = t.title;
    if (title.empty())
        return false;
    const std::vector<std::string> lines = SplitLines(comp2expText);
    size_t i = 0;
    while (i < lines.size() && lines[i].find(title) == std::string::npos)
        ++i;
    // Rows are read from the fourth line after the title line up to the first blank one. If the
    // title was not found, i is already at the end and the loop does not run.
    for (i += 4; i < lines.size() && !Trim(lines[i]).empty(); ++i) {
        const std::vector<std::string> w = SplitWords(lines[i], " \t\r");
        // The first two words change places: a row starting "12 5 2001" gives "5-12-2001".
        if (w.size() >= 3)
            dates.push_back(w[1] + "-" + w[0] + "-" + w[2]);
    }
    return true;
}

// Takes the first unbroken run of columns with the entry's stem, so "lai" collects "lai_1",
// "lai_2" and so on in header order. A later column of the same stem, after a different one, is
// left out.
bool EntryColumns(const std::string& uncText, const std::string& label, const std::string& entry,
                  std::vector<std::vector<double>>& columns, std::string& error)
{
    const std::vector<std::string> header = UncHeaderFields(uncText);
    std::vector<size_t> positions;
    for (size_t i = 1; i < header.size(); ++i) {
        if (stemOf(header[i]) == entry)
            positions.push_back(i);
        else if (!positions.empty())
            break;
    }
    if (positions.empty()) {
        error = label + ":1: no column of \"" + entry + "\"";
        return false;
    }
    return readColumns(uncText, label, positions, columns, error);
}

bool SoilWaterColumns(const std::string& uncText, const std::string& label, const std::string& entry,
                      const std::vector<std::string>& dates, std::vector<std::vector<double>>& columns,
                      std::string& error)
{
    // The 1-based number of the date found in the entry's name, 0 for none. If several dates
    // match, the last one wins.
    const size_t d = [&] {
        size_t last = 0;
        for (size_t k = 0; k < dates.size(); ++k)
            if (!dates[k].empty() && entry.find(dates[k]) != std::string::npos)
                last = k + 1;
        return last;
    }();
    if (d == 0) {
        error = "\"" + entry + "\" names none of the soil-water dates of COMP2EXP.OUT";
        return false;
    }
    const std::vector<std::string> header = UncHeaderFields(uncText);
    size_t first = 0, count = 0;
    for (size_t i = 1; i < header.size(); ++i) {
        if (stemOf(header[i]) == "soilwat") {
            if (count == 0)
                first = i;
            ++count;
        } else if (count > 0) {
            break;
        }
    }
    const size_t D = dates.size();
    // D is not 0 here: with no dates, d would have been 0 and the function would have returned
    // already.
    if (count == 0 || count % D != 0) {
        error = StrFormat("%s:1: %zu soil-water columns are not %zu dates times the layers", label.c_str(), count, D);
        return false;
    }
    std::vector<size_t> positions;
    // Dates run fastest in the block, so every D-th column belongs to the same date and the result
    // holds one column per layer. With 3 dates and 6 columns, date 2 takes columns 2 and 5; date 3
    // takes 3 and 6, which is why d is reduced modulo D too.
    for (size_t t = 1; t <= count; ++t)
        if (t % D == d % D)
            positions.push_back(first + t - 1);
    return readColumns(uncText, label, positions, columns, error);
}

// The layered names are tested first, so they give Layer whether they come from the parameters or
// the outputs.
HistogramPlotKind PlotKindOf(bool fromOutputs, const std::string& entry)
{
    if (entry.find("soilwat") != std::string::npos || entry == "wc3bar" || entry == "wc15bar" || entry == "c1")
        return HistogramPlotKind::Layer;
    return fromOutputs ? HistogramPlotKind::Date : HistogramPlotKind::Single;
}

// Without a histogram, or with fewer than two edges, the text ends after the headings. Otherwise
// each row of counts is one series and must hold at least one count per bucket, that is, one fewer
// than the edges.
std::string HistogramPlotText(HistogramPlotKind kind, const std::string& entry, const std::vector<std::string>& labels,
                              const Histogram* histogram)
{
    std::string t;
    if (kind == HistogramPlotKind::Single) {
        for (const char* line :
             {"NIVOR2-2D", "*****************************", "* Plot Definitions     *", "*  - Number of Columns *",
              "*  - Number of Subplots *", "*****************************", "  2 1", "*****************************",
              "* Subplot Definitions     *", "*****************************", "   10", "   0  1", "   1"})
            t += std::string(line) + "\n";
        t += entry + "\nBucket Value\nFrequency     \n";
        t += "*****************************\n*   COLUMN LABELS     *\n*****************************\n";
    } else {
        for (const char* line : {"NIVOR2-3D", "*****************************", "* Subplot Definitions     *",
                                 "*****************************", "    1    2", "*****************************",
                                 "*   COLUMN LABELS     *", "*****************************"})
            t += std::string(line) + "\n";
        t += kind == HistogramPlotKind::Layer ? "Layer\n" : "Date\n";
    }
    t += "Bucket Value\nFrequency\n****************** DATA STARTS HERE *****************\n";
    if (kind == HistogramPlotKind::Single)
        t += "-1\n";
    if (!histogram || histogram->edges.size() < 2)
        return t;
    const std::vector<double>& e = histogram->edges;
    const size_t buckets = e.size() - 1;
    for (size_t s = 0; s < histogram->counts.size(); ++s) {
        std::string label;
        if (kind == HistogramPlotKind::Layer)
            label = StrFormat("layer_%zu", s + 1);
        else if (kind == HistogramPlotKind::Date && s < labels.size())
            label = labels[s];
        // Every bucket but the last is named by its lower edge, the last by both. Edges 0, 1, 2, 3
        // give ">=0", ">1" and "2-3".
        for (size_t b = 0; b < buckets; ++b) {
            const std::string count = std::to_string(histogram->counts[s][b]);
            if (b + 1 < buckets)
                t += "    " + label + (b == 0 ? "    >=" : "    >") + number(e[b]) + "    " + count + "\n";
            else
                t += "    " + label + "    " + number(e[b]) + "-" + number(e[b + 1]) + "    " + count + "\n";
        }
    }
    return t;
}

// Replaces each byte outside the listed set with "_", so different entries can get the same name:
// "a b" and "a/b" both become "a_b".
std::string PlotFileBaseName(const std::string& entry)
{
    std::string name;
    for (char c : entry) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.';
        name += safe ? c : '_';
    }
    // A name of dots alone is replaced as well, since "." and ".." mean folders.
    if (name.empty() || name.find_first_not_of('.') == std::string::npos)
        name = "histogram";
    return name;
}

} // namespace nivor
