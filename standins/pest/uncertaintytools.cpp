/*
 * Runs four console tools as functions that return an exit code, three fed by scripted answers and
 * one by a file argument. A Session hands out the answers one line at a time and keeps the reason
 * for a failure, so the tools chain their questions with || and the order of the calls is the
 * order of the answer lines. PREDUNC7, RANDPAR and PEST2LHS read the control file, then cut the
 * uncertainty matrix down to the adjustable parameters with adjustableCovariance before they write
 * anything. RUNLHS instead parses a sampling input file and writes the sample, a message file and
 * work files.
 */
#include "standins/pest/uncertaintytools.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestparameters.h"
#include "standins/pest/lhsinput.h"
#include "standins/pest/uncertaintyfiles.h"

#include <cmath>
#include <cstdio>

namespace nivor::unc {
namespace {

// Returns the failure exit code so that a tool can end in one statement. The reason goes to
// standard error, apart from the questions on standard output.
int refuse(const char* tool, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", tool, message.c_str());
    return 2;
}

// One run's answers together with its pending error. Members report failure by returning false
// with the reason in error, which callers pass straight to refuse.
struct Session {
    const char* tool;
    Answers answers;
    std::string folder;
    std::string error;

    bool ask(const std::string& question, std::string& answer)
    {
        if (answers.Ask(question, answer))
            return true;
        error = "standard input ended before the answer to \"" + question + "\"";
        return false;
    }
    bool askChoice(const std::string& question, const std::vector<std::string>& choices, std::string& answer)
    {
        if (!ask(question, answer))
            return false;
        // Only the first word counts, in lower case: "N normal" becomes "n". A blank line becomes
        // an empty answer, which no caller lists as a choice, so it is refused.
        const std::vector<std::string> w = SplitBlankWords(answer);
        answer = w.empty() ? std::string() : ToLowerAscii(w[0]);
        for (const std::string& c : choices)
            if (answer == c)
                return true;
        error = "answer \"" + answer + "\" to \"" + question + "\" is not one this stand-in handles";
        return false;
    }
    bool askCount(const std::string& question, int& n)
    {
        std::string answer;
        if (!ask(question, answer))
            return false;
        if (ParseIntInRange(answer, n, 1, 100000) != NumberStatus::Ok) {
            error = "the number of sets must be from 1 to 100000, not \"" + answer + "\"";
            return false;
        }
        return true;
    }
    bool askSeed(const std::string& question, int64_t fallback, int64_t& seed)
    {
        std::string answer;
        if (!ask(question, answer))
            return false;
        // A blank line is a valid answer and picks the fallback. Input that has ended is not,
        // since ask has already failed by then.
        if (SplitBlankWords(answer).empty()) {
            seed = fallback;
            return true;
        }
        long long v = 0;
        if (ParseLong(answer, v) != NumberStatus::Ok || v < 0) {
            error = "the seed must be a whole number from 0 up, not \"" + answer + "\"";
            return false;
        }
        seed = v;
        return true;
    }
    bool readControl(const std::string& question, std::vector<PestParameter>& params)
    {
        std::string answer;
        // The && keeps the reader from running on an answer that never came, so the error about
        // ended input is not replaced by one about a file.
        return ask(question, answer) && ReadPestParameters(ResolveAnswerPath(folder, answer), params, error);
    }
    bool readUncertainty(const std::string& question, Matrix& cov)
    {
        std::string answer;
        // The folder serves twice: to find the uncertainty file itself and, inside the reader, to
        // find a matrix file named in it.
        return ask(question, answer) && ReadUncertaintyFile(ResolveAnswerPath(folder, answer), folder, cov, error);
    }
    bool write(const std::string& name, const std::string& text)
    {
        const FileResult r = WriteFileAtomic(ResolveAnswerPath(folder, name), text);
        if (!r.ok)
            error = r.error;
        return r.ok;
    }
};

// The covariance of the adjustable parameters, in control-file order, with
// log parameters in log10 space as the uncertainty file gives them.
bool adjustableCovariance(const std::vector<PestParameter>& params, const Matrix& all, Matrix& out,
                          std::vector<size_t>& which, std::string& error)
{
    out = Matrix{};
    // Index a of the result belongs to params[which[a]]. With one parameter that is not adjustable
    // followed by two that are, which ends up as {1, 2}.
    which.clear();
    std::vector<int> rows;
    for (size_t i = 0; i < params.size(); ++i) {
        if (!params[i].IsAdjustable())
            continue;
        // Matched by name because the two files may list the parameters in different orders.
        const int r = all.Find(params[i].name);
        if (r < 0) {
            error = "parameter \"" + params[i].name + "\" has no uncertainty in the uncertainty file";
            return false;
        }
        // Logarithms of these values are taken later, and zero or less would give no finite
        // number. The negated comparison refuses a NaN as well.
        if (params[i].IsLog() && !(params[i].initial > 0 && params[i].lower > 0)) {
            error = "log parameter \"" + params[i].name + "\" needs an initial value and bounds above 0";
            return false;
        }
        which.push_back(i);
        rows.push_back(r);
        out.names.push_back(params[i].name);
    }
    const size_t n = rows.size();
    out.values.assign(n * n, 0.0);
    // Row and column both go through rows, so a covariance stays with its pair. With b, k in the
    // uncertainty file and k, b in the control file, rows is {1, 0} and out.At(0, 1) comes from
    // all.At(1, 0).
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b)
            out.At(a, b) = all.At(static_cast<size_t>(rows[a]), static_cast<size_t>(rows[b]));
    return true;
}

} // namespace

