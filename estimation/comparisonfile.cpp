#include "estimation/comparisonfile.h"

#include "shared/checkednumbers.h"
#include "shared/comp2expfile.h"

#include <algorithm>

namespace {

std::vector<SectionLayout> BuildSections()
{
    std::vector<SectionLayout> s;
    auto values = [&s](const char* title, int header, const char* marker, int column, const char* group,
                       const char* prefix) {
        s.push_back({title, header, marker, false, false, " ", {{column, group, prefix}}});
    };
    auto rows = [&s](const char* title, const char* marker, SectionLayout::Kind kind) {
        const bool tile = kind == SectionLayout::Tile;
        SectionLayout l{title, 4, marker, false, true, " ",
                        {{5, tile ? "tf_wat" : "ro_wat", tile ? "tf_water_" : "ro_water_"},
                         {7, tile ? "tf_nitro" : "ro_nitro", tile ? "tf_n_" : "ro_n_"},
                         {9, tile ? "tf_pest1" : "ro_pest1", tile ? "tf_p1_" : "ro_p1_"},
                         {11, tile ? "tf_pest2" : "ro_pest2", tile ? "tf_p2_" : "ro_p2_"},
                         {13, tile ? "tf_pest3" : "ro_pest3", tile ? "tf_p3_" : "ro_p3_"}}};
        l.kind = kind;
        s.push_back(l);
    };
    rows("TTILE FLOW (CM/DAY)", "TTILE FLOW (CM/DAY) AND TILE N-PPM", SectionLayout::Tile);
    values("WATER TABLE (CM) ", 4, "WATER TABLE (CM)", 5, "wat_tab", "wat_tab_");
    rows("RUNOFF (CM/DAY)", "RUNOFF (CM/DAY) AND RUNOFF N-PPM", SectionLayout::Runoff);
    values("PLANT HEIGHT", 4, "PLANT HEIGHT (CM)", 5, "plantht", "plantht_");
    values("ET (CM)", 4, "ET (CM)", 7, "et", "et_");
    values("LAI", 4, "LAI", 5, "lai", "lai_");
    values("PLANT HARVEST YIELD", 4, "PLANT HARVEST YIELD (KG/HA)", 5, "grainbm", "grainbm_");
    values("PLANT BIOMASS", 4, "PLANT BIOMASS (KG/HA)", 5, "plantbm", "plantbm_");
    values("PLANT BG BIOMASS ", 4, "PLANT BG BIOMASS (KG/HA)", 5, "plantbgb", "plantbgb_");
    values("S-NAboveG", 2, "PLANT N UPTAKE", 5, "plntNup", "plntNup_");
    values("S-NGrain", 2, "GRAIN N UPTAKE", 5, "grnNup", "grnNup_");
    SectionLayout phenology{"PHENOLOGY DATES", 4, "PHENOLOGY DATES (PLANTING DATE + DAY AFTER PLANTING)", true, true,
                            "  ", {{7, "anthesis", "anthesis_"}, {9, "maturity", "maturity_"}}};
    phenology.emergenceColumn = 5;
    s.push_back(phenology);

    // Soil sections: per layer ("COMPARED CONCENTRATION") the observed value stands in column 7,
    // over the profile ("TOTAL AMOUNT") in column 5.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        auto add = [&t](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
            t.insert(t.end(), {a, b, c, d});
        };
        add("COMPARED CONCENTRATION OF SWC", "COMPARED CONCENTRATION OF SWC", "soilwat", "7");
        add("TOTAL AMOUNT OF  SWC", "TOTAL AMOUNT OF  SWC", "profwat", "5");
        for (const char* pool : {"SRP", "FRP", "FHP", "IHP", "SHP"}) {
            const std::string p = pool, low = p == "SRP"   ? "srp"
                                           : p == "FRP" ? "frp"
                                           : p == "FHP" ? "fhp"
                                           : p == "IHP" ? "ihp"
                                                        : "shp";
            add("COMPARED CONCENTRATION OF " + p, "COMPARED CONCENTRATION OF " + p, "comp_" + low, "7");
            add("TOTAL AMOUNT OF  " + p, "TOTAL AMOUNT OF  " + p + "     IN THE PROFILE", "tot_" + low, "5");
        }
        add("COMPARED CONCENTRATION OF NO3N", "COMPARED CONCENTRATION OF NO3N", "compNO3", "7");
        add("TOTAL AMOUNT OF  NO3N", "TOTAL AMOUNT OF  NO3N", "tot_no3", "5");
        add("COMPARED CONCENTRATION OF NH4N", "COMPARED CONCENTRATION OF NH4N", "compNH4", "7");
        add("TOTAL AMOUNT OF  NH4N", "TOTAL AMOUNT OF  NH4N", "tot_nh4", "5");
        for (int k = 1; k <= 3; ++k) {
            const std::string n = std::to_string(k);
            for (const auto& [title, word] : {std::pair<std::string, std::string>{"AD", "abs"}, {"SLN", "sln"},
                                              {"TOT", "tot"}}) {
                add("COMPARED CONCENTRATION OF P" + n + title, "COMPARED CONCENTRATION OF P" + n + title,
                    "comp_p" + n + word, "7");
                add("TOTAL AMOUNT OF  P" + n + title, "TOTAL AMOUNT OF  P" + n + title, "tot_p" + n + word, "5");
            }
        }
        add("COMPARED CONCENTRATION OF SoilT", "COMPARED CONCENTRATION OF SoilT", "soilt", "7");
        add("COMPARED CONCENTRATION OF SOC", "COMPARED CONCENTRATION OF SOC", "soilsoc", "7");
        add("COMPARED CONCENTRATION OF SP ", "COMPARED CONCENTRATION OF SP", "soilpres", "7");
        // group and prefix texts live here for the life of the program
        std::vector<std::string> withPrefix;
        for (std::size_t i = 0; i < t.size(); i += 4)
            withPrefix.insert(withPrefix.end(), {t[i], t[i + 1], t[i + 2], t[i + 2] + "_", t[i + 3]});
        return withPrefix;
    }();
    for (std::size_t i = 0; i < texts.size(); i += 5)
        values(texts[i].c_str(), 4, texts[i + 1].c_str(), texts[i + 4] == "7" ? 7 : 5, texts[i + 2].c_str(),
               texts[i + 3].c_str());
    return s;
}

