#ifndef CROPS_QUICKCROPS_H
#define CROPS_QUICKCROPS_H

// The quick crops of the engine's quick-plant models and their files.
//
// Presets (database folder, read only: "QckPlntInfo.qvq", "QckTreeInfo.qvq",
// "QckTurfInfo.qvq"): "=" comment lines, then pairs of an id line
// ("9001  Lettuce") and a value line (values split by tabs, commas, blanks).
//
// "qckplnt.dat" / "qcktree.dat" (scenario folder):
//   = header lines
//   2                      <- count
//   9001  Lettuce          <- id lines
//   9002  Spinach
//   = second header
//     60  120  30  ...     <- value lines: season days, then 13 reals
//
// "qckturf.dat" (scenario folder):
//   = header lines
//   =* 8001  Bluegrass     <- the chosen turf
//   ==============================================================
//   5  5  1  90  40        <- the five turf values
//   = second header
//   2                      <- number of cuttings
//   150  50  10  1.5  ...  <- 8 values per cutting
//
// Reals are written like "%g". A value line shorter than its trailing
// defaults reach reads 0 in the missing cells and is reported with
// "file:line: what".

#include <array>
#include <functional>
#include <string>
#include <vector>

inline constexpr int kQuickPlantReals = 13; // grid columns 3 to 15
inline constexpr int kTurfValues = 5;
inline constexpr int kCuttingValues = 8;
inline constexpr int kMaxCuttings = 6;

struct QuickFamily {
    const char* dataFile;
    const char* tempFile;
    const char* presetFile;
    const char* templateFile;
};
inline constexpr QuickFamily kQuickPlants{"qckplnt.dat", "qckplnt.tmp", "QckPlntInfo.qvq", "qckplnt.dat"};
inline constexpr QuickFamily kQuickTrees{"qcktree.dat", "qcktree.tmp", "QckTreeInfo.qvq", "qcktree.dat"};
inline constexpr QuickFamily kQuickTurf{"qckturf.dat", "qckturf.tmp", "QckTurfInfo.qvq", "qckturf.dat"};

inline constexpr const char* kTurfSeparator = "==============================================================";

struct QuickPreset {
    std::string idLine;
    std::string valueLine;
    int valueLineNumber = 0;
};

// The presets of a preset file, in file order.
std::vector<QuickPreset> ParseQuickPresets(const std::string& text);
// The preset whose id (leading integer) is `id`, the first one; null when none.
const QuickPreset* FindPreset(const std::vector<QuickPreset>& presets, int id);

struct QuickCrop {
    std::string idLine; // the crop entry, as the file has it
    int seasonDays = 0;
    std::array<float, kQuickPlantReals> values{};
};

// The values of a plant or tree value line; short lines take the trailing
// defaults and, short of those, 0 with a "file:line: what" warning.
QuickCrop ParseQuickValues(const std::string& line, const std::string& where, std::vector<std::string>& warnings);

struct QuickCropFile {
    std::vector<QuickCrop> crops;
};

// Reads "qckplnt.dat"/"qcktree.dat"; false with "file:line: what" when the
// count or an id line is missing. Short value lines are warnings.
// The lines the warnings of a read name ("file:line: what"), each once:
// the crops whose values could not be read in full.
int LinesWithWarnings(const std::vector<std::string>& warnings);

bool ParseQuickCropFile(const std::string& text, const std::string& fileName, QuickCropFile& file,
                        std::string& error, std::vector<std::string>& warnings);

// The new text of a plant or tree file for `crops`, the headers taken from
// `oldText`; an old file without a second header gets one.
std::string WriteQuickFile(const std::string& oldText, const std::vector<QuickCrop>& crops);

struct QuickTurf {
    std::string chosen; // the chosen turf's entry; empty when the file names none
    std::array<float, kTurfValues> turf{};
    std::vector<std::array<float, kCuttingValues>> cuttings;
};

// The five turf values: label, range.
struct TurfField {
    const char* label;
    float lo;
    float hi;
};
extern const std::array<TurfField, kTurfValues> kTurfFields;

// Reads "qckturf.dat"; false with "file:line: what" when it breaks off.
bool ParseQuickTurfFile(const std::string& text, const std::string& fileName, QuickTurf& turf, std::string& error,
                        std::vector<std::string>& warnings);
// Fills turf values and a first cutting from a turf preset's value line.
void ParseTurfPreset(const std::string& line, const std::string& where, QuickTurf& turf,
                     std::vector<std::string>& warnings);
// The values of a cutting line.
std::array<float, kCuttingValues> ParseCuttingLine(const std::string& line, const std::string& where,
                                                   std::vector<std::string>& warnings);
// The message for the first turf value out of its range, empty when all fit.
std::string CheckTurfValues(const std::array<float, kTurfValues>& values);
// The new text of "qckturf.dat" with `chosenEntry` as the chosen turf.
std::string WriteQuickTurfFile(const std::string& oldText, const std::string& chosenEntry, const QuickTurf& turf);

// Sorts grid rows by the cut day in their first cell, ascending; rows whose
// day is empty or not a number go last, in their order.
void SortCuttings(std::vector<std::vector<std::string>>& rows);

// The turf the crop name list names: the last entry with an id 8000-8999.
std::string TurfFromPlname(const std::vector<std::string>& entries);

// Opens a quick editor as the crop selection page does: when the scenario
// has no `family` file yet, the start-up template is copied in first
// (add mode) and removed again unless the editor ends with `okResult`. A
// template that cannot be copied opens no editor: `problem` says why, and
// the result is not `okResult`; a copy that cannot be removed stays, and
// `problem` says why.
int RunQuickEditorInAddMode(const QuickFamily& family, const std::string& scenarioFolder,
                            const std::string& startupFolder, int okResult, const std::function<int(bool)>& run,
                            std::string& problem);

// "%g" of a real when that gives it back, else the fewest more digits that
// do: a value the user typed, or one read with more digits, is written as it was.
std::string QuickReal(float value);

#endif