// The matrix written is the one read from the uncertainty file, reduced to the adjustable
// parameters and put in control-file order. No observation enters the result.
int Predunc7Main(const std::string& input, const std::string& folder)
{
    Session s{"PREDUNC7", Answers(input), folder, {}};
    std::vector<PestParameter> params;
    Matrix prior, posterior;
    std::vector<size_t> which;
    std::string choice, outName;
    if (!s.readControl("Enter name of PEST control file:", params)
        || !s.askChoice("Enter 1 to compute the posterior parameter covariance matrix:", {"1"}, choice)
        || !s.readUncertainty("Enter name of parameter uncertainty file:", prior))
        return refuse(s.tool, s.error);
    if (!adjustableCovariance(params, prior, posterior, which, s.error))
        return refuse(s.tool, s.error);
    if (!s.ask("Enter name for the posterior covariance matrix file:", outName)
        || !s.askChoice("Enter 1 to write it in matrix file format:", {"1"}, choice))
        return refuse(s.tool, s.error);
    // Tested after the last answer but before the write, so an empty matrix never reaches a file.
    if (posterior.Size() == 0)
        return refuse(s.tool, "the control file has no adjustable parameter");
    if (!s.write(outName, MatrixFileText(posterior)))
        return refuse(s.tool, s.error);
    std::printf("Posterior covariance matrix written to file %s.\n", outName.c_str());
    return 0;
}