// The last line searched for a title: the summary's first line (some titles stand in it), or
// the file's last line.
int SummaryLine(const ComparisonLines& lines)
{
    return static_cast<int>(std::min(lines.SummaryLine(), lines.size() - 1));
}

// First line holding the title, the summary's first line included; -1 when none.
int FindTitle(const ComparisonLines& lines, const std::string& title, int summary)
{
    const std::size_t end = static_cast<std::size_t>(summary + 1);
    const std::size_t at = lines.Find(title, 0, end);
    return at < std::min(end, lines.size()) ? static_cast<int>(at) : -1;
}

bool IsSectionEnd(std::string_view line, bool equals)
{
    if (equals)
        return line.find('=') != std::string_view::npos;
    return line.size() >= 4 && line.find("RMSE") != std::string_view::npos;
}

bool ParseValue(std::string_view word, int line, double& value, std::string* error)
{
    const NumberStatus status = ParseDouble(word, value);
    if (status == NumberStatus::Ok)
        return true;
    if (error)
        *error = "COMP2EXP.OUT:" + std::to_string(line + 1) + ": " + DescribeNumberProblem(status, word);
    return false;
}

// The most tokens a row is read by (the tile rows' last simulated column).
constexpr std::size_t kMaxRowTokens = 16;

// Rows of a section whose first row line is `first`; false on a value that is not a number.
// Rows begin with white space, so that the instructions' "w" steps land before the tokens
// counted here, and hold at least the tokens of the last simulated column.
bool ReadRows(const ComparisonLines& lines, int first, bool equals, const std::vector<int>& columns,
              std::vector<int>& rowLines, std::vector<std::vector<double>>& values, std::string* error)
{
    std::size_t minTokens = 0;
    for (int c : columns)
        minTokens = std::max<std::size_t>(minTokens, static_cast<std::size_t>(c) + 1);
    minTokens = std::min(minTokens, kMaxRowTokens);
    values.assign(columns.size(), {});
    std::string_view tokens[kMaxRowTokens];
    for (int i = std::max(first, 0); i < static_cast<int>(lines.size()); ++i) {
        const std::string_view line = lines[static_cast<std::size_t>(i)];
        if (IsSectionEnd(line, equals))
            break;
        if (line.empty() || (line[0] != ' ' && line[0] != '\t') ||
            nivor::SplitFields(line, tokens, minTokens) < minTokens)
            continue;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            double v = 0;
            if (!ParseValue(tokens[columns[c] - 1], i, v, error))
                return false;
            values[c].push_back(v);
        }
        rowLines.push_back(i);
    }
    return true;
}

} // namespace

const std::vector<SectionLayout>& ComparisonSections()
{
    static const std::vector<SectionLayout> sections = BuildSections();
    return sections;
}

