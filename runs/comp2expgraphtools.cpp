/*
 * Finds the sections of the comparison file by title and turns their rows into plot-file text. The
 * title tables say which graph or category a section stands for; listing a category fills a map
 * from graph name to title, and the Read methods go back from the name to the section through such
 * a map. They all get the lines from Lines(), which rereads a changed file and drops the layer
 * rows cached from the old one. Scalar and tile-flow graphs are read anew at each request, while a
 * layer section is split by depth once.
 */
#include "runs/comp2expgraphtools.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>


namespace {

// The path of the folder's comparison file as the engine spells its name.
std::string EngineSpelling(const std::string& folder)
{
    // An empty folder means the current one.
    return nivor::JoinPath(folder.empty() ? "." : folder, kComp2ExpFile);
}

// Part of all five tile-flow graph names, which is how IsTileFlowGraph knows them.
constexpr const char* kTileFlowGraph = "Tile Flow";

bool Holds(std::string_view line, std::string_view text)
{
    return line.find(text) != std::string_view::npos;
}

// The most fields a row of the graphs is read by.
constexpr std::size_t kRowFields = 16;

// A line's first fields, as views into it.
struct RowFields {
    explicit RowFields(std::string_view line) : n(nivor::SplitFields(line, f, kRowFields)) {}
    // A field the row lacks reads as empty text. The highest index used is 13, the simulated value
    // of the third pesticide, so 16 fields are enough.
    std::string_view operator[](std::size_t i) const { return i < n ? f[i] : std::string_view(); }
    // Must stay declared before n: members are initialised in this order, and n's initialiser
    // fills f. The other way round, f's own initialisation would clear the fields again.
    std::string_view f[kRowFields];
    std::size_t n;
};

// Adds the row "    m-d-y    observed    simulated" from 0-based field positions.
void AddRow(std::string& text, const RowFields& f, std::size_t date, std::size_t observed)
{
    // The file has the day first, the plot row the month: "1 5 2001 155 8120.0 7900.5" with date 0
    // and observed 4 gives "5-1-2001    8120.0    7900.5". The values are copied as text, so their
    // digits stay as they were.
    text.append("    ").append(f[date + 1]).append("-").append(f[date]).append("-").append(f[date + 2]);
    text.append("    ").append(f[observed]).append("    ").append(f[observed + 1]).append("\n");
}

// For callers that have not split the line; LayerSection has, and uses the overload above and
// counts for itself.
void AddRow(ComparisonRows& out, std::string_view line, std::size_t date, std::size_t observed)
{
    AddRow(out.text, RowFields(line), date, observed);
    ++out.count;
}

// Text read as a number the way the engine's numbers were always taken: the
// leading number, 0 when there is none.
double LeadingNumber(std::string_view text)
{
    double v = 0;
    return ParseLeadingDouble(text, v) == NumberStatus::Ok ? v : 0.0;
}

int LeadingInt(std::string_view text)
{
    int v = 0;
    return ParseLeadingInt(text, v) == NumberStatus::Ok ? v : 0;
}

// The digits printf's "%d" gives.
void AppendInt(std::string& out, int v)
{
    // The longest 32-bit value, -2147483648, takes 11 characters. to_chars adds no terminator; its
    // end pointer bounds the append.
    char buf[16];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// The digits printf's "%f" gives: both round the exact value to six
// decimals, halves to even. Only printf spells what is not a finite number.
void AppendFixed6(std::string& out, double v)
{
    if (!std::isfinite(v)) {
        out += nivor::StrFormat("%f", v);
        return;
    }
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // makes 317 characters.
    char buf[400];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6).ptr);
}

} // namespace

