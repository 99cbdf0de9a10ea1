#ifndef RUNS_COMP2EXPGRAPHTOOLS_H
#define RUNS_COMP2EXPGRAPHTOOLS_H

// The engine's comparison of observed with simulated values, "COMP2EXP.OUT"
// in the scenario folder, as the observed-versus-simulated graphs read it.
// Plain C++: the dialogs (comp2expgraphdialog.h) put what these return into
// their lists.
//
// A section starts at a line holding one of the titles below (trailing
// blanks count). Counting the title line as line 0, lines 1-3 are headers and
// the data rows start at line 4:
//   scalar and profile  rows up to the first empty line; the statistic is the
//                       first field of the second line after it
//                          1  5  2001  155  8120.0  7900.5
//   "ET (CM)"           the date is fields 4-6, observed 7, simulated 8
//   tile flow           rows up to an empty line or a line holding
//                       "TILE FLOW   "; five observed/simulated pairs from
//                       field 5 on (water, N, pesticides 1-3); no statistic
//   by layer            blocks of rows (field 5 the depth in cm, observed 7,
//                       simulated 8) separated by empty lines, up to a line
//                       holding "RMSE"; the statistic is the first field of
//                       the line after it
// Fields are separated by blanks or tabs and counted from 1. A row becomes a
// plot row "    m-d-y    observed    simulated" (the date as month-day-year).

#include "shared/comp2expfile.h"
#include "shared/fileops.h"

#include <map>
#include <optional>
#include <string_view>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

inline constexpr const char* kTileFlowTitle = "TTILE FLOW (CM/DAY) AND TILE N-PPM";
inline constexpr const char* kScalarCategory = "Scalar Output";
inline constexpr const char* kProfileCategory = "Soil Profile Output";

// Section title -> graph name (profile, scalar) or category name (by layer),
// in a fixed order.
using TitleTable = std::vector<std::pair<std::string, std::string>>;
const TitleTable& ScalarTitles();
const TitleTable& ProfileTitles();
const TitleTable& LayerTitles();

// Graph name -> section title (looked up, never listed in its order).
using GraphTitleMap = std::unordered_map<std::string, std::string>;

// The rows of one graph and the error statistic after them ("-99" for the
// tile-flow graphs, which have none).
struct ComparisonRows {
    // The rows as a plot file holds them, "    m-d-y    observed    simulated"
    // and a line end each: one text, not a string per row.
    std::string text;
    std::size_t count = 0;
    std::string statistic;
    std::string plotPath; // layer graphs: where their plot file goes

    // The rows without their line ends.
    std::vector<std::string_view> Rows() const;
};

enum class Comp2ExpState;

class CComp2ExpGraphTools {
public:
    // `folder`: where "COMP2EXP.OUT" is (the scenario folder); its name is
    // found whatever its case.
    explicit CComp2ExpGraphTools(std::string folder);
    // Reads the given text in place of the file (layer plot files still go to `folder`).
    static CComp2ExpGraphTools FromText(std::string text, std::string folder);
    virtual ~CComp2ExpGraphTools() = default;

    // The categories the file holds: "Scalar Output" and "Soil Profile
    // Output" when any of their titles begins a line, then each by-layer
    // category present. Empty without a file.
    std::vector<std::string> ListCategories() const;
    // The graph names of a category, in list order; refills m_mapGraphTitles.
    std::vector<std::string> FillGraphList(const std::string& category);
    // Layer graph names ("SWC By Layer: 15 (CM)") of every section that begins
    // with `title`, from the rows of its first block, each depth once;
    // `graphTitles` is filled afresh with them (name -> title).
    std::vector<std::string> ListSectionLayers(const std::string& title, GraphTitleMap& graphTitles) const;

    // The rows of a scalar, profile or tile-flow graph; nothing without a
    // file or when the name has no title in `titles`. A title missing from
    // the file gives no rows and an empty statistic.
    std::optional<ComparisonRows> ReadScalarSection(const std::string& graphName, const GraphTitleMap& titles) const;
    std::optional<ComparisonRows> ReadTileFlowSection(const std::string& graphName,
                                                      const ComparisonLines& lines) const;
    // The rows of one layer graph (those whose depth field is the name's
    // depth text exactly); plotPath = folder + variable + whole depth + ".plt".
    std::optional<ComparisonRows> ReadLayerSection(const std::string& graphName, const GraphTitleMap& titles) const;

    const std::string& Folder() const { return m_strFolder; }
    // What the graph commands find before they open their dialog, from the
    // lines the dialog then lists and draws.
    Comp2ExpState State() const;
    // The file's lines, read at the first call and kept while the file stays
    // as it was (a dialog reads its comparison file once, yet never draws a
    // file that a run has replaced or removed since); nullptr when it cannot
    // be read.
    const ComparisonLines* Lines() const;

    GraphTitleMap m_mapGraphTitles;  // graphs of the category chosen last
    GraphTitleMap m_mapChosenGraphs; // graphs in the dialog's graph list

private:
    std::string m_strFolder;
    std::optional<std::string> m_text;
    mutable bool m_bRead = false;
    std::string m_strEnginePath; // the file's path as the engine spells its name
    // Path, size and time of the file read.
    mutable nivor::FileStamp m_readStamp;
    mutable std::optional<ComparisonLines> m_lines;
    // The plot rows of a layer section by depth text, and its "RMSE" line:
    // made in one pass over the section when its first graph is read, so the
    // graphs of its depths neither look for its title nor read it again.
    struct LayerRows {
        struct Depth {
            std::string_view depth;
            std::string rows; // as ComparisonRows::text holds them
            std::size_t count = 0;
        };
        bool present = false; // whether a line holds the title
        std::vector<Depth> byDepth; // in the order first met
        std::unordered_map<std::string_view, std::size_t> index; // depth text -> its place in byDepth
        std::size_t rmse = 0;
    };
    const LayerRows& LayerSection(const std::string& title) const;
    mutable std::map<std::string, LayerRows> m_layerRows;
};

// What the graph commands find before they open their dialog.
enum class Comp2ExpState {
    Missing,    // no "COMP2EXP.OUT" in the folder
    Incomplete, // no line holds "ROOT MEAN SQUARE ERRORS FOR": the run did not finish
    Ready,
};
Comp2ExpState CheckComparisonFile(const std::string& folder);
// What the graph commands say of a folder without "COMP2EXP.OUT": that the
// scenario has no measured data ("expdata.dat") to compare with, and where
// to enter them; else that the file is not in the folder yet.
std::string MissingComparisonText(const std::string& folder);
// What they say of one the engine did not finish, naming both files.
std::string IncompleteComparisonText(const std::string& folder);

// Whether a graph name is of a layer ("Layer:") or a tile-flow variable.
bool IsLayerGraph(const std::string& graphName);
bool IsTileFlowGraph(const std::string& graphName);

#endif