bool AnalyseComparisonFile(const ComparisonLines& lines, std::vector<FoundSection>& found, std::string* error)
{
    found.clear();
    const int summary = SummaryLine(lines);
    int cursor = 0; // where the suite's forward search for the next marker starts
    for (const SectionLayout& layout : ComparisonSections()) {
        const int title = FindTitle(lines, layout.title, summary);
        if (title < 0)
            continue;
        FoundSection section;
        section.layout = &layout;
        std::vector<int> columns;
        for (const SectionColumn& c : layout.columns)
            columns.push_back(c.column);
        if (layout.emergenceColumn > 0)
            columns.push_back(layout.emergenceColumn);
        if (!ReadRows(lines, title + layout.headerLines, layout.endsAtEquals, columns, section.rowLines,
                      section.values, error))
            return false;
        if (section.rowLines.empty())
            continue;
        if (layout.emergenceColumn > 0) {
            section.emergence = section.values.back();
            section.values.pop_back();
        }
        const std::size_t first = static_cast<std::size_t>(section.rowLines.front());
        const std::size_t marker = lines.Find(layout.marker, static_cast<std::size_t>(cursor), first);
        if (marker >= first)
            continue; // the suite would not find this block: neither file names it
        section.markerLine = static_cast<int>(marker);
        cursor = section.rowLines.back() + 1;
        found.push_back(std::move(section));
    }
    return true;
}

ComparisonLoad LoadComparisonFile(const std::string& folder, std::vector<FoundSection>& found, std::string& error)
{
    found.clear();
    const auto lines = ReadComparisonLines(folder);
    if (!lines)
        return ComparisonLoad::Missing;
    if (!AnalyseComparisonFile(*lines, found, &error)) {
        found.clear();
        return ComparisonLoad::Refused;
    }
    return ComparisonLoad::Read;
}

bool ReadObservedValues(std::vector<double>& values, const std::string& title, int column,
                        const ComparisonLines& lines, std::string* error)
{
    const int at = FindTitle(lines, title, SummaryLine(lines));
    if (at < 0)
        return false;
    const int header = title.find("S-N") != std::string::npos ? 2 : 4;
    std::vector<int> rowLines;
    std::vector<std::vector<double>> read;
    if (!ReadRows(lines, at + header, false, {column}, rowLines, read, error))
        return true;
    values.insert(values.end(), read[0].begin(), read[0].end());
    return true;
}

void CollectObservations(const std::vector<FoundSection>& found, PestObservationLists& lists)
{
    lists = PestObservationLists{};
    for (const FoundSection& s : found) {
        const SectionLayout& layout = *s.layout;
        if (layout.kind != SectionLayout::Values) {
            auto& rows = layout.kind == SectionLayout::Tile ? lists.tileRows : lists.runoffRows;
            for (std::size_t r = 0; r < s.rowLines.size(); ++r)
                rows.push_back({s.values[0][r], s.values[1][r], {s.values[2][r], s.values[3][r], s.values[4][r]}});
        } else {
            for (std::size_t c = 0; c < layout.columns.size(); ++c) {
                auto& list = lists.values[layout.columns[c].group];
                list.insert(list.end(), s.values[c].begin(), s.values[c].end());
            }
        }
        lists.emergence.insert(lists.emergence.end(), s.emergence.begin(), s.emergence.end());
        lists.nObservationGroups += static_cast<int32_t>(layout.columns.size());
        lists.nObservations += static_cast<int32_t>(layout.columns.size() * s.rowLines.size());
    }
}

std::string InstructionText(const std::vector<FoundSection>& found)
{
    std::string out = "pif @\n";
    for (const FoundSection& s : found) {
        const SectionLayout& layout = *s.layout;
        out += "@" + std::string(layout.marker) + "@\n";
        int previous = s.markerLine;
        for (std::size_t r = 0; r < s.rowLines.size(); ++r) {
            out += "l" + std::to_string(s.rowLines[r] - previous) + (r == 0 ? " " : layout.rowIndent);
            previous = s.rowLines[r];
            int position = 0;
            for (std::size_t c = 0; c < layout.columns.size(); ++c) {
                const SectionColumn& col = layout.columns[c];
                if (c > 0)
                    out += ' ';
                for (; position < col.column + 1; ++position)
                    out += "w ";
                out += "!" + std::string(col.prefix) + std::to_string(r + 1) + "!";
            }
            if (layout.trailingBlank)
                out += ' ';
            out += '\n';
        }
    }
    return out;
}
