/*
 * Reads parameter uncertainties into a named covariance matrix and supplies the numerics for
 * drawing random samples. ReadUncertaintyFile goes through the blocks of an uncertainty file,
 * calls ParseMatrixFile for a block that names a matrix file, and joins the blocks into one
 * matrix; MatrixFileText writes such a matrix back in the form ParseMatrixFile accepts. Cholesky
 * factors a covariance matrix, and Random turns its integer stream into uniform and, through
 * InverseNormal, normal numbers. Readers report failure by returning false with a message that
 * gives file and, where one applies, line.
 */
#include "standins/pest/uncertaintyfiles.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/pestparameters.h"

#include <cmath>
#include <cstdio>

namespace nivor::unc {

Answers::Answers(std::string text) : m_lines(SplitLines(text)) {}

// The question is printed even when no answer is left; in that case the result is false and answer
// keeps its old value. Each success uses up one line, so the order of the calls must match the
// order of the lines.
bool Answers::Ask(const std::string& question, std::string& answer)
{
    std::printf("%s\n", question.c_str());
    if (m_next >= m_lines.size())
        return false;
    answer = m_lines[m_next++];
    return true;
}

// Compares without regard to case, so names differing only in case count as the same parameter in
// the duplicate checks below. Gives the index of the first match, or -1.
int Matrix::Find(const std::string& name) const
{
    for (size_t i = 0; i < names.size(); ++i)
        if (EqualsNoCase(names[i], name))
            return static_cast<int>(i);
    return -1;
}

namespace {

// Always returns false, so a parser can set the message and leave in one return statement. The
// line is 1-based, hence the i + 1 at most callers.
bool fail(std::string& error, const std::string& label, size_t line, const std::string& what)
{
    error = label + ":" + std::to_string(line) + ": " + what;
    return false;
}

} // namespace

// Reads the size line, then n * n numbers row by row, then the names. On failure out may be partly
// filled, so callers may use it only after true.
bool ParseMatrixFile(const std::string& text, const std::string& label, Matrix& out, std::string& error)
{
    out = Matrix{};
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.empty())
        return fail(error, label, 1, "empty matrix file");
    const std::vector<std::string> head = SplitBlankWords(lines[0]);
    int nrow = 0, ncol = 0, icode = 0;
    if (head.size() < 3 || ParseIntInRange(head[0], nrow, 1, 2000) != NumberStatus::Ok
        || ParseIntInRange(head[1], ncol, 1, 2000) != NumberStatus::Ok
        || ParseIntInRange(head[2], icode, 1, 2) != NumberStatus::Ok)
        return fail(error, label, 1, "expected \"nrow ncol icode\" with 1 to 2000 rows and icode 1 or 2");
    if (nrow != ncol)
        return fail(error, label, 1, "a covariance matrix must be square");
    const size_t n = static_cast<size_t>(nrow);
    out.values.reserve(n * n);
    size_t i = 1;
    // Numbers are counted, not lines, so a matrix row may wrap over several lines. A line starting
    // with * ends the numbers early, and the count check after the loop then reports the shortage.
    for (; i < lines.size() && out.values.size() < n * n; ++i) {
        if (!lines[i].empty() && lines[i][0] == '*')
            break;
        for (const std::string& w : SplitBlankWords(lines[i])) {
            double v = 0;
            const NumberStatus s = ParseDouble(w, v);
            if (s != NumberStatus::Ok)
                return fail(error, label, i + 1, DescribeNumberProblem(s, w));
            // Catches surplus numbers on the line that completes the matrix: with n = 2, a fifth
            // number on that line is refused. Surplus on a later line fails the header check
            // instead.
            if (out.values.size() == n * n)
                return fail(error, label, i + 1, "more numbers than the matrix holds");
            out.values.push_back(v);
        }
    }
    // If the text ran out, i already equals the number of the last line; otherwise it is the index
    // of the line that stopped the loop and needs 1 added.
    if (out.values.size() != n * n)
        return fail(error, label, i < lines.size() ? i + 1 : i,
                    "the matrix holds fewer than " + std::to_string(n * n) + " numbers");
    while (i < lines.size() && SplitBlankWords(lines[i]).empty())
        ++i;
    // The header must start in the first column. Only its beginning is compared, so both spellings
    // in the message pass with either icode.
    if (i == lines.size() || lines[i].find("* row") != 0)
        return fail(error, label, i + 1, "expected \"* row and column names\" or \"* row names\"");
    for (++i; i < lines.size() && out.names.size() < n; ++i) {
        const std::vector<std::string> w = SplitBlankWords(lines[i]);
        if (w.empty())
            continue;
        if (w.size() != 1 || lines[i][0] == '*')
            return fail(error, label, i + 1, "expected one name a line");
        if (out.Find(w[0]) >= 0)
            return fail(error, label, i + 1, "name \"" + w[0] + "\" given twice");
        out.names.push_back(w[0]);
    }
    if (out.names.size() != n)
        return fail(error, label, i, "fewer names than rows");
    // icode 2 repeats the names as column names; a covariance matrix needs them equal.
    if (icode == 2) {
        while (i < lines.size() && SplitBlankWords(lines[i]).empty())
            ++i;
        if (i == lines.size() || lines[i].find("* column names") != 0)
            return fail(error, label, i + 1, "expected \"* column names\"");
        size_t c = 0;
        for (++i; i < lines.size() && c < n; ++i) {
            const std::vector<std::string> w = SplitBlankWords(lines[i]);
            if (w.empty())
                continue;
            if (w.size() != 1 || !EqualsNoCase(w[0], out.names[c]))
                return fail(error, label, i + 1, "column names must repeat the row names");
            ++c;
        }
        if (c != n)
            return fail(error, label, i, "fewer column names than columns");
    }
    for (double v : out.values)
        if (!std::isfinite(v))
            return fail(error, label, 1, "a matrix entry is not finite");
    return true;
}