// The order here is the order of the available list. The table is built at the first call and
// lives as long as the program, so references into it stay valid.
const TitleTable& ScalarTitles()
{
    static const TitleTable kTable{
        {"PLANT HARVEST YIELD", "Yield"},
        {"AG BIOMASS (KG/HA) ", "AG Biomass"},
        {"LAI  ", "LAI"},
        {"ET (CM)", "ET"},
        {"PLANT HEIGHT (CM)", "Height"},
        {"WATER TABLE (CM)", "Water Table"},
        {"RUNOFF (CM/DAY) AND RUNOFF N-PPM", "Runoff"},
        {"PHENOLOGY DATES (PLANTING DATE + DAY AFTER PLANTING)", "Phenology"},
        {"GRAIN N (KG N/HA) ", "Grain N"},
        {"ABOVE GROUND N (KG N/HA) ", "Above Ground N"},
        {kTileFlowTitle, kTileFlowGraph},
    };
    return kTable;
}

// Graph names cannot be derived from the titles: the NxO section is listed as "NXO Profile" here
// but as "NxO By Layer" among the layers. Go through the title map instead.
const TitleTable& ProfileTitles()
{
    static const TitleTable kTable{
        {"TOTAL AMOUNT OF  SWC", "SWC Profile"},     {"TOTAL AMOUNT OF  SRP", "SRP Profile"},
        {"TOTAL AMOUNT OF  FRP  ", "FRP Profile"},   {"TOTAL AMOUNT OF  NO3N  ", "NO3N Profile"},
        {"TOTAL AMOUNT OF  NH4N  ", "NH4N Profile"}, {"TOTAL AMOUNT OF  FHP ", "FHP Profile"},
        {"TOTAL AMOUNT OF  IHP ", "IHP Profile"},    {"TOTAL AMOUNT OF  SHP ", "SHP Profile"},
        {"TOTAL AMOUNT OF  P1AD ", "P1AD Profile"},  {"TOTAL AMOUNT OF  P1SLN ", "P1SLN Profile"},
        {"TOTAL AMOUNT OF  P1TOT ", "P1TOT Profile"}, {"TOTAL AMOUNT OF  P2AD ", "P2AD Profile"},
        {"TOTAL AMOUNT OF  P2SLN ", "P2SLN Profile"}, {"TOTAL AMOUNT OF  P2TOT ", "P2TOT Profile"},
        {"TOTAL AMOUNT OF  P3AD ", "P3AD Profile"},  {"TOTAL AMOUNT OF  P3SLN ", "P3SLN Profile"},
        {"TOTAL AMOUNT OF  P3TOT ", "P3TOT Profile"}, {"TOTAL AMOUNT OF  N2O ", "N2O Profile"},
        {"TOTAL AMOUNT OF  NxO  ", "NXO Profile"},   {"TOTAL AMOUNT OF  CH4 ", "CH4 Profile"},
    };
    return kTable;
}

// Category names must keep the form "SWC By Layer", three words: ListSectionLayers makes "SWC By
// Layer: 15 (CM)" of it, and ReadLayerSection takes the variable from field 0 and the depth from
// field 3 of that name.
const TitleTable& LayerTitles()
{
    static const TitleTable kTable{
        {"COMPARED CONCENTRATION OF SWC   ", "SWC By Layer"},    {"COMPARED CONCENTRATION OF SRP", "SRP By Layer"},
        {"COMPARED CONCENTRATION OF FRP ", "FRP By Layer"},      {"COMPARED CONCENTRATION OF NO3N ", "NO3N By Layer"},
        {"COMPARED CONCENTRATION OF NH4N ", "NH4N By Layer"},    {"COMPARED CONCENTRATION OF FHP ", "FHP By Layer"},
        {"COMPARED CONCENTRATION OF IHP ", "IHP By Layer"},      {"COMPARED CONCENTRATION OF SHP ", "SHP By Layer"},
        {"COMPARED CONCENTRATION OF P1AD", "P1AD By Layer"},     {"COMPARED CONCENTRATION OF P1SLN ", "P1SLN By Layer"},
        {"COMPARED CONCENTRATION OF P1TOT ", "P1TOT By Layer"},  {"COMPARED CONCENTRATION OF P2AD", "P2AD By Layer"},
        {"COMPARED CONCENTRATION OF P2SLN ", "P2SLN By Layer"},  {"COMPARED CONCENTRATION OF P2TOT ", "P2TOT By Layer"},
        {"COMPARED CONCENTRATION OF P3AD", "P3AD By Layer"},     {"COMPARED CONCENTRATION OF P3SLN ", "P3SLN By Layer"},
        {"COMPARED CONCENTRATION OF P3TOT ", "P3TOT By Layer"},  {"COMPARED CONCENTRATION OF ST ", "ST By Layer"},
        {"COMPARED CONCENTRATION OF SOC ", "SOC By Layer"},      {"COMPARED CONCENTRATION OF SP ", "SP By Layer"},
        {"COMPARED CONCENTRATION OF N2O  ", "N2O By Layer"},     {"COMPARED CONCENTRATION OF NxO ", "NxO By Layer"},
        {"COMPARED CONCENTRATION OF CH4 ", "CH4 By Layer"},
    };
    return kTable;
}

