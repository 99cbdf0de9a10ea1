/*
 * Turns the lines of COMP2EXP.OUT into sections of observed values, and those into observation
 * lists and instruction text. AnalyseComparisonFile walks a fixed table of layouts in order, reads
 * the rows below lines that hold a section's title, and accepts the first match whose marker a
 * forward search can still reach. A cursor carries that search from section to section, so the
 * table's order matters. The resulting FoundSection list feeds both CollectObservations and
 * InstructionText, which keeps their observations in step. ReadObservedValues reads a single
 * titled section by the same row reader, without the marker search.
 */
#include "estimation/comparisonfile.h"

#include "shared/checkednumbers.h"
#include "shared/comp2expfile.h"

#include <algorithm>

namespace {

// Push order is the order AnalyseComparisonFile walks, and its cursor moves only forward, so
// moving a section within this table changes which sections can be reached. The layouts keep bare
// const char pointers, so their texts must be literals or live as long as the program.
std::vector<SectionLayout> BuildSections()
{
    std::vector<SectionLayout> s;
    auto values = [&s](const char* title, int header, const char* marker, int column, const char* group,
                       const char* prefix) {
        s.push_back({title, header, marker, false, false, " ", {{column, group, prefix}}});
    };
    // Five observed columns, 5 to 13 in steps of two, with the simulated values between them at 6
    // to 14. CollectObservations reads them by position as water, nitrogen and three pesticides,
    // so their order must stay.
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
        // Four texts per section become five, the prefix being the group plus an underscore:
        // "soilwat" gives "soilwat_". The loop that uses them therefore steps by five.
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
    // On an empty file size() - 1 wraps to the largest value, so the minimum is whatever
    // SummaryLine() gives; callers also bound their searches by lines.size().
    return static_cast<int>(std::min(lines.SummaryLine(), lines.size() - 1));
}

// A line that holds nothing but blanks ends the tile, runoff and phenology rows.
bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// With Rmse a blank line does not end the rows, ReadRows merely skips it; the other two kinds stop
// at the first blank line.
enum class RowsEnd { Rmse, EmptyOrRmse, EmptyOrEquals };

bool IsSectionEnd(std::string_view line, RowsEnd end)
{
    switch (end) {
    case RowsEnd::Rmse:
        return line.size() >= 4 && line.find("RMSE") != std::string_view::npos;
    case RowsEnd::EmptyOrRmse:
        return IsBlank(line) || line.find("RMSE") != std::string_view::npos;
    case RowsEnd::EmptyOrEquals:
        return IsBlank(line) || line.find('=') != std::string_view::npos;
    }
    return true;
}

std::string LineLabel(int line)
{
    // Takes a 0-based line and prints it 1-based: 11 gives "COMP2EXP.OUT:12: ". NoteLine relies on
    // this exact start when the notes are sorted.
    return std::string(kComp2ExpFile) + ":" + std::to_string(line + 1) + ": ";
}

// The line number of a "COMP2EXP.OUT:line: what" note.
int NoteLine(const std::string& note)
{
    int line = 0;
    ParseLeadingInt(std::string_view(note).substr(std::string_view(kComp2ExpFile).size() + 1), line);
    return line;
}

// The most tokens a row is read by (the tile rows' last simulated column).
constexpr std::size_t kMaxRowTokens = 16;

// How one section's rows are read: where they start, what ends them, which columns they give.
struct RowRule {
    std::string title; // named in the notes and refusals
    int headerLines;
    RowsEnd end;
    std::vector<int> columns;
};

// The rows below one line that holds a section's title.
struct MatchRows {
    // values[c][r] belongs to rowLines[r]. After a refusal this may not hold: columns before the
    // bad one already have that row's value, so a refused match's values must be discarded.
    // rowLines then tells whether good rows came first.
    std::vector<int> rowLines;
    std::vector<std::vector<double>> values; // per column, per row
    std::vector<std::string> leftOut;        // rows both files leave out, and why
    std::string error;                       // a value that is not a number
    bool refused = false;
};

// Reads the rows below the title line `title`, up to the section's end, the summary or the
// end of the file. Rows begin with a blank, so that the instructions' "w" steps land before
// the tokens counted here, and hold at least the tokens of the last simulated column. A line
// without a single number (a header, the summary's names) is no row; when such a line comes
// before any row, the title's text stood in a line that heads no rows, and reading stops.
MatchRows ReadRows(const ComparisonLines& lines, int title, const RowRule& rule)
{
    MatchRows m;
    std::size_t minTokens = 0;
    for (int c : rule.columns)
        minTokens = std::max<std::size_t>(minTokens, static_cast<std::size_t>(c) + 1);
    // Columns are 1-based and the simulated value follows the observed one, so tile rows with
    // column 13 need 14 tokens; the cap keeps the demand within what the token array can hold.
    minTokens = std::min(minTokens, kMaxRowTokens);
    m.values.assign(rule.columns.size(), {});
    // Rows end at the summary, except for a title that stands in the summary's first line: its
    // rows follow that line, up to the summary's next title line.
    const std::size_t summary = lines.SummaryLine();
    const std::size_t from = static_cast<std::size_t>(std::max(title, 0));
    const int stop = static_cast<int>(from < summary ? summary : lines.Find(kComp2ExpSummaryTitle, from + 1));
    std::string_view tokens[kMaxRowTokens];
    for (int i = std::max(title + rule.headerLines, 0); i < stop; ++i) {
        const std::string_view line = lines[static_cast<std::size_t>(i)];
        if (IsSectionEnd(line, rule.end))
            break;
        if (IsBlank(line))
            continue;
        const std::size_t n = nivor::SplitFields(line, tokens, kMaxRowTokens);
        const bool numbers = std::any_of(tokens, tokens + n, [](std::string_view w) {
            double v = 0;
            return ParseDouble(w, v) == NumberStatus::Ok;
        });
        if (!numbers) {
            // Giving up here leaves the match without rows, so the caller moves on to the next
            // line holding the title. Once a row or a told line has been seen, a line without
            // numbers is just passed over.
            if (m.rowLines.empty() && m.leftOut.empty())
                break;
            continue;
        }
        if (line[0] != ' ' && line[0] != '\t') {
            m.leftOut.push_back(LineLabel(i) + "a row of \"" + rule.title + "\" that does not begin with a blank");
            continue;
        }
        if (n < minTokens) {
            m.leftOut.push_back(LineLabel(i) + "a row of \"" + rule.title + "\" with " + std::to_string(n) +
                                " fields, fewer than the " + std::to_string(minTokens) + " its columns need");
            continue;
        }
        for (std::size_t c = 0; c < rule.columns.size(); ++c) {
            // Column 5 is tokens[4]. The length check above makes the index valid as long as the
            // column is below kMaxRowTokens, since then column + 1 tokens are present.
            const std::string_view word = tokens[rule.columns[c] - 1];
            double v = 0;
            const NumberStatus status = ParseDouble(word, v);
            if (status != NumberStatus::Ok) {
                m.error = LineLabel(i) + DescribeNumberProblem(status, word) + " in a row of \"" + rule.title + "\"";
                m.refused = true;
                return m;
            }
            m.values[c].push_back(v);
        }
        m.rowLines.push_back(i);
    }
    return m;
}

// Whether a match's rows are the section's: the instruction file, reading forward from
// `cursor`, finds the marker above them. Otherwise says why not in *why.
bool Reachable(const ComparisonLines& lines, const SectionLayout& layout, int title, const MatchRows& m, int cursor,
               const FoundSection* previous, std::string* why)
{
    // Needs at least one row, as front() is undefined on an empty list. A marker counts only when
    // it stands at or after the cursor and above the first row.
    const std::size_t first = static_cast<std::size_t>(m.rowLines.front());
    if (lines.Find(layout.marker, static_cast<std::size_t>(cursor), first) < first)
        return true;
    // The cursor leaves 0 only after a section was taken, so rows above it mean this section lies
    // before the end of the one last accepted.
    if (previous && m.rowLines.front() < cursor)
        *why = LineLabel(title) + "\"" + layout.title + "\" stands above \"" + previous->layout->marker +
               "\", out of the order in which the suite reads the sections";
    else
        *why = LineLabel(title) + "\"" + layout.title + "\": no line above its rows holds \"" +
               layout.marker + "\", which the suite looks for";
    return false;
}

RowsEnd EndOf(const SectionLayout& layout)
{
    // Tested first because the phenology layout keeps kind Values, which would otherwise give it
    // the RMSE rule.
    if (layout.endsAtEquals)
        return RowsEnd::EmptyOrEquals;
    return layout.kind == SectionLayout::Values ? RowsEnd::Rmse : RowsEnd::EmptyOrRmse;
}

} // namespace

