/*
 * Turns a text of named expressions into numbers and fills template files with them. A
 * recursive-descent evaluator works out one expression at a time against the map of values known
 * so far, and each result goes into that map before the next line is read. Only when the whole
 * input has parsed are the templates filled and the model input files written, in the order
 * listed. The last function does this for each derivation input in the calibration folder. Apart
 * from the files on disk, nothing is kept from one input to the next.
 */
#include "standins/pest/par2par.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "standins/pest/pestcontrol.h"
#include "standins/pest/pestfiles.h"

#include <cctype>
#include <cmath>

namespace nivor::pest {

namespace {

// Parentheses, function arguments, signs and exponents each go one level deeper, which bounds the
// call stack. A long sum or product costs no depth, because expr and term loop over their
// operands.
constexpr int kMaxDepth = 200;  // nesting of parentheses and powers

// Precedence lies in the call chain: expr (+ -) calls term (* /), then unary (signs), power (^)
// and primary (numbers, names, parentheses). Text and values are held by reference, so both must
// outlive the parser.
class Parser {
public:
    Parser(const std::string& s, const std::map<std::string, double>& v) : m_s(s), m_values(v) {}

    bool Run(double& out, std::string& error)
    {
        out = expr(0);
        skip();
        // Text left over after a complete expression is a fault: "1 2" evaluates to 1 and then
        // stops at "2". A fault inside the expression has already moved the position to the end,
        // so it is not reported a second time here.
        if (m_error.empty() && m_p != m_s.size())
            m_error = "unexpected \"" + m_s.substr(m_p, 12) + "\"";
        if (m_error.empty() && !std::isfinite(out))
            m_error = "the value is not finite";
        error = m_error;
        return m_error.empty();
    }

private:
    void skip()
    {
        while (m_p < m_s.size() && (m_s[m_p] == ' ' || m_s[m_p] == '\t'))
            ++m_p;
    }
    bool eat(char c)
    {
        skip();
        if (m_p < m_s.size() && m_s[m_p] == c) {
            ++m_p;
            return true;
        }
        return false;
    }
    // Keeps the first fault only and jumps to the end of the text. From there eat finds nothing,
    // so the loops in expr and term end and the callers unwind without checking for errors; the
    // returned 0 is a mere placeholder.
    double bad(const std::string& what)
    {
        if (m_error.empty())
            m_error = what;
        m_p = m_s.size();
        return 0;
    }
    double expr(int depth)
    {
        if (depth > kMaxDepth)
            return bad("expression nested too deeply");
        // Adding to v from left to right makes the operators left-associative: 8-3-2 is 3, not 7.
        double v = term(depth);
        for (;;) {
            if (eat('+'))
                v += term(depth);
            else if (eat('-'))
                v -= term(depth);
            else
                return v;
        }
    }
    double term(int depth)
    {
        double v = unary(depth);
        for (;;) {
            if (eat('*')) {
                v *= unary(depth);
            } else if (eat('/')) {
                const double d = unary(depth);
                // The result would otherwise be infinite or NaN, and a later step could hide it:
                // 1/(1/0) would come out as 0.
                if (d == 0)
                    return bad("division by zero");
                v /= d;
            } else {
                return v;
            }
        }
    }
    double power(int depth)
    {
        if (depth > kMaxDepth)
            return bad("expression nested too deeply");
        const double b = primary(depth);
        if (eat('^')) {
            // The exponent is read through unary, so it may carry a sign (2^-1 is 0.5) and powers
            // group from the right: 2^3^2 is 2^9 = 512.
            const double e = unary(depth + 1);
            const double r = std::pow(b, e);
            // Catches overflow, zero to a negative power, and a negative base with a fractional
            // exponent, for which pow gives NaN.
            if (!std::isfinite(r))
                return bad("power out of range");
            return r;
        }
        return b;
    }
    // A sign applies to the power it stands before: -2^2 is -4.
    double unary(int depth)
    {
        if (depth > kMaxDepth)
            return bad("expression nested too deeply");
        if (eat('-'))
            return -unary(depth + 1);
        if (eat('+'))
            return unary(depth + 1);
        return power(depth);
    }
    double primary(int depth)
    {
        skip();
        if (depth > kMaxDepth)
            return bad("expression nested too deeply");
        if (eat('(')) {
            const double v = expr(depth + 1);
            if (!eat(')'))
                return bad("missing \")\"");
            return v;
        }
        if (m_p >= m_s.size())
            return bad("expression ends early");
        const char c = m_s[m_p];
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            double v = 0;
            std::size_t used = 0;
            const NumberStatus s = ParseLeadingDouble(std::string_view(m_s).substr(m_p), v, &used);
            if (s != NumberStatus::Ok)
                return bad(DescribeNumberProblem(s, m_s.substr(m_p, 20)));
            m_p += used;
            return v;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t e = m_p;
            while (e < m_s.size() && (std::isalnum(static_cast<unsigned char>(m_s[e])) || m_s[e] == '_'))
                ++e;
            // The map's keys are lower case, so the name must be lowered before the lookup;
            // function names gain the same freedom of case.
            const std::string name = ToLowerAscii(m_s.substr(m_p, e - m_p));
            m_p = e;
            skip();
            // Only a following "(" makes a name a function, blanks between them allowed. A
            // parameter called log can therefore still be read as a plain value.
            if (m_p < m_s.size() && m_s[m_p] == '(') {
                ++m_p;
                const double a = expr(depth + 1);
                // A fault inside the argument also ends here, since the position is then at the
                // end of the text. The domain checks below thus never judge the placeholder 0, and
                // the first message stands.
                if (!eat(')'))
                    return bad("missing \")\" after " + name);
                if (name == "log" || name == "ln")
                    return a > 0 ? std::log(a) : bad(name + " of a number not above 0");
                if (name == "log10")
                    return a > 0 ? std::log10(a) : bad(name + " of a number not above 0");
                if (name == "exp") {
                    const double r = std::exp(a);
                    return std::isfinite(r) ? r : bad("exp out of range");
                }
                if (name == "sqrt")
                    return a >= 0 ? std::sqrt(a) : bad("sqrt of a negative number");
                if (name == "abs")
                    return std::fabs(a);
                return bad("unknown function \"" + name + "\"");
            }
            const auto it = m_values.find(name);
            if (it == m_values.end())
                return bad("unknown name \"" + name + "\"");
            return it->second;
        }
        return bad(std::string("unexpected \"") + c + "\"");
    }