// Writes icode 1, so one list of names serves rows and columns. Values go through SampleText and
// keep seven significant digits, so a matrix read back can differ slightly from the one written.
std::string MatrixFileText(const Matrix& m)
{
    const size_t n = m.Size();
    std::string out = " " + std::to_string(n) + " " + std::to_string(n) + " 1\n";
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j)
            out += " " + SampleText(m.At(i, j));
        out += "\n";
    }
    out += "* row and column names\n";
    for (const std::string& name : m.names)
        out += name + "\n";
    return out;
}

// Takes off surrounding double quotes, then joins the name to folder unless it starts with a
// slash: "cov.mat" in quotes becomes cov.mat inside folder, while /data/cov.mat stays as it is.
std::string ResolveAnswerPath(const std::string& folder, const std::string& name)
{
    // Exactly as answered: no case folding, a backslash part of the name.
    std::string n = name;
    while (n.size() > 2 && n.front() == '"' && n.back() == '"')
        n = n.substr(1, n.size() - 2);
    return (!n.empty() && n.front() == '/') ? n : JoinPath(folder, n);
}

// Builds the matrix in result and hands it over only at the end, so covariance is empty after any
// failure. Matrix files named in the text are looked up from folder, not from the directory of
// path.
bool ReadUncertaintyFile(const std::string& path, const std::string& folder, Matrix& covariance, std::string& error)
{
    covariance = Matrix{};
    std::string text;
    const FileResult r = ReadFileBytes(path, text);
    if (!r.ok) {
        error = r.error;
        return false;
    }
    const std::vector<std::string> lines = SplitLines(text);
    Matrix result;
    enum { None, StdDev, Cov } block = None;
    double multiplier = 1;
    std::vector<std::pair<std::string, double>> stdDevs;
    std::string matrixFile;
    size_t matrixLine = 0; // 1-based line naming matrixFile
    // Appends a block on the diagonal and leaves the entries between old and new parameters at 0,
    // meaning no correlation. With old = 2 and add = 1 the matrix grows to 3 by 3 and the new
    // variance lands at index (2 + 0) * 3 + 2 + 0 = 8. Names are checked against earlier blocks
    // before result is touched.
    auto addBlock = [&](const Matrix& m) -> bool {
        for (const std::string& name : m.names)
            if (result.Find(name) >= 0) {
                error = path + ": parameter \"" + name + "\" has two uncertainties";
                return false;
            }
        const size_t old = result.Size(), add = m.Size(), n = old + add;
        std::vector<double> v(n * n, 0.0);
        for (size_t i = 0; i < old; ++i)
            for (size_t j = 0; j < old; ++j)
                v[i * n + j] = result.At(i, j);
        for (size_t i = 0; i < add; ++i)
            for (size_t j = 0; j < add; ++j)
                v[(old + i) * n + old + j] = m.At(i, j);
        result.names.insert(result.names.end(), m.names.begin(), m.names.end());
        result.values = std::move(v);
        return true;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> w = SplitBlankWords(lines[i]);
        if (w.empty() || w[0][0] == '#')
            continue;
        const std::string key = ToUpperAscii(w[0]);
        if (block == None) {
            if (key == "START" && w.size() >= 2 && ToUpperAscii(w[1]) == "STANDARD_DEVIATION")
                block = StdDev;
            else if (key == "START" && w.size() >= 2 && ToUpperAscii(w[1]) == "COVARIANCE_MATRIX")
                block = Cov;
            else
                return fail(error, path, i + 1, "expected START STANDARD_DEVIATION or START COVARIANCE_MATRIX");
            // State is reset for each block, so a multiplier does not carry over into the next
            // one.
            multiplier = 1;
            stdDevs.clear();
            matrixFile.clear();
            continue;
        }
        // The block is evaluated only here, so a multiplier line works wherever it stands in the
        // block, and the last one counts. This test must precede the two-word check, since END
        // stands alone.
        if (key == "END") {
            Matrix m;
            if (block == StdDev) {
                for (const auto& [name, sd] : stdDevs)
                    m.names.push_back(name);
                m.values.assign(m.names.size() * m.names.size(), 0.0);
                // Deviations are scaled before squaring: a deviation of 0.5 with multiplier 2
                // gives a variance of 1. In a covariance block the multiplier applies to the
                // matrix entries directly.
                for (size_t k = 0; k < stdDevs.size(); ++k)
                    m.At(k, k) = (stdDevs[k].second * multiplier) * (stdDevs[k].second * multiplier);
            } else {
                if (matrixFile.empty())
                    return fail(error, path, i + 1, "the covariance block names no matrix file");
                const std::string mpath = ResolveAnswerPath(folder, matrixFile);
                std::string mtext;
                const FileResult mr = ReadFileBytes(mpath, mtext);
                // Reported at the line that named the file, not at the END line where it is
                // opened.
                if (!mr.ok)
                    return fail(error, path, matrixLine, "the matrix file: " + mr.error);
                if (!ParseMatrixFile(mtext, mpath, m, error))
                    return false;
                for (double& v : m.values)
                    v *= multiplier;
            }
            if (!addBlock(m))
                return false;
            block = None;
            continue;
        }
        if (w.size() < 2)
            return fail(error, path, i + 1, "expected a keyword or name and a value");
        if (block == Cov && ToLowerAscii(w[0]) == "file") {
            // The name is cut from the raw line because splitting at blanks would break a quoted
            // name such as "my cov.mat" in two. Without a pair of quotes the second word is used.
            const size_t q = lines[i].find('"');
            const size_t q2 = q == std::string::npos ? q : lines[i].find('"', q + 1);
            matrixFile = (q2 != std::string::npos) ? lines[i].substr(q + 1, q2 - q - 1) : w[1];
            matrixLine = i + 1;
            continue;
        }
        double v = 0;
        const NumberStatus s = ParseDouble(w[1], v);
        if (s != NumberStatus::Ok)
            return fail(error, path, i + 1, DescribeNumberProblem(s, w[1]));
        const std::string lower = ToLowerAscii(w[0]);
        if (lower == "std_multiplier" || lower == "variance_multiplier") {
            // Written as a negated comparison so that NaN is refused too.
            if (!(v > 0) || !std::isfinite(v))
                return fail(error, path, i + 1, "the multiplier must be above 0");
            multiplier = v;
        } else if (block == StdDev) {
            // Zero is allowed and gives a variance of 0, which Cholesky accepts as a zero pivot.
            if (v < 0 || !std::isfinite(v))
                return fail(error, path, i + 1, "a standard deviation must not be negative");
            stdDevs.emplace_back(w[0], v);
        } else {
            return fail(error, path, i + 1, "unknown keyword \"" + w[0] + "\"");
        }
    }
    if (block != None)
        return fail(error, path, lines.size(), "a block has no END line");
    covariance = std::move(result);
    return true;
}

