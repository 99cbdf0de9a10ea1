#ifndef STANDINS_PEST_UNCERTAINTYFILES_H
#define STANDINS_PEST_UNCERTAINTYFILES_H

// What the uncertainty stand-ins (PREDUNC7, RANDPAR, PEST2LHS) share: the
// answers they read from standard input, the parameter uncertainty file, the
// matrix file that holds a covariance matrix, the normal distribution and a
// seeded generator whose draws are the same on every machine.
//
// Matrix file ("cov.mat"): a line "nrow ncol icode", the rows of numbers,
// then "* row and column names" and one name a line (icode 1), or
// "* row names" and "* column names" (icode 2).
//   2 2 1
//    4.0E-02  0.0E+00
//    0.0E+00  1.0E-02
//   * row and column names
//   bd_1
//   ksat_1
//
// Parameter uncertainty file ("main.unc"):
//   START STANDARD_DEVIATION                START COVARIANCE_MATRIX
//   	std_multiplier 1.0                      	file "pest\cov.mat"
//   	bd_1 0.1                                	variance_multiplier 1.0
//   END STANDARD_DEVIATION                  END COVARIANCE_MATRIX

#include <cstdint>
#include <string>
#include <vector>

namespace nivor::unc {

// Answers read line by line from a text (the program's standard input).
class Answers {
public:
    explicit Answers(std::string text);
    // Prints the question to standard output and takes the next line
    // (without its line end). False when the input has ended.
    bool Ask(const std::string& question, std::string& answer);

private:
    std::vector<std::string> m_lines;
    size_t m_next = 0;
};

// A square matrix with one name per row and column.
struct Matrix {
    std::vector<std::string> names;
    std::vector<double> values;  // row by row
    size_t Size() const { return names.size(); }
    double At(size_t i, size_t j) const { return values[i * names.size() + j]; }
    double& At(size_t i, size_t j) { return values[i * names.size() + j]; }
    int Find(const std::string& name) const;  // without regard to case; -1 when absent
};

bool ParseMatrixFile(const std::string& text, const std::string& label, Matrix& out, std::string& error);
std::string MatrixFileText(const Matrix& m);

// The covariance of the parameters an uncertainty file names. A matrix file
// named there is found from `folder` (the program's working folder),
// backslashes and letter case notwithstanding. Standard deviations are
// squared into a diagonal.
bool ReadUncertaintyFile(const std::string& path, const std::string& folder, Matrix& covariance, std::string& error);

// The file a name given in an answer refers to: relative names from
// `folder`, either separator, any letter case.
std::string ResolveAnswerPath(const std::string& folder, const std::string& name);

// The lower triangle L with L L' = c (a tiny negative pivot from rounding
// counts as zero). False when the matrix is not positive semi-definite.
bool Cholesky(const Matrix& c, std::vector<double>& lower);

double NormalCdf(double x);
// x with NormalCdf(x) = p, for 0 < p < 1.
double InverseNormal(double p);

// A 64-bit generator (splitmix64): the same draws everywhere for a seed.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    uint64_t Next();
    // Uniform in the open interval (0, 1).
    double Uniform();
    double Normal();
    // 0 .. n-1
    size_t Below(size_t n);

private:
    uint64_t m_state;
};

// "1.234567E+00": the form the sampling programs write values in.
std::string SampleText(double value);

} // namespace nivor::unc

#endif
