/*
 * Feeds arbitrary bytes to the uncertainty readers and gives back a sentence for the first rule
 * found broken, or an empty string. The bytes are cut into four texts: three go to the parameter,
 * matrix and sampling readers, and the fourth is tried as several kinds of result file. A refusal
 * is no finding as long as its message passes the check; accepted text must yield values that
 * agree with each other. The matrix, the dates and the soil-water flag are used again by later
 * steps, so the order counts.
 */
#include "estimation/fuzz/uncertaintyfuzzharness.h"

#include "estimation/uncertaintyplots.h"
#include "estimation/uncertaintyresults.h"
#include "estimation/uncertaintyruns.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/fuzz/fuzzinput.h"
#include "shared/paths.h"
#include "shared/pestparameters.h"
#include "standins/pest/lhsinput.h"
#include "standins/pest/uncertaintyfiles.h"

#include <cmath>
#include <vector>

namespace nivor::fuzz {

std::string CheckUncertaintyInput(const uint8_t* data, std::size_t size)
{
    // The code below indexes parts 0 to 3 unchecked, so SplitInput has to give four texts even for
    // empty input.
    const std::vector<std::string> parts = SplitInput(data, size, 4);
    std::string error, problem;

    std::vector<PestParameter> params;
    if (!ParsePestParameters(parts[0], "main.pst", params, error)) {
        // An empty problem means the refusal was worded as required; the check then goes on with
        // the next text.
        if (!(problem = CheckFileLineMessage(error, "main.pst")).empty())
            return problem;
    } else {
        for (const PestParameter& p : params)
            if (!std::isfinite(p.initial) || !std::isfinite(p.lower) || !std::isfinite(p.upper) || p.name.empty())
                return "a parameter with a value that is no number: " + p.name;
    }

    unc::Matrix m;
    // A matrix of Size() 3 must hold 9 values. m outlives this step: the histogram further down
    // takes its values.
    if (!unc::ParseMatrixFile(parts[1], "cov.mat", m, error)) {
        if (!(problem = CheckFileLineMessage(error, "cov.mat")).empty())
            return problem;
    } else if (m.values.size() != m.Size() * m.Size()) {
        return "a matrix whose values do not fill it";
    }

    lhs::Input in;
    if (!lhs::ParseInput(parts[2], "lhs.dat", in, error)) {
        if (!(problem = CheckFileLineMessage(error, "lhs.dat")).empty())
            return problem;
    } else if (static_cast<double>(in.samples) * static_cast<double>(in.variables.size()) <= 4000) {
        // At most 4000 values are drawn: 40 samples of 100 variables pass, 41 do not. The product
        // is taken in double so that large counts cannot overflow.
        const std::vector<double> values = lhs::Sample(in);
        for (size_t i = 0; i < values.size(); ++i) {
            // Values lie sample by sample: with 3 variables, index 7 is variable 1 of the third
            // sample.
            const lhs::Variable& v = in.variables[i % in.variables.size()];
            // NaN needs its own test, since both bound comparisons below are false for it.
            if (std::isnan(values[i]))
                return "a sampled value that is no number for " + v.name;
            if (v.distribution.rfind("BOUNDED", 0) == 0 && (values[i] < v.lower || values[i] > v.upper))
                return "a sampled value outside the bounds of " + v.name;
        }
    }

    // The result files of the parameter-set runs: the fourth part read as a
    // run record, "COMP2EXP.OUT", "case.pst" and "case.phi".
    std::string line, sorted;
    // The phi text is handed to RmseRow below as part of one row, so it has to be a single line.
    const std::string phi = ReadCasePhi(parts[3]);
    if (phi.find('\n') != std::string::npos)
        return "a phi text holding a line end";
    ParamsHeader(parts[3], line);
    ParamsRow(parts[3], 1, line);
    OutputHeader(parts[3], line);
    OutputRow(parts[3], 1, line);
    RmseHeader(parts[3], line);
    RmseRow(parts[3], 1, phi, line);
    // Sorting has to settle in one pass: the sorted text must be accepted again and come out
    // unchanged.
    if (!SortCasePhiText(parts[3], "case.phi", sorted, error)) {
        if (!(problem = CheckFileLineMessage(error, "case.phi")).empty())
            return problem;
    } else if (std::string again; !SortCasePhiText(sorted, "case.phi", again, error) || again != sorted) {
        return "case.phi sorted again is not the same";
    }
    const std::vector<std::vector<std::string>> rmse = RmseTable(parts[3]);
    if (!rmse.empty() && rmse.front().front() != "Set-ID")
        return "an rmse table whose first row is a set's";
    for (const auto& row : rmse)
        if (row.empty())
            return "an rmse table with an empty row";
    CasePhiTable table;
    if (!ReadCasePhiTable(parts[3], "case.phi", table, error)) {
        if (!(problem = CheckFileLineMessage(error, "case.phi")).empty())
            return problem;
    } else {
        for (const CasePhiEntry& e : table.rows)
            if (e.phiText.empty() || e.phi != e.phi)
                return "a listed set without its phi";
    }
    if (!m.values.empty()) {
        // All matrix values form one column. Counts may fall short of the values but not exceed
        // them, and even one bin needs two edges.
        std::vector<std::vector<double>> columns(1, m.values);
        const Histogram h = ComputeHistogram(columns);
        int counted = 0;
        for (int c : h.counts.at(0))
            counted += c;
        if (h.edges.size() < 2 || counted > static_cast<int>(m.values.size()))
            return "a histogram without its edges or with more counts than values";
    }

    // The fourth part as "params.unc"/"output.unc"/"rmse.unc", the second as
    // "COMP2EXP.OUT": list entries, dates, columns and their plot texts.
    bool soilWater = false;
    std::vector<std::string> entries = ParameterEntries(parts[3]);
    for (const std::string& e : OutputEntries(parts[3], soilWater))
        entries.push_back(e);
    std::vector<std::string> dates;
    ObservationDates(parts[1], "soilwat", dates);
    // The dates come last, so under the limit of eight entries below, six earlier ones leave room
    // for two.
    if (soilWater)
        for (const std::string& d : dates)
            entries.push_back("soilwat: " + d);
    for (size_t k = 0; k < entries.size() && k < 8; ++k) {
        std::vector<std::vector<double>> columns;
        const bool read = entries[k].find("soilwat") != std::string::npos
                              ? SoilWaterColumns(parts[3], "output.unc", entries[k], dates, columns, error)
                              : EntryColumns(parts[3], "params.unc", entries[k], columns, error);
        if (!read) {
            if (error.empty())
                return "columns refused without a message";
            continue;
        }
        for (const auto& c : columns)
            for (double v : c)
                if (!std::isfinite(v))
                    return "a column value that is no number";
        const Histogram h = ComputeHistogram(columns);
        HistogramPlotText(PlotKindOf(true, entries[k]), entries[k], dates, &h);
        const std::string name = PlotFileBaseName(entries[k]);
        // Entries come from arbitrary text, so separators, colons, blanks and the folder names .
        // and .. must be gone from the name.
        if (name.empty() || name.find_first_of("/\\: ") != std::string::npos || name == "." || name == "..")
            return "an unsafe plot file name: " + name;
    }

    // The runs' file steps on the same texts, in a folder of their own.
    const std::string& dir = FreshFolder();
    const std::string pest = JoinPath(dir, "pest");
    MakeDirectory(pest);
    WriteFileAtomic(JoinPath(pest, "main.pst"), parts[0]);
    WriteFileAtomic(JoinPath(pest, "main.unc"), parts[1]);
    WriteFileAtomic(JoinPath(pest, "cov.mat"), parts[1]);
    WriteFileAtomic(JoinPath(pest, "lhs.dat"), parts[2]);
    WriteFileAtomic(JoinPath(pest, "lhs.lsp"), parts[3]);
    unc::Matrix cov;
    if (!unc::ReadUncertaintyFile(JoinPath(pest, "main.unc"), dir, cov, error) && error.empty())
        return "an uncertainty file refused without a message";
    // The braced list runs all three steps, left to right, before the first result is looked at.
    for (const UncertaintyResult& r : {WriteStdDevUncertaintyFile(dir), RewriteLhsInput(dir), WriteCaseParFiles(dir, 3)})
        if (!r.ok && r.message.empty())
            return "a failed step without a message";
    return {};
}

} // namespace nivor::fuzz