// Draws each set in the transformed space (log10 for log parameters), maps it back, and writes one
// value file per set and, on request, one table of all sets.
int RandparMain(const std::string& input, const std::string& folder)
{
    Session s{"RANDPAR", Answers(input), folder, {}};
    std::vector<PestParameter> params;
    std::string dist, means, bounds, tied = "n", tableName, base;
    Matrix all, cov;
    std::vector<size_t> which;
    int sets = 0;
    int64_t seed = 1;
    if (!s.readControl("Enter name of PEST control file:", params)
        || !s.askChoice("Use normal (n) or uniform (u) distributions?", {"n", "u"}, dist)
        || !s.askChoice("Means from the control file's initial values (e)?", {"e"}, means)
        || !s.askChoice("Keep every parameter within its bounds (y/n)?", {"y", "n"}, bounds))
        return refuse(s.tool, s.error);
    bool anyTied = false;
    for (const PestParameter& p : params)
        anyTied = anyTied || p.transform == "tied";
    // Asked only when some parameter is tied, so the number of answer lines depends on the control
    // file. Otherwise tied keeps its starting "n" and the scaling step further down is skipped.
    if (anyTied && !s.askChoice("Tied parameters keep their ratio to their leader (y/n)?", {"y", "n"}, tied))
        return refuse(s.tool, s.error);
    if (!s.readUncertainty("Enter name of parameter uncertainty file:", all)
        || !adjustableCovariance(params, all, cov, which, s.error)
        || !s.ask("Enter name of a table file of all sets [<Enter> for none]:", tableName)
        || !s.ask("Enter filename base for parameter value files:", base)
        || !s.askCount("How many sets?", sets) || !s.askSeed("Enter seed [<Enter> for 1]:", 1, seed))
        return refuse(s.tool, s.error);
    std::vector<double> lower;
    // The triangle turns independent normal draws into draws with this covariance. The test also
    // applies to uniform draws, which never use the triangle.
    if (!Cholesky(cov, lower))
        return refuse(s.tool, "the covariance matrix is not positive semi-definite");
    const size_t n = which.size();
    auto space = [&](const PestParameter& p, double v) { return p.IsLog() ? std::log10(v) : v; };
    // One generator serves all sets, so a set depends on the seed and on how many draws came
    // before it, rejected attempts included. Changing the order of the draws changes the results
    // for a given seed.
    Random random(static_cast<uint64_t>(seed));
    // An empty table doubles as the sign that none was asked for; the header word "set" keeps it
    // non-empty from here on.
    std::string table = SplitBlankWords(tableName).empty() ? std::string() : "set";
    if (!table.empty()) {
        for (const PestParameter& p : params)
            table += " " + p.name;
        table += "\n";
    }
    std::vector<double> z(n), x(n);
    for (int set = 1; set <= sets; ++set) {
        bool inside = false;
        // A set with a value out of bounds is redrawn whole, at most 100 attempts in all, because
        // redrawing one value alone would break its correlation with the others. If the last
        // attempt is still outside, it is kept and clamped below.
        for (int attempt = 0; attempt < 100 && !inside; ++attempt) {
            for (size_t i = 0; i < n; ++i)
                z[i] = dist == "n" ? random.Normal() : random.Uniform();
            inside = true;
            for (size_t i = 0; i < n; ++i) {
                const PestParameter& p = params[which[i]];
                double t;
                if (dist == "n") {
                    // Adds row i of the triangle times z to the mean. For the covariance rows (4,
                    // 2) and (2, 10) the triangle has rows (2, 0) and (1, 3), so z = (1, -1) moves
                    // the two values by 2 and by 1 - 3 = -2.
                    t = space(p, p.initial);
                    for (size_t k = 0; k <= i; ++k)
                        t += lower[i * n + k] * z[k];
                } else {
                    // Spreads evenly in the transformed space without using the covariance. A log
                    // parameter bounded by 1 and 100 with z = 0.5 gets t = 0 + 2 * 0.5 = 1, which
                    // is the value 10.
                    t = space(p, p.lower) + (space(p, p.upper) - space(p, p.lower)) * z[i];
                }
                x[i] = p.IsLog() ? std::pow(10.0, t) : t;
                if (x[i] < p.lower || x[i] > p.upper)
                    inside = false;
            }
            // When bounds are not kept, the first attempt stands whatever its values.
            if (bounds == "n")
                inside = true;
        }
        // Starting from the initial values gives parameters that were not drawn a line in the file
        // too.
        std::vector<double> value(params.size());
        for (size_t i = 0; i < params.size(); ++i)
            value[i] = params[i].initial;
        for (size_t i = 0; i < n; ++i) {
            const PestParameter& p = params[which[i]];
            // The clamp changes a value only when all attempts failed; a set accepted within its
            // bounds passes through as it is.
            value[which[i]] = bounds == "y" ? std::fmin(std::fmax(x[i], p.lower), p.upper) : x[i];
        }
        // Must follow the step above, since it scales the leader's new value. Initial values of 3
        // for the tied parameter and 2 for its leader, with the leader drawn at 4, give 4 * 3 / 2
        // = 6. A leader that starts at 0 has no ratio, so the tied parameter keeps its own initial
        // value.
        if (tied == "y")
            for (size_t i = 0; i < params.size(); ++i)
                for (size_t l = 0; l < params.size() && params[i].transform == "tied"; ++l)
                    if (params[l].name == params[i].tiedTo && params[l].initial != 0)
                        value[i] = value[l] * params[i].initial / params[l].initial;
        std::string par = "single point\n";
        for (size_t i = 0; i < params.size(); ++i)
            par += FormatParValueLine(params[i].name, SampleText(value[i])) + "\n";
        if (!s.write(base + std::to_string(set) + ".par", par))
            return refuse(s.tool, s.error);
        if (!table.empty()) {
            table += std::to_string(set);
            for (double v : value)
                table += " " + SampleText(v);
            table += "\n";
        }
    }
    // The table goes out last and in one piece, so a run that stops at a value file writes no
    // table.
    if (!table.empty() && !s.write(tableName, table))
        return refuse(s.tool, s.error);
    std::printf("%d parameter value files written.\n", sets);
    return 0;
}