const std::vector<SectionLayout>& ComparisonSections()
{
    // FoundSection::layout points into this vector; being static and const, it keeps those
    // pointers valid.
    static const std::vector<SectionLayout> sections = BuildSections();
    return sections;
}

// On false, found may still hold the sections accepted before the refusal; LoadComparisonFile
// clears them, and a direct caller must not take them for a full reading.
bool AnalyseComparisonFile(const ComparisonLines& lines, std::vector<FoundSection>& found, std::string* error,
                           std::vector<std::string>* leftOut)
{
    found.clear();
    if (leftOut)
        leftOut->clear();
    // One past the last line searched, so a title standing in the summary's first line is still
    // found.
    const std::size_t titleEnd = static_cast<std::size_t>(SummaryLine(lines)) + 1;
    int cursor = 0; // where the suite's forward search for the next marker starts
    for (const SectionLayout& layout : ComparisonSections()) {
        RowRule rule{layout.title, layout.headerLines, EndOf(layout), {}};
        for (const SectionColumn& c : layout.columns)
            rule.columns.push_back(c.column);
        // Added last so that its values end up in section.values.back(), from where they are split
        // off below.
        if (layout.emergenceColumn > 0)
            rule.columns.push_back(layout.emergenceColumn);
        // The title's text may stand in an earlier line (a scenario's name holding "LAI"):
        // the section is the first match whose rows the instruction file can reach.
        std::string firstError, whyNot;
        std::vector<std::string> rowsLeftOut;
        bool taken = false;
        for (std::size_t at = lines.Find(layout.title, 0, titleEnd); at < std::min(titleEnd, lines.size());
             at = lines.Find(layout.title, at + 1, titleEnd)) {
            MatchRows m = ReadRows(lines, static_cast<int>(at), rule);
            // A bad value before any good row may only mean that the title's text stood in an
            // unrelated line, so the error is kept and the next match tried.
            if (m.refused && m.rowLines.empty()) {
                if (firstError.empty())
                    firstError = m.error;
                continue;
            }
            // Good rows came first, so this is taken as the section itself and its bad value
            // refuses the whole file.
            if (m.refused) {
                if (error)
                    *error = m.error;
                return false;
            }
            if (m.rowLines.empty()) {
                if (rowsLeftOut.empty())
                    rowsLeftOut = std::move(m.leftOut);
                continue;
            }
            std::string why;
            if (!Reachable(lines, layout, static_cast<int>(at), m, cursor, found.empty() ? nullptr : &found.back(), &why)) {
                if (whyNot.empty())
                    whyNot = why;
                continue;
            }
            FoundSection section;
            section.layout = &layout;
            section.rowLines = std::move(m.rowLines);
            section.values = std::move(m.values);
            if (layout.emergenceColumn > 0) {
                section.emergence = section.values.back();
                section.values.pop_back();
            }
            // Repeats the search Reachable just passed, so it yields a line above the first row;
            // InstructionText counts the first line advance from it.
            section.markerLine = static_cast<int>(
                lines.Find(layout.marker, static_cast<std::size_t>(cursor), static_cast<std::size_t>(section.rowLines.front())));
            cursor = section.rowLines.back() + 1;
            found.push_back(std::move(section));
            rowsLeftOut = std::move(m.leftOut);
            taken = true;
            break;
        }
        // An unreachable match with readable rows outranks a refusal: the section is told as left
        // out and reading goes on. The kept error refuses the file only when no match had usable
        // rows.
        if (!taken && !whyNot.empty())
            rowsLeftOut = {whyNot};
        else if (!taken && !firstError.empty()) {
            if (error)
                *error = firstError;
            return false;
        }
        if (leftOut)
            leftOut->insert(leftOut->end(), rowsLeftOut.begin(), rowsLeftOut.end());
    }
    // Told in the order of the file, not of the table.
    if (leftOut)
        std::stable_sort(leftOut->begin(), leftOut->end(), [](const std::string& a, const std::string& b) {
            return NoteLine(a) < NoteLine(b);
        });
    return true;
}