// The views point into `text` and are good only while this object lives and its text is unchanged.
std::vector<std::string_view> ComparisonRows::Rows() const
{
    // Split at the line ends alone: a carriage return a field holds stays in its row.
    std::vector<std::string_view> out;
    out.reserve(count);
    std::string_view rest = text;
    for (std::size_t nl = rest.find('\n'); nl != std::string_view::npos; nl = rest.find('\n')) {
        out.push_back(rest.substr(0, nl));
        rest.remove_prefix(nl + 1);
    }
    return out;
}

Comp2ExpState CheckComparisonFile(const std::string& folder)
{
    return CComp2ExpGraphTools(folder).State();
}

Comp2ExpState CComp2ExpGraphTools::State() const
{
    const ComparisonLines* lines = Lines();
    if (!lines)
        return Comp2ExpState::Missing;
    // SummaryLine() gives the number of lines when there is no such line, as Find does.
    return lines->SummaryLine() < lines->size() ? Comp2ExpState::Ready : Comp2ExpState::Incomplete;
}

std::string MissingComparisonText(const std::string& folder)
{
    // The engine writes the comparison only for a scenario with measured data.
    if (nivor::FindPathNoCase(nivor::JoinPath(folder, "expdata.dat")).empty())
        return "The scenario in " + folder +
               " has no measured data, so its runs make no COMP2EXP.OUT to compare with.\n\nEnter the measured data "
               "under Input > Edit Experimental Data, then run the scenario.";
    return "Could not find COMP2EXP.OUT in " + folder + ".\n\nRun the scenario to generate this file.";
}

std::string IncompleteComparisonText(const std::string& folder)
{
    const std::string expdata = nivor::FindPathNoCase(nivor::JoinPath(folder, "expdata.dat"));
    // Shows the path as found on disk, or the plain lower-case name when there is no such file.
    return "NIVOR did not run to completion: " + nivor::JoinPath(folder, "COMP2EXP.OUT") +
           " has no error table.\nCheck " + (expdata.empty() ? nivor::JoinPath(folder, "expdata.dat") : expdata) +
           " for errors.";
}

// The colon tells a graph, "SWC By Layer: 15 (CM)", from its category, "SWC By Layer".
bool IsLayerGraph(const std::string& graphName) { return Holds(graphName, "Layer:"); }

bool IsTileFlowGraph(const std::string& graphName) { return Holds(graphName, kTileFlowGraph); }

// The engine path is made from m_strFolder, not from `folder`, which has been moved from by then.
// This relies on m_strFolder being declared first.
CComp2ExpGraphTools::CComp2ExpGraphTools(std::string folder)
    : m_strFolder(std::move(folder)), m_strEnginePath(EngineSpelling(m_strFolder))
{
}