// Fills lower, row by row in storage, with the triangular L for which L times its transpose gives
// c. It works column by column, since each column needs those to its left, and reads only the
// diagonal and what lies below it. For rows (4, 2) and (2, 3) it gets 2, then 2 / 2 = 1, then the
// root of 3 - 1 = 2. After false, lower is incomplete.
bool Cholesky(const Matrix& c, std::vector<double>& lower)
{
    const size_t n = c.Size();
    lower.assign(n * n, 0.0);
    for (size_t j = 0; j < n; ++j) {
        double d = c.At(j, j);
        for (size_t k = 0; k < j; ++k)
            d -= lower[j * n + k] * lower[j * n + k];
        // Rounding can push a pivot that should be 0 slightly below it, so the tolerance is
        // relative to the diagonal entry: for an entry of 4, down to -4e-9 passes and is taken as
        // 0.
        const double scale = std::fabs(c.At(j, j)) + 1e-300;
        if (d < -1e-9 * scale)
            return false;
        const double ljj = d > 0 ? std::sqrt(d) : 0.0;
        lower[j * n + j] = ljj;
        for (size_t i = j + 1; i < n; ++i) {
            double s = c.At(i, j);
            for (size_t k = 0; k < j; ++k)
                s -= lower[i * n + k] * lower[j * n + k];
            // A zero pivot sets the rest of its column to 0 instead of dividing by it.
            lower[i * n + j] = ljj > 0 ? s / ljj : 0.0;
        }
    }
    return true;
}