// Builds the whole sampling input in memory and writes it at the end, so a refusal on the way
// leaves no partial file.
int Pest2lhsMain(const std::string& input, const std::string& folder)
{
    Session s{"PEST2LHS", Answers(input), folder, {}};
    std::vector<PestParameter> params;
    std::string choice, controlName, base;
    Matrix all, cov;
    std::vector<size_t> which;
    int samples = 0;
    int64_t seed = 0;
    // Asked directly rather than through readControl because the name as typed is needed again for
    // the title line.
    if (!s.ask("Enter name of PEST control file:", controlName)
        || !ReadPestParameters(ResolveAnswerPath(folder, controlName), params, s.error)
        || !s.askChoice("Enter 1 to take the means from the control file:", {"1"}, choice)
        || !s.askChoice("Enter 1 for normal distributions (log-normal for log parameters):", {"1"}, choice)
        || !s.readUncertainty("Enter name of parameter uncertainty file:", all)
        || !adjustableCovariance(params, all, cov, which, s.error)
        || !s.ask("Enter filename base for the sampling files:", base)
        || !s.askCount("How many samples?", samples) || !s.askSeed("Enter seed [<Enter> for 8675309]:", 8675309, seed))
        return refuse(s.tool, s.error);
    if (which.empty())
        return refuse(s.tool, "the control file has no adjustable parameter");
    std::string out = "LHSTITL Sampling of " + controlName + "\n";
    out += "LHSMSG " + base + ".lmo\n";
    out += "LHSOUT " + base + ".lsp\n";
    out += "LHSPVAL  0\n";
    out += "LHSOBS " + std::to_string(samples) + "\n";
    out += "LHSSEED " + std::to_string(seed) + "\n";
    out += "DATASET:\n";
    const double ln10 = std::log(10.0);
    for (size_t i = 0; i < which.size(); ++i) {
        const PestParameter& p = params[which[i]];
        // fmax turns a negative or NaN variance into 0, so the test below refuses it like a true
        // 0. This also keeps the later division by the variances away from zero.
        const double sd = std::sqrt(std::fmax(cov.At(i, i), 0.0));
        if (!(sd > 0))
            return refuse(s.tool, "parameter \"" + p.name + "\" has no spread in the uncertainty file");
        // The covariance is in log10 space but the line is written in natural logarithms, hence
        // the factor ln 10: a deviation of 0.1 becomes 0.1 * 2.302585 = 0.2302585.
        if (p.IsLog())
            out += p.name + " BOUNDED LOGNORMAL-N " + SampleText(std::log(p.initial)) + " " + SampleText(sd * ln10);
        else
            out += p.name + " BOUNDED NORMAL " + SampleText(p.initial) + " " + SampleText(sd);
        // The bounds are copied as text, so they are not rounded to the digits SampleText writes.
        out += " " + p.lowerText + " " + p.upperText + "\n";
    }
    // Takes each pair once, from above the diagonal. Variances 0.04 and 0.01 with covariance 0.01
    // give 0.01 / 0.02 = 0.5, written as 0.5000. Log parameters need no conversion, as their ln 10
    // factors would cancel in the ratio.
    for (size_t a = 0; a < which.size(); ++a)
        for (size_t b = a + 1; b < which.size(); ++b) {
            const double r = cov.At(a, b) / std::sqrt(cov.At(a, a) * cov.At(b, b));
            if (std::fabs(r) > 1e-6) {
                char buf[64];
                std::snprintf(buf, sizeof buf, " %.4f", r);
                out += "CORRELATE " + cov.names[a] + " " + cov.names[b] + buf + "\n";
            }
        }
    if (!s.write(base + ".dat", out))
        return refuse(s.tool, s.error);
    std::printf("Sampling input written to %s.dat.\n", base.c_str());
    return 0;
}