CComp2ExpGraphTools CComp2ExpGraphTools::FromText(std::string text, std::string folder)
{
    CComp2ExpGraphTools tools(std::move(folder));
    tools.m_text = std::move(text);
    return tools;
}

// The pointer is good until a later call rereads the file, so callers ask again for each task
// instead of keeping it. With a text given through FromText the disk is not looked at.
const ComparisonLines* CComp2ExpGraphTools::Lines() const
{
    if (!m_text) {
        // Its path, size and modification time (to the nanosecond): every
        // graph drawn asks, so it costs one look at the disk.
        nivor::FileStamp stamp = nivor::StampOfFile(m_strEnginePath);
        if (m_bRead && !(stamp == m_readStamp))
            m_bRead = false;
        // The stamp was taken before the read. If the file changes between the two, the next call
        // sees another stamp and reads again; a stamp taken afterwards would hide that change.
        m_readStamp = std::move(stamp);
    }
    if (!m_bRead) {
        // Set whatever the outcome, so a failed read is remembered as well and is repeated only
        // once the stamp differs.
        m_bRead = true;
        // The cached depth texts are views into the old lines and must go before those are
        // replaced.
        m_layerRows.clear();
        m_lines = m_text ? std::optional<ComparisonLines>(ComparisonLines(nivor::TextLines(*m_text)))
                         : ReadComparisonLines(m_strFolder);
    }
    return m_lines ? &*m_lines : nullptr;
}

std::vector<std::string> CComp2ExpGraphTools::ListCategories() const
{
    std::vector<std::string> out;
    const ComparisonLines* lines = Lines();
    if (!lines)
        return out;
    auto anyOf = [&](const TitleTable& t) {
        return std::any_of(t.begin(), t.end(), [&](const auto& e) { return lines->BeginsAnyLine(e.first); });
    };
    if (anyOf(ScalarTitles()))
        out.push_back(kScalarCategory);
    if (anyOf(ProfileTitles()))
        out.push_back(kProfileCategory);
    // The title alone decides. A section without rows still puts its category in the box, and
    // choosing it lists no depths.
    for (const auto& [title, category] : LayerTitles())
        if (lines->BeginsAnyLine(title) && std::find(out.begin(), out.end(), category) == out.end())
            out.push_back(category);
    return out;
}

std::vector<std::string> CComp2ExpGraphTools::FillGraphList(const std::string& category)
{
    // Cleared here because ListSectionLayers returns without touching the map when there are no
    // lines.
    m_mapGraphTitles.clear();
    std::vector<std::string> out;
    const bool scalar = category == kScalarCategory;
    if (scalar || category == kProfileCategory) {
        const ComparisonLines* lines = Lines();
        for (const auto& entry : scalar ? ScalarTitles() : ProfileTitles()) {
            const std::string& title = entry.first;
            const std::string& graph = entry.second;
            const bool present = lines && lines->BeginsAnyLine(title);
            // These four share the section of "Tile Flow" and come before it in the list. They get
            // no title in the map; their name alone leads to the section.
            if (present && title == kTileFlowTitle)
                for (const char* pair : {"N in Tile Flow", "Pest1 in Tile Flow", "Pest2 in Tile Flow", "Pest3 in Tile Flow"})
                    out.push_back(pair);
            if (present)
                out.push_back(graph);
            // Graphs absent from the file are entered too; only the list depends on `present`.
            m_mapGraphTitles[graph] = title;
        }
        return out;
    }
    for (const auto& [title, name] : LayerTitles())
        if (name == category)
            return ListSectionLayers(title, m_mapGraphTitles);
    return out;
}

