#ifndef STANDINS_PEST_LHSINPUT_H
#define STANDINS_PEST_LHSINPUT_H

// The sampling input file RUNLHS reads, and the sampling itself. Header
// keys come first, in any order, up to "DATASET:"; then one distribution
// line per variable, in either of two layouts, and optional CORRELATE lines:
//
//   LHSTITL Distribution for Field          title (rest of the line)
//   LHSMSG DistInput\cul1.lmo               message file
//   LHSOUT DistInput\cul1.lsp               sample file
//   LHSRPTS HIST                            reports (HIST: histograms in lhs_8.out)
//   LHSPVAL  0
//   LHSOPTS   RANDOM SAMPLE                 plain random sampling, no strata
//   LHSOBS 50                               number of samples
//   LHSSEED 8675309
//   DATASET:
//   bd_1            NORMAL-B                1           1.8         1.4          name dist lower upper init
//   1g2     520.000000     LOGNORMAL-B     400.000000     700.000000           name init dist lower upper
//   x BOUNDED NORMAL 5 1 2 8                 name dist mean sd lower upper
//   y BOUNDED LOGNORMAL-N 0.5 0.2 1 3        the same for the logarithm
//   CORRELATE bd_1 x 0.3                     recorded, not imposed
//
// NORMAL-B and LOGNORMAL-B put the bounds at the 0.001 and 0.999 quantiles
// of a normal (of its natural logarithm) distribution, which is cut there.

#include <cstdint>
#include <string>
#include <vector>

namespace nivor::lhs {

struct Variable {
    std::string name;
    std::string distribution;  // NORMAL-B, LOGNORMAL-B, BOUNDED NORMAL, BOUNDED LOGNORMAL-N
    bool logSpace = false;     // sampled as the natural logarithm
    double mean = 0;           // of the (log) normal
    double sd = 0;
    double pLow = 0;           // the probabilities the sample is cut to
    double pHigh = 1;
    double lower = 0;          // bounds as given
    double upper = 0;
};

struct Input {
    std::string title;
    std::string messageFile;
    std::string sampleFile;
    bool histograms = false;
    bool randomSample = false;
    int samples = 0;
    int64_t seed = 0;
    std::vector<Variable> variables;
    std::vector<std::string> correlations;  // the CORRELATE lines as given
};

// Parses the text; `label` names it in "label:line: what".
bool ParseInput(const std::string& text, const std::string& label, Input& out, std::string& error);

// samples x variables, row by row: one value per variable and sample. In a
// Latin hypercube each variable's probability range is cut into `samples`
// strata of equal probability and each stratum gives exactly one sample,
// the strata taken in a seeded random order; a random sample draws freely.
std::vector<double> Sample(const Input& in);

// The stratum (0-based) a value of the variable falls in, for n strata.
int StratumOf(const Variable& v, double value, int n);

// The files RUNLHS writes, as texts.
std::string SampleFileText(const Input& in, const std::vector<double>& values);
std::string MessageFileText(const Input& in, const std::string& inputName);
// Work files "lhs_2.out" (the input as understood), "lhs_3.out" (the
// sample), "lhs_7.out" (rank correlations of the sample), "lhs_8.out"
// (histograms), "lhs_9.out" (the strata's bounds).
std::string WorkFileText(int number, const Input& in, const std::vector<double>& values);

} // namespace nivor::lhs

#endif
