#ifndef STANDINS_ENGINE_ANALYSISFILE_H
#define STANDINS_ENGINE_ANALYSISFILE_H

// The daily analysis file (".ana") the stand-in engine writes into the
// project's Analysis folder, at the path of line 8 of "ipnames.dat":
// 22 header lines (the 21st empty, the 22nd the column numbers), a "===="
// line, the column titles (tab-separated), then
// one line per day: the time as year.ddd and the 138 outputs.

#include <array>
#include <string>

namespace nivor::standin {

class AnalysisFile {
public:
    using Row = std::array<double, 139>; // [0] unused (the time), [1..138] outputs

    // Appends one day; the outputs the model has no value for stay 0.
    void AddDay(int year, int dayOfYear, const Row& values);
    // The whole file.
    std::string Text(const std::string& runName) const;

private:
    std::string m_rows;
};

} // namespace nivor::standin

#endif