// Using erfc keeps small probabilities accurate far below 0, where 1 + erf would cancel to
// nothing.
double NormalCdf(double x)
{
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

double InverseNormal(double p)
{
    // Rational first guess, then Newton steps on the exact distribution.
    static const double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                               1.383577518672690e+02, -3.066479806614716e+01, 2.506628277459239e+00};
    static const double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                               6.680131188771972e+01, -1.328068155288572e+01};
    static const double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                               -2.549732539343734e+00, 4.374664141464968e+00, 2.938163982698783e+00};
    static const double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                               3.754408661907416e+00};
    // Ends are moved inward so that the logarithms below stay finite. The negated test also sends
    // NaN to the low end.
    if (!(p > 0.0))
        p = 1e-300;
    if (!(p < 1.0))
        p = 1.0 - 1e-16;
    double x;
    // The tails have their own formula, and the upper one mirrors the lower: 0.99 is computed from
    // 1 - p = 0.01 with the sign turned.
    if (p < 0.02425) {
        const double q = std::sqrt(-2 * std::log(p));
        x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5])
            / ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    } else if (p > 1 - 0.02425) {
        const double q = std::sqrt(-2 * std::log(1 - p));
        x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5])
            / ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    } else {
        const double q = p - 0.5, r = q * q;
        x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q
            / (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
    }
    for (int i = 0; i < 2; ++i) {
        const double e = NormalCdf(x) - p;
        const double density = std::exp(-0.5 * x * x) / std::sqrt(2 * M_PI);
        // A density that has underflowed to 0 would make the step divide by zero, so the guess is
        // then kept.
        if (density > 0)
            x -= e / density;
    }
    return x;
}

// SplitMix64: the state moves by a fixed odd step and the shifts and multiplications scramble a
// copy of it. The same starting state therefore repeats the same sequence, and changing any
// constant changes all samples drawn.
uint64_t Random::Next()
{
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Random::Uniform()
{
    // 53 random bits, shifted half a step off 0 so that neither end is drawn.
    return (static_cast<double>(Next() >> 11) + 0.5) / 9007199254740992.0;
}

// Inversion takes exactly one Next() per normal number, so the stream position depends only on how
// many numbers were drawn.
double Random::Normal()
{
    return InverseNormal(Uniform());
}

// Result is below n, for example 7 for a drawn 27 and n = 10. For n = 0 it returns 0 without
// advancing the stream, and that 0 is no valid index into an empty list.
size_t Random::Below(size_t n)
{
    return n == 0 ? 0 : static_cast<size_t>(Next() % n);
}

std::string SampleText(double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6E", value);
    return buf;
}

} // namespace nivor::unc