std::vector<std::string> CComp2ExpGraphTools::ListSectionLayers(const std::string& title, GraphTitleMap& graphTitles) const
{
    std::vector<std::string> out;
    const ComparisonLines* lines = Lines();
    std::string_view category;
    for (const auto& [t, name] : LayerTitles())
        if (t == title)
            category = name;
    if (!lines)
        return out;
    // The rows of the first block of every section that begins with the
    // title, [from, to): counted first, so that nothing grows as it fills.
    std::vector<std::pair<std::size_t, std::size_t>> blocks;
    std::size_t rows = 0;
    for (std::size_t i = lines->FindAtStart(title); i < lines->size();) {
        std::size_t r = i + 4;
        while (r < lines->size() && !(*lines)[r].empty())
            ++r;
        if (i + 4 < r) {
            blocks.emplace_back(i + 4, r);
            rows += r - (i + 4);
        }
        i = r + 1 < lines->size() ? lines->FindAtStart(title, r + 1) : lines->size();
    }
    // Every date of a block repeats the depths; the list offers each once, in
    // the order first met: a name already in the map is a depth met before.
    graphTitles.clear();
    graphTitles.reserve(rows);
    out.reserve(rows);
    std::string entry;
    for (const auto& [from, to] : blocks)
        for (std::size_t r = from; r < to; ++r) {
            // The depth stays text, since ReadLayerSection later looks it up by exactly these
            // characters.
            const std::string_view depth = nivor::FieldAt((*lines)[r], 4);
            entry.clear();
            entry.append(category).append(": ").append(depth).append(" (CM)");
            if (const auto [at, added] = graphTitles.try_emplace(entry, title); added)
                out.push_back(at->first);
        }
    return out;
}

std::optional<ComparisonRows> CComp2ExpGraphTools::ReadScalarSection(const std::string& graphName,
                                                                     const GraphTitleMap& titles) const
{
    const ComparisonLines* lines = Lines();
    if (!lines)
        return std::nullopt;
    // Must come before the title lookup, which would turn away the tile-flow names stored with an
    // empty title.
    if (IsTileFlowGraph(graphName))
        return ReadTileFlowSection(graphName, *lines);
    const auto t = titles.find(graphName);
    if (t == titles.end() || t->second.empty())
        return std::nullopt;
    ComparisonRows out;
    const std::size_t at = lines->Find(t->second);
    // A known graph whose section is missing gives an empty result, not nullopt, which is kept for
    // a missing file or an unknown name.
    if (at == lines->size())
        return out;
    // ET rows have three more fields ahead of the date, so the date starts at index 3 and the pair
    // at 6; elsewhere they start at 0 and 4.
    const bool et = t->second == "ET (CM)";
    std::size_t r = at + 4;
    for (; r < lines->size() && !(*lines)[r].empty(); ++r)
        AddRow(out, (*lines)[r], et ? 3 : 0, et ? 6 : 4);
    if (r + 2 < lines->size())
        out.statistic = nivor::FieldAt((*lines)[r + 2], 0);
    return out;
}

std::optional<ComparisonRows> CComp2ExpGraphTools::ReadTileFlowSection(const std::string& graphName,
                                                                       const ComparisonLines& lines) const
{
    const std::size_t at = lines.Find(kTileFlowTitle);
    if (at == lines.size())
        return std::nullopt;
    // Fields skipped after the three date fields before the variable's pair.
    std::size_t skip = 1;
    if (Holds(graphName, "N in Tile Flow"))
        skip = 3;
    // The pair is read at 3 + skip and 4 + skip: water 4 and 5, N 6 and 7, then 8, 10 and 12 as
    // the first index for pesticides 1 to 3.
    for (int p = 1; p <= 3; ++p)
        if (Holds(graphName, nivor::StrFormat("Pest%d in Tile Flow", p)))
            skip = std::size_t(3 + 2 * p);
    ComparisonRows out;
    for (std::size_t r = at + 4; r < lines.size() && !lines[r].empty() && !Holds(lines[r], "TILE FLOW   "); ++r) {
        // "    %d-%d-%d    %f    %f" with no format string read per row.
        const RowFields f(lines[r]);
        out.text += "    ";
        // Unlike the scalar rows, these are parsed and printed again: "1 5 2001 155 0.25 0.3"
        // gives "5-1-2001    0.250000    0.300000". A value the row lacks comes out as 0.000000.
        AppendInt(out.text, LeadingInt(f[1]));
        out.text += '-';
        AppendInt(out.text, LeadingInt(f[0]));
        out.text += '-';
        AppendInt(out.text, LeadingInt(f[2]));
        out.text += "    ";
        AppendFixed6(out.text, LeadingNumber(f[3 + skip]));
        out.text += "    ";
        AppendFixed6(out.text, LeadingNumber(f[4 + skip]));
        out.text += '\n';
        ++out.count;
    }
    // The charts leave out a statistic of -99.
    out.statistic = "-99";
    return out;
}