ComparisonLoad LoadComparisonFile(const std::string& folder, std::vector<FoundSection>& found, std::string& error,
                                  std::vector<std::string>* leftOut)
{
    found.clear();
    if (leftOut)
        leftOut->clear();
    const auto lines = ReadComparisonLines(folder);
    if (!lines)
        return ComparisonLoad::Missing;
    if (!AnalyseComparisonFile(*lines, found, &error, leftOut)) {
        found.clear();
        if (leftOut)
            leftOut->clear();
        return ComparisonLoad::Refused;
    }
    return ComparisonLoad::Read;
}

bool ReadObservedValues(std::vector<double>& values, const std::string& title, int column,
                        const ComparisonLines& lines, std::string* error)
{
    const std::size_t titleEnd = static_cast<std::size_t>(SummaryLine(lines)) + 1;
    std::size_t at = lines.Find(title, 0, titleEnd);
    // A column needs the token after it too, so 15 is the highest allowed; 0 and below name no
    // token.
    if (at >= std::min(titleEnd, lines.size()) || column < 1 || column >= static_cast<int>(kMaxRowTokens))
        return false;
    // The two "S-N" titles of the table have rows two lines below the title instead of four; the
    // rows end by the RMSE rule whatever the title.
    const RowRule rule{title, title.find("S-N") != std::string::npos ? 2 : 4, RowsEnd::Rmse, {column}};
    std::string firstError;
    for (; at < std::min(titleEnd, lines.size()); at = lines.Find(title, at + 1, titleEnd)) {
        const MatchRows m = ReadRows(lines, static_cast<int>(at), rule);
        if (m.refused && m.rowLines.empty()) {
            if (firstError.empty())
                firstError = m.error;
            continue;
        }
        // The first match with rows decides, without looking at the marker, so a section that
        // AnalyseComparisonFile leaves out as unreachable can still be read here. A bad value
        // after good rows sets *error, appends nothing and still returns true.
        if (m.refused || !m.rowLines.empty()) {
            if (m.refused && error)
                *error = m.error;
            if (!m.refused)
                values.insert(values.end(), m.values[0].begin(), m.values[0].end());
            return true;
        }
    }
    if (!firstError.empty() && error)
        *error = firstError;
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
        // Each column is its own group, so a tile section with 10 rows adds 5 groups and 50
        // observations; emergence is left out of both counts.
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
                // The position runs on across the columns of a row. Column 5 takes six "w" steps
                // to reach token 6, the simulated value; column 7 adds two more to reach token 8.
                for (; position < col.column + 1; ++position)
                    out += "w ";
                // Numbered from 1 by rows kept, so plantht_2 is the second row read, whatever its
                // line in the file.
                out += "!" + std::string(col.prefix) + std::to_string(r + 1) + "!";
            }
            if (layout.trailingBlank)
                out += ' ';
            out += '\n';
        }
    }
    return out;
}