    const std::string& m_s;
    const std::map<std::string, double>& m_values;
    std::size_t m_p = 0;
    std::string m_error;
};

} // namespace

bool EvaluateExpression(const std::string& expr, const std::map<std::string, double>& values, double& out,
                        std::string& error)
{
    Parser p(expr, values);
    return p.Run(out, error);
}

Par2ParResult ParsePar2Par(const std::string& text, const std::string& label, Par2ParInput& out)
{
    out = Par2ParInput{};
    const std::vector<std::string> lines = SplitLines(text);
    auto fail = [&](std::size_t k, const std::string& what) {
        return Par2ParResult{false, label + ":" + std::to_string(k + 1) + ": " + what};
    };
    if (lines.size() > 200000)
        return fail(200000, "too many lines");
    enum { None, Params, Files } section = None;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& l = lines[k];
        if (l.size() > 4096)
            return fail(k, "line longer than 4096 characters");
        const std::string lower = ToLowerAscii(l);
        // Headers are recognised anywhere in a line and in any case, before the line is read as
        // data. A section may come again later in the file.
        if (lower.find("* parameter data") != std::string::npos) {
            section = Params;
            continue;
        }
        if (lower.find("* template and model input") != std::string::npos) {
            section = Files;
            continue;
        }
        if (SplitWords(l).empty())
            continue;
        if (section == Params) {
            const std::size_t eq = l.find('=');
            if (eq == std::string::npos)
                return fail(k, "a parameter line is \"name = expression\"");
            const auto nameWords = SplitWords(l.substr(0, eq));
            if (nameWords.size() != 1)
                return fail(k, "a parameter line is \"name = expression\"");
            double v = 0;
            std::string error;
            // Only definitions from earlier lines are visible. With bd_1 = 1.35 already stored,
            // 1-(bd_1/2.65) gives about 0.4906; on a line above bd_1 it would fail as an unknown
            // name. A redefinition may use its own old value: x = 1 followed by x = x+1 leaves 2.
            if (!EvaluateExpression(l.substr(eq + 1), out.values, v, error))
                return fail(k, nameWords[0] + ": " + error);
            out.values[ToLowerAscii(nameWords[0])] = v;
        } else if (section == Files) {
            const auto w = SplitWords(l);
            if (w.size() != 2)
                return fail(k, "a template line names a template and a model input file");
            out.files.emplace_back(w[0], w[1]);
        } else {
            return fail(k, "text before \"* parameter data\"");
        }
    }
    return {true, ""};
}

