#ifndef OBSERVED_EXPDATAFRAME_H
#define OBSERVED_EXPDATAFRAME_H

// The frame of the observed-data file "expdata.dat" in the scenario folder:
// what stands around the measurement sections. The file, in order:
//
//   file-top block   rule of 87 "=", "=   Horizon.out Depths(cm)" framed to 87,
//                    rule of 87, the depths line ("30 60 120 ", each depth and a blank)
//   banner           36 lines of 98 characters, the scenario folder in line 2
//   layer flag line  24 tokens "  1 " / "  0 " (a set SRP token is "  1")
//   layer sections   one per set layer token, in token order
//   daily legend     29 lines of 86 characters (only when some token is set)
//   daily flag line  "   " and 13 tokens "1   " / "0   "
//   daily sections   one per set daily token, in token order
//
// A section is a group of header lines (each holding "="), a count line and
// data rows (neither holding "="); it ends at the next line beginning with
// "=". Every line ends with CR LF. Part 1 is the layer part, part 2 the
// daily part; a flag index is the 0-based token position in its flag line.

#include <array>
#include <string>
#include <vector>

namespace observed {

inline constexpr int kLayerPart = 1;
inline constexpr int kDailyPart = 2;
inline constexpr int kLayerTokenCount = 24;
inline constexpr int kDailyTokenCount = 13;
inline constexpr int kSrpIndex = 1;
// Always registered: the engine needs the bulk density profile to compare layers.
inline constexpr int kBulkDensityOutputCode = 19;

inline constexpr const char* kExpDataFile = "expdata.dat";
inline constexpr const char* kExpDataTempFile = "expdata.tmp";
inline constexpr const char* kLineEnd = "\r\n";

struct LayerToken {
    const char* token;        // "SWC"
    const char* sectionTitle; // the text that marks the section in its header lines
    int outputCode;           // soil-profile output code the engine needs for it
    const char* listName;     // name on the horizon depths page
};

struct DailyToken {
    const char* token;        // "YIELD"
    const char* sectionTitle;
};

extern const std::array<LayerToken, kLayerTokenCount> kLayerTokens;
extern const std::array<DailyToken, kDailyTokenCount> kDailyTokens;

// n "=" characters.
std::string RuleLine(int n);
// text padded with blanks to n - 1 characters and closed by "=" (a longer
// text is kept whole and closed by "=").
std::string FramedLine(const std::string& text, int n);

// The four lines of the file-top block; depths are the depth texts as written.
std::vector<std::string> DepthsBlockLines(const std::vector<std::string>& depths);
// The 36 banner lines naming the scenario folder.
std::vector<std::string> BannerLines(const std::string& scenarioDir);
// The 29 lines of the daily legend.
std::vector<std::string> DailyLegendLines();

std::string LayerFlagLine(const std::array<bool, kLayerTokenCount>& set);
std::string DailyFlagLine(const std::array<bool, kDailyTokenCount>& set);

// Lines joined, each followed by CR LF.
std::string JoinExpDataLines(const std::vector<std::string>& lines);

} // namespace observed

#endif
