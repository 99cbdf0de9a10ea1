#ifndef ESTIMATION_COMPARISONFILE_H
#define ESTIMATION_COMPARISONFILE_H

// The engine's comparison file "COMP2EXP.OUT" as the calibration reads it: titled sections of
// rows holding an observed value in one column and the simulated one in the next. One reading
// serves both the control file (observed values) and the instruction file (where the
// simulated values stand), so the two always name the same observations.
//
// A section's rows start on the line its layout gives below the title line. A row begins with
// a blank and holds at least as many blank-separated tokens as the section's last simulated
// column; both files leave out the same other lines: empty ones, lines without a single
// number (headers, the summary's names), and rows that do not begin with a blank or are too
// short (these are told). Tile-flow and runoff rows end at an empty line or one holding
// "RMSE", phenology rows at an empty line or one holding "=", the other sections' rows at a
// line of four or more characters holding "RMSE"; every section ends at the summary's first
// line (the first holding "ROOT MEAN SQUARE ERRORS FOR") and at the end of the file. Titles
// below that line belong to the summary and are not sections; a title that stands in that
// line itself ("ROOT MEAN SQUARE ERRORS FOR LAI (M2/M2)") heads the rows below it, which end
// as its section's rows do or at the summary's next such line. A title's text may stand in a
// line that heads no rows (a scenario's name holding "LAI"): the section is the first line
// holding it whose rows the instruction file, reading forward, can reach.

#include "shared/comp2expfile.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ObservationRow {
    double water = 0, nitrogen = 0, pesticide[3]{};
};

// Observed values by group, in file order.
struct PestObservationLists {
    int32_t nObservationGroups = 0; // NOBSGP: groups with at least one observation
    int32_t nObservations = 0;      // NOBS
    std::map<std::string, std::vector<double>> values; // "plantht", "comp_p1abs", "anthesis" ...
    std::vector<double> emergence;                     // read, never an observation
    std::vector<ObservationRow> tileRows, runoffRows;
};

// One observation read from a section row: the observed column, the group and the name prefix
// of its observations ("plantht" and "plantht_"; "tf_wat" and "tf_water_").
struct SectionColumn {
    int column; // observed value, 1-based; the simulated value stands in column + 1
    const char* group;
    const char* prefix;
};

// The layout of one section as both files read it. Data, so other writers can reuse it.
struct SectionLayout {
    const char* title;     // searched from the top for the observed values
    int headerLines;       // lines from the title line to the first row
    const char* marker;    // the instruction file's marker, searched forward as the suite does
    bool endsAtEquals;     // phenology rows end at "=" or an empty line, the others at "RMSE"
    bool trailingBlank;    // instruction lines end in a blank
    const char* rowIndent; // text after the line advance of rows after the first
    std::vector<SectionColumn> columns;
    int emergenceColumn = 0; // phenology: emergence, read but not an observation
    enum Kind { Values, Tile, Runoff } kind = Values;
};

// The sections in the order of the file (and of the instruction file's blocks).
const std::vector<SectionLayout>& ComparisonSections();

// One section as found in a file.
struct FoundSection {
    const SectionLayout* layout = nullptr;
    int markerLine = -1;              // 0-based line that the instruction marker finds
    std::vector<int> rowLines;        // 0-based lines of the rows
    std::vector<std::vector<double>> values; // per column of the layout, per row
    std::vector<double> emergence;
};

// Heads the warning that lists, after a write, what both files left out.
inline constexpr const char* kLeftOutHeading =
    "These observations of COMP2EXP.OUT are not calibrated (main.ins and main.pst leave them out):";

// Reads folder's "COMP2EXP.OUT" and its sections (found is empty unless Read). *leftOut
// receives what both files leave out of the file, one "COMP2EXP.OUT:line: what" each.
enum class ComparisonLoad { Missing, Read, Refused };
ComparisonLoad LoadComparisonFile(const std::string& folder, std::vector<FoundSection>& found, std::string& error,
                                  std::vector<std::string>* leftOut = nullptr);

// Reads every section of the file's lines. False with "COMP2EXP.OUT:line: what" in *error for
// an observed value that is not a number, naming the section's title. A section whose marker
// the instruction file would not find above its first row (one standing out of the table's
// order) is left out of both files; so are rows that cannot be read; each is told in *leftOut.
bool AnalyseComparisonFile(const ComparisonLines& lines, std::vector<FoundSection>& found, std::string* error,
                           std::vector<std::string>* leftOut = nullptr);

// The observed values of one titled section (the column-th token of each row, up to a line
// holding "RMSE") appended to values; true when the title stands above the summary. Same row
// rule as above.
bool ReadObservedValues(std::vector<double>& values, const std::string& title, int column,
                        const ComparisonLines& lines, std::string* error = nullptr);

// Fills the lists and counts from the found sections.
void CollectObservations(const std::vector<FoundSection>& found, PestObservationLists& lists);

// The instruction file's text ("pif @" and the blocks of the found sections).
std::string InstructionText(const std::vector<FoundSection>& found);

#endif
