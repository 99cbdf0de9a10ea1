#ifndef STANDINS_ENGINE_OBSERVEDFILE_H
#define STANDINS_ENGINE_OBSERVEDFILE_H

// The measurements of "expdata.dat" as the stand-in engine compares them:
// an optional depths block, the banner ("=" lines), the layer flag line (24
// tokens 0/1), one section per set layer token, then the daily legend, the
// daily flag line (13 tokens) and one section per set daily token. A section
// is "=" header lines, a count line and data rows up to the next line that
// begins with "=". Rows are blank-separated numbers:
//   layer sections   day month year depth(cm) value ...
//   daily sections   day month year value ...  (ET: start and end date, ET)

#include <array>
#include <string>
#include <vector>

namespace nivor::standin {

inline constexpr int kObservedLayerTokens = 24;
inline constexpr int kObservedDailyTokens = 13;

struct ObservedSection {
    bool present = false;
    std::vector<std::vector<double>> rows;
};

struct ObservedData {
    std::array<ObservedSection, kObservedLayerTokens> layer;
    std::array<ObservedSection, kObservedDailyTokens> daily;
};

// The blank-separated words of a line (the engine's files split so).
std::vector<std::string> Words(const std::string& line);

// false with "name:line: what" for a file it cannot take.
bool ParseObservedData(const std::string& text, const std::string& name, ObservedData& out, std::string& error);

} // namespace nivor::standin

#endif
