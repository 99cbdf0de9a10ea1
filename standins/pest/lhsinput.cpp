/*
 * Reads a sampling input, draws the samples and returns the sample, message and work files as
 * text, leaving the writing to the caller. ParseInput reduces each variable to a mean, a deviation
 * and a probability interval from pLow to pHigh, in log space when logSpace is set. Sample maps
 * uniform draws into that interval and through the inverse normal; StratumOf goes the opposite
 * way. The values form one flat table with sample i of variable j at i * m + j, so the text
 * functions must get the same Input the table was drawn from.
 */
#include "standins/pest/lhsinput.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/pestparameters.h"
#include "standins/pest/uncertaintyfiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace nivor::lhs {
namespace {

// The 0.999 quantile of the standard normal distribution.
const double kZ999 = 3.090232306167813;
// The LHSOBS message spells this number out, as the message on too many variables does for the
// next limit; change them together.
const int kMaxSamples = 100000;
const size_t kMaxVariables = 2000;

// Gives false so that callers can return it directly. Line numbers count from 1, hence the i + 1
// in ParseInput.
bool fail(std::string& error, const std::string& label, size_t line, const std::string& what)
{
    error = label + ":" + std::to_string(line) + ": " + what;
    return false;
}

// Keeps the blanks inside the text, which splitting into words would lose. The std::min keeps
// substr from throwing when keyLength lies past the end.
std::string restOfLine(const std::string& line, size_t keyLength)
{
    size_t i = keyLength;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    std::string s = line.substr(std::min(i, line.size()));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

bool number(const std::string& word, double& out, std::string& error, const std::string& label, size_t line)
{
    const NumberStatus s = ParseDouble(word, out);
    if (s != NumberStatus::Ok)
        return fail(error, label, line, DescribeNumberProblem(s, word));
    if (!std::isfinite(out))
        return fail(error, label, line, "value is not finite");
    return true;
}

// Needs at least one word in w. The BOUNDED forms give mean and deviation, and the bounds are
// turned into probabilities; the -B forms give the bounds as the 0.001 and 0.999 quantiles, and
// mean and deviation follow from them.
bool variableFromWords(const std::vector<std::string>& w, Variable& v, std::string& error, const std::string& label,
                       size_t line)
{
    v = Variable{};
    v.name = w[0];
    // Gives an empty string past the end, so the layout can be tested before the number of words
    // is checked.
    auto upper = [&](size_t i) { return i < w.size() ? ToUpperAscii(w[i]) : std::string(); };
    if (upper(1) == "BOUNDED" && (upper(2) == "NORMAL" || upper(2) == "LOGNORMAL-N")) {
        if (w.size() < 7)
            return fail(error, label, line, "expected name, distribution, mean, deviation, lower and upper bound");
        v.distribution = "BOUNDED " + upper(2);
        v.logSpace = upper(2) == "LOGNORMAL-N";
        if (!number(w[3], v.mean, error, label, line) || !number(w[4], v.sd, error, label, line)
            || !number(w[5], v.lower, error, label, line) || !number(w[6], v.upper, error, label, line))
            return false;
        if (!(v.sd > 0))
            return fail(error, label, line, "the standard deviation must be above 0");
        if (!(v.lower < v.upper))
            return fail(error, label, line, "the lower bound must lie below the upper bound");
        if (v.logSpace && !(v.lower > 0))
            return fail(error, label, line, "a log-normal variable needs bounds above 0");
        // Only the bounds are put through the logarithm: for LOGNORMAL-N the mean and deviation
        // are taken as those of the natural logarithm already.
        const double lo = v.logSpace ? std::log(v.lower) : v.lower;
        const double hi = v.logSpace ? std::log(v.upper) : v.upper;
        v.pLow = unc::NormalCdf((lo - v.mean) / v.sd);
        v.pHigh = unc::NormalCdf((hi - v.mean) / v.sd);
        // StratumOf divides by this difference. With mean 0 and deviation 1, bounds of 10 and 11
        // both have a probability of practically 1 and are refused. The negated test also catches
        // NaN.
        if (!(v.pHigh - v.pLow > 1e-12))
            return fail(error, label, line, "the bounds hold no probability of this distribution");
        return true;
    }
    // NORMAL-B / LOGNORMAL-B in either layout: the distribution is the second
    // word (name dist lower upper init) or the third (name init dist lower upper).
    size_t d = 0;
    if (upper(1) == "NORMAL-B" || upper(1) == "LOGNORMAL-B")
        d = 1;
    else if (upper(2) == "NORMAL-B" || upper(2) == "LOGNORMAL-B")
        d = 2;
    else
        return fail(error, label, line, "no known distribution for \"" + w[0] + "\"");
    if (w.size() < 5)
        return fail(error, label, line, "expected name, distribution, lower and upper bound and initial value");
    v.distribution = upper(d);
    v.logSpace = v.distribution == "LOGNORMAL-B";
    // The bounds are words 2 and 3 in the first layout, 3 and 4 in the second, so the five words
    // checked above cover both. The initial value is not read.
    const size_t lo = d == 1 ? 2 : 3;
    if (!number(w[lo], v.lower, error, label, line) || !number(w[lo + 1], v.upper, error, label, line))
        return false;
    if (!(v.lower < v.upper))
        return fail(error, label, line, "the lower bound must lie below the upper bound");
    if (v.logSpace && !(v.lower > 0))
        return fail(error, label, line, "a log-normal variable needs bounds above 0");
    const double a = v.logSpace ? std::log(v.lower) : v.lower;
    const double b = v.logSpace ? std::log(v.upper) : v.upper;
    // The mean lies midway between the bounds and the deviation puts each bound kZ999 deviations
    // away. Log-normal bounds 1 and 100 give a = 0 and b = 4.60517, so the mean is 2.30259 (a
    // median of 10) and the deviation about 0.745.
    v.mean = 0.5 * (a + b);
    v.sd = (b - a) / (2 * kZ999);
    // Distinct bounds can still have equal logarithms after rounding, giving 0, and very large
    // ones of opposite sign can overflow b - a.
    if (!(v.sd > 0) || !std::isfinite(v.sd))
        return fail(error, label, line, "the bounds are too close or too far apart");
    // These match kZ999: sampling between them reaches from the lower to the upper bound, so
    // changing one means changing the other.
    v.pLow = 0.001;
    v.pHigh = 0.999;
    return true;
}

// Expects p already scaled into pLow to pHigh, as Sample and WorkFileText do; a plain fraction
// from 0 to 1 would disregard the variable's bounds.
double valueAt(const Variable& v, double p)
{
    const double x = v.mean + v.sd * unc::InverseNormal(p);
    const double value = v.logSpace ? std::exp(x) : x;
    // Rounding at the far ends must not step over the bounds.
    if (v.distribution.rfind("BOUNDED", 0) == 0)
        return std::clamp(value, v.lower, v.upper);
    return value;
}

} // namespace

bool ParseInput(const std::string& text, const std::string& label, Input& out, std::string& error)
{
    out = Input{};
    const std::vector<std::string> lines = SplitLines(text);
    bool haveObs = false, haveSeed = false, dataset = false;
    // Shared by both loops: the first stops with i just past the DATASET: line, because ++i runs
    // before dataset is tested, and the second goes on from there.
    size_t i = 0;
    for (; i < lines.size() && !dataset; ++i) {
        const std::vector<std::string> w = SplitBlankWords(lines[i]);
        if (w.empty())
            continue;
        const std::string key = ToUpperAscii(w[0]);
        if (key == "DATASET:") {
            dataset = true;
        } else if (key == "LHSTITL") {
            // The key is searched for because blanks may precede it; working on the line itself
            // keeps the title's case and inner blanks.
            out.title = restOfLine(lines[i], lines[i].find(w[0]) + w[0].size());
        } else if (key == "LHSMSG" || key == "LHSOUT") {
            if (w.size() != 2)
                return fail(error, label, i + 1, key + " needs one file name");
            (key == "LHSMSG" ? out.messageFile : out.sampleFile) = w[1];
        } else if (key == "LHSRPTS") {
            for (size_t k = 1; k < w.size(); ++k)
                if (ToUpperAscii(w[k]) == "HIST")
                    out.histograms = true;
        } else if (key == "LHSPVAL") {
            int v = 0;
            if (w.size() != 2 || ParseIntInRange(w[1], v, 0, 2) != NumberStatus::Ok)
                return fail(error, label, i + 1, "LHSPVAL needs 0, 1 or 2");
        } else if (key == "LHSOPTS") {
            const std::string opts = ToUpperAscii(restOfLine(lines[i], lines[i].find(w[0]) + w[0].size()));
            if (opts.find("RANDOM SAMPLE") != std::string::npos)
                out.randomSample = true;
        } else if (key == "LHSOBS") {
            if (w.size() != 2 || ParseIntInRange(w[1], out.samples, 1, kMaxSamples) != NumberStatus::Ok)
                return fail(error, label, i + 1, "LHSOBS needs a number of samples from 1 to 100000");
            haveObs = true;
        } else if (key == "LHSSEED") {
            long long seed = 0;
            // Negative seeds are refused here, before Sample casts the seed to an unsigned type.
            if (w.size() != 2 || ParseLong(w[1], seed) != NumberStatus::Ok || seed < 0)
                return fail(error, label, i + 1, "LHSSEED needs a whole number from 0 up");
            out.seed = seed;
            haveSeed = true;
        } else {
            return fail(error, label, i + 1, "unknown header key \"" + w[0] + "\"");
        }
    }
    if (!dataset)
        return fail(error, label, lines.size(), "no DATASET: line");
    // Sample count and sample file are required; a missing title, message file or seed is
    // accepted.
    if (!haveObs)
        return fail(error, label, i, "no LHSOBS line");
    if (out.sampleFile.empty())
        return fail(error, label, i, "no LHSOUT line");
    if (!haveSeed)
        out.seed = 0;
    for (; i < lines.size(); ++i) {
        const std::vector<std::string> w = SplitBlankWords(lines[i]);
        if (w.empty())
            continue;
        if (ToUpperAscii(w[0]) == "CORRELATE") {
            out.correlations.push_back(lines[i]);
            continue;
        }
        // Tested before adding, so exactly 2000 variables still fit.
        if (out.variables.size() == kMaxVariables)
            return fail(error, label, i + 1, "more than 2000 variables");
        Variable v;
        if (!variableFromWords(w, v, error, label, i + 1))
            return false;
        // Names differing only in case count as the same. The scan is quadratic, but the variable
        // limit keeps it below two million comparisons.
        for (const Variable& other : out.variables)
            if (EqualsNoCase(other.name, v.name))
                return fail(error, label, i + 1, "variable \"" + v.name + "\" given twice");
        out.variables.push_back(v);
    }
    if (out.variables.empty())
        return fail(error, label, lines.size(), "no variables after DATASET:");
    // The separate limits alone would allow 100000 * 2000 = 2e8 values; this holds the table to
    // 2e7 doubles, about 160 MB.
    if (static_cast<double>(out.samples) * static_cast<double>(out.variables.size()) > 2e7)
        return fail(error, label, lines.size(), "too many values to sample");
    return true;
}

// For a Latin hypercube, each variable's probability interval is cut into n equal strata and every
// stratum is used once, in shuffled order. With n = 4, stratum 2 and u = 0.5, f is 2.5 / 4 =
// 0.625; for pLow 0.001 and pHigh 0.999 that gives p = 0.62475. A random sample uses u as f
// directly.
std::vector<double> Sample(const Input& in)
{
    const size_t n = static_cast<size_t>(in.samples), m = in.variables.size();
    std::vector<double> values(n * m, 0.0);
    // One generator serves all variables in turn, so the order of draws is part of the result:
    // reordering loops or variables changes the table for a given seed, while a variable added at
    // the end leaves the earlier columns alone.
    unc::Random random(static_cast<uint64_t>(in.seed));
    std::vector<size_t> strata(n);
    for (size_t j = 0; j < m; ++j) {
        const Variable& v = in.variables[j];
        // Each variable starts again from 0 to n - 1 and gets its own shuffle, so the strata of
        // different variables are paired at random.
        std::iota(strata.begin(), strata.end(), 0);
        if (!in.randomSample)
            for (size_t k = n; k > 1; --k)
                std::swap(strata[k - 1], strata[random.Below(k)]);
        for (size_t i = 0; i < n; ++i) {
            const double u = random.Uniform();
            const double f = in.randomSample ? u : (static_cast<double>(strata[i]) + u) / static_cast<double>(n);
            values[i * m + j] = valueAt(v, v.pLow + (v.pHigh - v.pLow) * f);
        }
    }
    return values;
}

// Undoes valueAt and the scaling in Sample: f = 0.625 with n = 4 gives floor(2.5) = 2. A value on
// the upper bound gives f = 1 and would land in stratum n, so the clamp puts it in the last one. A
// log-space value must be above 0.
int StratumOf(const Variable& v, double value, int n)
{
    const double x = v.logSpace ? std::log(value) : value;
    const double p = unc::NormalCdf((x - v.mean) / v.sd);
    const double f = (p - v.pLow) / (v.pHigh - v.pLow);
    return std::clamp(static_cast<int>(std::floor(f * n)), 0, n - 1);
}

// The sample file: a few header lines, then after "@SAMPLEDATA" one row per
// sample, each beginning with a blank and holding the sample number, the
// number of variables and the values, separated by single blanks:
//   @SAMPLEDATA
//    1 2 1.412345E+00 5.000000E-01
// So blank-separated tokens run on across the line ends, the last value of a
// row carrying the line feed.
std::string SampleFileText(const Input& in, const std::vector<double>& values)
{
    const size_t m = in.variables.size();
    // The fixed words before the title keep a title that begins with "@SAMPLEDATA" from being read
    // as that keyword by ParseSampleFile.
    std::string out = "LHS sample of: " + in.title + "\n";
    out += "@NOBS " + std::to_string(in.samples) + "\n";
    out += "@NVAR " + std::to_string(m) + "\n";
    out += "@VARIABLES";
    // The names follow the column order of the table; ParseSampleFile matches names to values by
    // position.
    for (const Variable& v : in.variables)
        out += " " + v.name;
    out += "\n@SAMPLEDATA\n";
    for (int i = 0; i < in.samples; ++i) {
        // Counting from 1 without gaps is what ParseSampleFile demands of the sample numbers.
        out += " " + std::to_string(i + 1) + " " + std::to_string(m);
        for (size_t j = 0; j < m; ++j)
            out += " " + unc::SampleText(values[static_cast<size_t>(i) * m + j]);
        out += "\n";
    }
    return out;
}

std::string MessageFileText(const Input& in, const std::string& inputName)
{
    std::string out = "RUNLHS (stand-in) messages\n";
    out += "Input file: " + inputName + "\n";
    out += "Title: " + in.title + "\n";
    out += "Samples: " + std::to_string(in.samples) + "\n";
    out += "Variables: " + std::to_string(in.variables.size()) + "\n";
    out += "Seed: " + std::to_string(in.seed) + "\n";
    out += std::string("Method: ") + (in.randomSample ? "random sample" : "Latin hypercube") + "\n";
    // Sample draws the variables independently, so each CORRELATE line that ParseInput kept is
    // reported here as having no effect.
    for (const std::string& c : in.correlations)
        out += "Note: correlation not imposed: " + c + "\n";
    out += "Sample written to " + in.sampleFile + "\n";
    return out;
}

// The number selects which text is built; one without a case gives an empty string.
std::string WorkFileText(int number, const Input& in, const std::vector<double>& values)
{
    const size_t n = static_cast<size_t>(in.samples), m = in.variables.size();
    char buf[256];
    std::string out;
    switch (number) {
    case 2:
        out = "Variables as read\n";
        for (const Variable& v : in.variables) {
            std::snprintf(buf, sizeof buf, "%-20s %-20s mean %.6E sd %.6E bounds %.6E %.6E\n", v.name.c_str(),
                          v.distribution.c_str(), v.mean, v.sd, v.lower, v.upper);
            out += buf;
        }
        break;
    case 3:
        out = "Sample";
        for (const Variable& v : in.variables)
            out += " " + v.name;
        out += "\n";
        for (size_t i = 0; i < n; ++i) {
            out += std::to_string(i + 1);
            for (size_t j = 0; j < m; ++j)
                out += " " + unc::SampleText(values[i * m + j]);
            out += "\n";
        }
        break;
    case 7: {
        // Spearman rank correlation of every pair of variables.
        std::vector<std::vector<double>> ranks(m, std::vector<double>(n));
        for (size_t j = 0; j < m; ++j) {
            std::vector<size_t> order(n);
            std::iota(order.begin(), order.end(), 0);
            // Equal values get different ranks in sample order, not a shared average, so the ranks
            // are always 0 to n - 1 and their mean is (n - 1) / 2.
            std::stable_sort(order.begin(), order.end(),
                             [&](size_t a, size_t b) { return values[a * m + j] < values[b * m + j]; });
            // Turns the sorted order into ranks: values 5, 2, 9 sort as samples 1, 0, 2, which
            // gives the ranks 1, 0, 2.
            for (size_t r = 0; r < n; ++r)
                ranks[j][order[r]] = static_cast<double>(r);
        }
        out = "Rank correlations of the sample\n";
        const double mean = (static_cast<double>(n) - 1) / 2;
        for (size_t a = 0; a < m; ++a) {
            for (size_t b = 0; b < m; ++b) {
                // For three samples the mean rank is 1 and saa = sbb = 2; a variable falling
                // exactly as the other rises gives sab = -2 and r = -1.
                double sab = 0, saa = 0, sbb = 0;
                for (size_t i = 0; i < n; ++i) {
                    sab += (ranks[a][i] - mean) * (ranks[b][i] - mean);
                    saa += (ranks[a][i] - mean) * (ranks[a][i] - mean);
                    sbb += (ranks[b][i] - mean) * (ranks[b][i] - mean);
                }
                // With a single sample the sums are 0, so the diagonal is set to 1 and the rest to
                // 0 instead of dividing 0 by 0.
                const double r = (saa > 0 && sbb > 0) ? sab / std::sqrt(saa * sbb) : (a == b ? 1.0 : 0.0);
                std::snprintf(buf, sizeof buf, " %7.4f", r);
                out += buf;
            }
            out += "\n";
        }
        break;
    }
    case 8:
        out = "Histograms (ten classes of equal probability)\n";
        // The heading is returned even when no histograms were asked for.
        if (!in.histograms)
            break;
        for (size_t j = 0; j < m; ++j) {
            std::vector<int> counts(10, 0);
            // StratumOf clamps to 0 to 9, so the index stays inside counts. A Latin hypercube of
            // 100 samples puts 10 in each class, apart from rounding at class edges.
            for (size_t i = 0; i < n; ++i)
                ++counts[static_cast<size_t>(StratumOf(in.variables[j], values[i * m + j], 10))];
            out += in.variables[j].name + ":";
            for (int c : counts)
                out += " " + std::to_string(c);
            out += "\n";
        }
        break;
    case 9:
        out = "Strata bounds\n";
        for (const Variable& v : in.variables) {
            out += v.name + ":";
            // Both ends are printed, so 4 samples give 5 bounds. Above 20 samples the listed
            // strata are wider than those Sample used. ParseInput's minimum of one sample keeps
            // the division below from being by 0.
            const int strata = std::min<int>(in.samples, 20);
            for (int k = 0; k <= strata; ++k)
                out += " " + unc::SampleText(valueAt(v, v.pLow + (v.pHigh - v.pLow) * k / strata));
            out += "\n";
        }
        break;
    default:
        break;
    }
    return out;
}

} // namespace nivor::lhs