std::optional<ComparisonRows> CComp2ExpGraphTools::ReadLayerSection(const std::string& graphName,
                                                                    const GraphTitleMap& titles) const
{
    const std::string variable(nivor::FieldAt(graphName, 0)), depth(nivor::FieldAt(graphName, 3));
    const auto t = titles.find(graphName);
    if (t == titles.end() || t->second.empty())
        return std::nullopt;
    // Must precede LayerSection, which uses m_lines unchecked and relies on this call having
    // dropped rows of a replaced file.
    const ComparisonLines* lines = Lines();
    if (!lines)
        return std::nullopt;
    ComparisonRows out;
    // "SWC By Layer: 15 (CM)" gives SWC15.plt in the folder. Set before the section is looked up,
    // so a result without rows has its path too.
    out.plotPath = nivor::JoinPath(m_strFolder,
                                   nivor::StrFormat("%s%i.plt", variable.c_str(), LeadingInt(depth)));
    const LayerRows& section = LayerSection(t->second);
    if (!section.present)
        return out;
    if (const auto d = section.index.find(depth); d != section.index.end()) {
        out.text = section.byDepth[d->second].rows;
        out.count = section.byDepth[d->second].count;
    }
    // One statistic serves the whole section, so every depth shows the same one, even a depth
    // without rows. Without an "RMSE" line, rmse is the number of lines and the statistic stays
    // empty.
    if (section.rmse + 1 < lines->size())
        out.statistic = nivor::FieldAt((*lines)[section.rmse + 1], 0);
    return out;
}

// The reference stays valid while other sections are added, as a std::map does not move its
// elements; it ends when Lines() clears the cache. A missing section is cached as well, with
// present false.
const CComp2ExpGraphTools::LayerRows& CComp2ExpGraphTools::LayerSection(const std::string& title) const
{
    const auto known = m_layerRows.find(title);
    if (known != m_layerRows.end())
        return known->second;
    const ComparisonLines& lines = *m_lines;
    LayerRows& section = m_layerRows[title];
    const std::size_t at = lines.Find(title);
    section.present = at < lines.size();
    if (!section.present)
        return section;
    const std::size_t first = at + 4;
    // The minimum keeps the search from starting past the end when the title is among the last
    // lines.
    section.rmse = lines.Find("RMSE", std::min(first, lines.size()));
    // The line just before "RMSE" closes the last block. Each row's fields
    // are split once, and its plot row goes to its depth's text.
    for (std::size_t r = first; r + 1 < section.rmse; ++r) {
        // Empty lines only part the blocks here; the rows of later blocks join those of the same
        // depth.
        if (lines[r].empty())
            continue;
        const RowFields f(lines[r]);
        // The place offered is the one the push_back below fills, so the two must stay together.
        // With depths 15 and 30 in each block, 15 gets place 0 and 30 place 1, and the next
        // block's 15 finds 0 again. Places are stored, not pointers, because byDepth may move as
        // it grows.
        const auto [at, added] = section.index.try_emplace(f[4], section.byDepth.size());
        if (added)
            section.byDepth.push_back({f[4], {}, 0});
        LayerRows::Depth& d = section.byDepth[at->second];
        AddRow(d.rows, f, 0, 6);
        ++d.count;
    }
    return section;
}