Par2ParResult RunPar2Par(const std::string& workDir, const std::string& inputFile)
{
    // Names exactly as given: no case folding, a backslash part of the name.
    auto inDir = [&](const std::string& name) { return !name.empty() && name[0] == '/' ? name : JoinPath(workDir, name); };
    const std::string path = inDir(inputFile);
    if (!PathExists(path) || IsDirectory(path))
        return {false, inDir(inputFile) + ": no such file"};
    std::string text;
    FileResult f = ReadFileBytes(path, text);
    if (!f.ok)
        return {false, f.error};
    Par2ParInput in;
    // Parsing finishes before the first write, so a fault in the input leaves every model input
    // file untouched.
    Par2ParResult r = ParsePar2Par(text, inputFile, in);
    if (!r.ok)
        return r;
    // Each pair is checked, filled and written before the next is looked at. A failure at the
    // third template leaves the first two model input files already written.
    for (const auto& [tpl, model] : in.files) {
        const std::string tplPath = inDir(tpl);
        if (!PathExists(tplPath) || IsDirectory(tplPath))
            return {false, inDir(tpl) + ": no such file"};
        std::string tplText, filled;
        f = ReadFileBytes(tplPath, tplText);
        if (!f.ok)
            return {false, f.error};
        const FileOutcome o = FillTemplate(tplText, tpl, in.values, filled);
        if (!o.ok)
            return {false, o.error};
        f = WriteFileAtomic(inDir(model), filled, FileSync::NoSync);
        if (!f.ok)
            return {false, f.error};
    }
    return {true, ""};
}

Par2ParResult RunDerivationInputs(const std::string& workDir)
{
    // The files the workbench writes, by their exact names, in its
    // calibration folder as that is spelt on disk ("pest", or "PEST" in a
    // scenario made on Windows): the wrapper is the workbench's, not the suite's.
    std::vector<std::string> inputs;
    const std::string pest = PestFolderName(workDir);
    // A missing par2par.in is no error; with no inputs at all the function succeeds without doing
    // anything.
    if (PathExists(JoinPath(workDir, JoinPath(pest, "par2par.in"))))
        inputs.push_back(JoinPath(pest, "par2par.in"));
    const std::string pestDir = JoinPath(workDir, pest);
    if (IsDirectory(pestDir))
        for (const std::string& n : FindFilesToList(pestDir, "p2pcul*.in", FindKind::Files))
            if (n.rfind("p2pcul", 0) == 0 && n.size() > 3 && n.compare(n.size() - 3, 3, ".in") == 0)
                inputs.push_back(JoinPath(pest, n));
    // The list is complete before the first run, so files written by one run cannot add inputs to
    // it. Names inside these inputs are resolved from workDir, not from the calibration folder.
    for (const std::string& in : inputs) {
        const Par2ParResult r = RunPar2Par(workDir, in);
        if (!r.ok)
            return r;
    }
    return {true, ""};
}

} // namespace nivor::pest