int RunlhsMain(const std::vector<std::string>& args, const std::string& folder)
{
    const char* tool = "RUNLHS";
    if (args.size() != 1)
        return refuse(tool, "usage: RUNLHS <sampling input file>");
    const std::string path = ResolveAnswerPath(folder, args[0]);
    std::string text, error;
    const FileResult r = ReadFileBytes(path, text);
    if (!r.ok)
        return refuse(tool, r.error);
    lhs::Input in;
    if (!lhs::ParseInput(text, args[0], in, error)) {
        // A failed run must not leave an earlier sample behind as if it were this one's.
        for (const std::string& line : SplitLines(text)) {
            // The name comes from the raw text because the parse has failed. Only a line of
            // exactly two words matches, such as "LHSOUT run.lsp", and a failed removal is added
            // to the message without stopping the loop.
            const std::vector<std::string> w = SplitBlankWords(line);
            if (w.size() == 2 && EqualsNoCase(w[0], "LHSOUT")) {
                const std::string old = ResolveAnswerPath(folder, w[1]);
                if (PathExists(old))
                    if (const FileResult gone = DeleteOneFile(old); !gone.ok)
                        error += "\nthe earlier sample could not be removed: " + gone.error;
            }
        }
        return refuse(tool, error);
    }
    const std::vector<double> values = lhs::Sample(in);
    std::string messageFile = in.messageFile;
    if (messageFile.empty()) {
        // Without a name in the input, the message file is named after the argument: "run.dat"
        // gives "run.lmo", and "run" does too.
        const size_t dot = args[0].rfind('.');
        messageFile = (dot == std::string::npos ? args[0] : args[0].substr(0, dot)) + ".lmo";
    }
    auto write = [&](const std::string& name, const std::string& body) {
        const FileResult w = WriteFileAtomic(ResolveAnswerPath(folder, name), body);
        if (!w.ok)
            error = w.error;
        return w.ok;
    };
    if (!write(in.sampleFile, lhs::SampleFileText(in, values)) || !write(messageFile, lhs::MessageFileText(in, args[0])))
        return refuse(tool, error);
    // The number selects both the file name and the text, so 2 gives lhs_2.out. These names do not
    // depend on the input, so runs in the same folder share them.
    for (int n : {2, 3, 7, 8, 9})
        if (!write("lhs_" + std::to_string(n) + ".out", lhs::WorkFileText(n, in, values)))
            return refuse(tool, error);
    return 0;
}

} // namespace nivor::unc
