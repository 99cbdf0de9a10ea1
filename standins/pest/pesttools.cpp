/*
 * Entry points of small command-line programs that stand in for the PEST suite, with two functions
 * that other code can call. A program checks its arguments, resolves file names against the
 * current folder through the helpers at the top, and returns the process exit code. The control
 * file editors parse the file first for its values, then change a copy of its text lines found by
 * section header, so sections they don't touch pass through as read. The programs that run the
 * model hand full parameter value sets to RunModel, one set at a time in the same folder. Failures
 * go to the error stream under the program's name, and the output file is written as the last
 * step, once everything before it has succeeded.
 */
#include "standins/pest/pesttools.h"

#include "shared/checkednumbers.h"
#include "shared/enginepass.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/process.h"
#include "standins/pest/beonet.h"
#include "standins/pest/par2par.h"
#include "standins/pest/pestcontrol.h"
#include "standins/pest/pestestimate.h"
#include "standins/pest/pestfiles.h"
#include "standins/pest/pestmodel.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <set>

namespace nivor::pest {

namespace {

// Asked anew on each call, so relative names follow the process's folder at that moment.
std::string here()
{
    return GetCurrentDir();
}

// "pest/main" or "pest/main.pst" -> the path without ".pst", in the current folder.
std::string caseBaseOf(const std::string& arg)
{
    std::string p = PathInDir(here(), arg);
    // The size test keeps a name that is nothing but ".pst" whole, and the match is
    // case-sensitive. Callers append the extension they need to the result, so "main" and
    // "main.pst" lead to the same files.
    if (p.size() > 4 && p.compare(p.size() - 4, 4, ".pst") == 0)
        p.resize(p.size() - 4);
    return p;
}

// Returns the exit code 1, so a caller can print the text and leave in one return statement.
int usage(const char* program, const char* text)
{
    std::cerr << program << ": usage: " << program << " " << text << "\n";
    return 1;
}

// Prints the failure itself; the caller only has to turn false into an exit code. The same holds
// for writeText and readControl.
bool readText(const std::string& path, std::string& text, const char* program)
{
    const FileResult f = ReadFileBytes(PathInDir(here(), path), text);
    if (!f.ok)
        std::cerr << program << ": " << f.error << "\n";
    return f.ok;
}

bool writeText(const std::string& path, const std::string& text, const char* program)
{
    const FileResult f = WriteFileAtomic(PathInDir(here(), path), text);
    if (!f.ok)
        std::cerr << program << ": " << f.error << "\n";
    return f.ok;
}

bool readControl(const std::string& path, ControlFile& cf, const char* program)
{
    const ControlResult r = ReadControlFile(PathInDir(here(), path), cf);
    if (!r.ok)
        std::cerr << program << ": " << r.error << "\n";
    return r.ok;
}

// Puts single blanks between the words, so a line that is split and joined again loses its column
// alignment but keeps its words.
std::string joinWords(const std::vector<std::string>& w)
{
    std::string s;
    for (std::size_t k = 0; k < w.size(); ++k)
        s += (k ? " " : "") + w[k];
    return s;
}

// The observation weights rewritten by group factors; regularisation
// observations are left alone.
std::string reweight(const ControlFile& cf, const std::map<std::string, double>& factorByGroup)
{
    // The edit works on the text lines rather than on parsed fields, so what is not a weight of a
    // listed group stays as it was read.
    std::vector<std::string> lines = cf.lines;
    const int obs = FindSection(lines, "* observation data");
    // A missing section gives a negative index, and the test on obs then keeps the loop from
    // running at all.
    for (int k = obs + 1; obs >= 0 && k < SectionEnd(lines, obs); ++k) {
        std::vector<std::string> w = SplitWords(lines[k]);
        // The line is read as name, second column, weight, group; anything shorter, such as a
        // blank line, is no observation.
        if (w.size() < 4)
            continue;
        const auto it = factorByGroup.find(w[3]);
        const int o = cf.FindObservation(w[0]);
        // A group without a factor keeps its line untouched, spacing included. Callers therefore
        // select groups by what they put into the map.
        if (it == factorByGroup.end() || o < 0)
            continue;
        // The factor multiplies the parsed weight: weight 2 with factor 0.5 becomes 1. Since phi
        // takes the weight squared, the group's phi changes by the square of the factor, here to a
        // quarter.
        w[2] = FormatNumber(cf.observations[o].weight * it->second);
        lines[k] = joinWords(w);
    }
    return JoinLines(lines, LineEnd::LF);
}

// Per group: the sum of squared weighted residuals of "<case>.res".
bool groupPhis(const ControlFile& cf, const std::string& resPath, std::map<std::string, double>& phis, const char* program)
{
    std::string text;
    if (!readText(resPath, text, program))
        return false;
    const std::vector<std::string> lines = SplitLines(text);
    // Starts at the second line because the first holds the column headings.
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const auto w = SplitWords(lines[k]);
        if (w.size() < 6)
            continue;
        double residual = 0;
        // Column 5 is the residual. One unreadable number fails the whole call, and phis may then
        // hold partial sums, so callers must not use it after false.
        if (ParseDouble(w[4], residual) != NumberStatus::Ok) {
            std::cerr << program << ": " << resPath << ":" << k + 1 << ": " << DescribeNumberProblem(ParseDouble(w[4], residual), w[4]) << "\n";
            return false;
        }
        const int o = cf.FindObservation(w[0]);
        if (o < 0)
            continue;
        // The weight is taken from the control file, not from the residuals file. A residual of
        // 0.5 at weight 4 gives r = 2 and adds 4 to its group.
        const double r = cf.observations[o].weight * residual;
        phis[cf.observations[o].group] += r * r;
    }
    return true;
}

std::string resOf(const std::string& pst)
{
    std::string p = pst;
    // Strips the extension as caseBaseOf does but leaves the name relative; the callers resolve
    // it. Both "main.pst" and "main" give "main.res".
    if (p.size() > 4 && p.compare(p.size() - 4, 4, ".pst") == 0)
        p.resize(p.size() - 4);
    return p + ".res";
}

} // namespace

// Sets the initial values of the named parameters in a control file's text. The text is parsed
// first, so a malformed file is refused with error set and out left as it was. Names in values
// that the file lacks are passed over, and parameters not named keep their value.
bool ReplaceParameterValues(const std::string& pst, const std::string& label,
                            const std::vector<std::pair<std::string, double>>& values, std::string& out,
                            std::string& error)
{
    ControlFile cf;
    const ControlResult r = ParseControlFile(pst, label, cf);
    if (!r.ok)
        return error = r.error, false;
    std::vector<std::string> lines = cf.lines;
    const int params = FindSection(lines, "* parameter data");
    for (int k = params + 1; k < SectionEnd(lines, params); ++k) {
        std::vector<std::string> w = SplitWords(lines[k]);
        // Full parameter lines have at least seven words. Shorter ones in the same section, such
        // as the two-word lines that tie a parameter to its leader, must stay as they are.
        if (w.size() < 7)
            continue;
        // The search does not stop at the first match, so when a name occurs twice in values the
        // later one wins. The fourth word is the initial value.
        for (const auto& [name, v] : values)
            if (EqualsNoCase(name, w[0]))
                w[3] = FormatNumber(v);
        // Done for each full parameter line, matched or not, so the whole table ends up with
        // single blanks.
        lines[k] = joinWords(w);
    }
    out = JoinLines(lines, LineEnd::LF);
    return true;
}

// Runs the estimation in this process with models started locally. The exit code is the one
// Estimate returns, or 1 when the arguments, the restart answer or the control file fail before it
// starts.
int PestMain(const Args& args)
{
    if (args.empty())
        return usage("pest", "<case>[.pst] [/i]");
    std::string restartJco;
    if (args.size() > 1 && EqualsNoCase(args[1], "/i")) {
        // The restart answer: the Jacobian file to start from, on standard input.
        std::string line;
        std::getline(std::cin, line);
        // Only the first word counts, so a Jacobian file name cannot contain blanks. At end of
        // input the line stays empty and ends in the error below.
        const auto w = SplitWords(line.substr(0, 4096));
        if (w.empty()) {
            std::cerr << "pest: /i: no Jacobian file named on standard input\n";
            return 1;
        }
        restartJco = PathInDir(here(), w[0]);
    }
    const std::string base = caseBaseOf(args[0]);
    ModelSetup setup;
    // Relative names inside the control file start at the current folder, even when the case
    // itself is given as "pest/main".
    setup.workDir = here();
    if (!readControl(base + ".pst", setup.control, "pest"))
        return 1;
    // Runs the sets strictly one after another, because RunModel writes the inputs and deletes the
    // outputs in the one shared work folder. The results keep the order of the sets, failed runs
    // included.
    const BatchRunner run = [&](const std::vector<std::vector<double>>& sets) {
        std::vector<RunOutcome> out;
        for (const auto& s : sets)
            out.push_back(RunModel(setup, s));
        return out;
    };
    const EstimateResult r = Estimate(setup.control, base, run, restartJco, std::cout);
    if (r.exitCode != 0)
        std::cerr << "pest: " << r.message << "\n";
    return r.exitCode;
}

// One program for both roles: with a host before the colon it is an agent that connects there,
// without one it is the master. The options may come in any order, and the first argument that is
// no option is the case.
int BeopestMain(const Args& args)
{
    // beopest32 <case> [/p1] [/i] /H [host]:port
    std::string hostPort, caseArg;
    bool restart = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (EqualsNoCase(args[k], "/H") && k + 1 < args.size())
            hostPort = args[++k];
        else if (EqualsNoCase(args[k], "/i"))
            restart = true;
        else if (EqualsNoCase(args[k], "/p1"))
            continue;
        else if (caseArg.empty())
            caseArg = args[k];
        else
            return usage("beopest32", "<case> [/p1] [/i] /H [127.0.0.1]:<port>");
    }
    const std::size_t colon = hostPort.rfind(':');
    int port = 0;
    // The order of the tests matters: the port is cut out only after a colon is known to exist.
    // Without /H the text is empty, has no colon, and ends in the usage message as well.
    if (caseArg.empty() || colon == std::string::npos ||
        ParseIntInRange(hostPort.substr(colon + 1), port, 1, 65535) != NumberStatus::Ok)
        return usage("beopest32", "<case> [/p1] [/i] /H [127.0.0.1]:<port>");
    // Applied before the roles part, so master and agents given the same number arrive at the same
    // port.
    port = BeoPort(port);
    const std::string base = caseBaseOf(caseArg);
    const std::string host = hostPort.substr(0, colon);
    // An agent leaves here, before standard input is touched; the restart answer is read by the
    // master alone.
    if (!host.empty())
        return RunBeoAgent(base, host, port, std::cerr);
    std::string restartJco;
    // Unlike in PestMain, an empty answer is no error: the master then starts with no restart file
    // named.
    if (restart) {
        std::string line;
        std::getline(std::cin, line);
        const auto w = SplitWords(line.substr(0, 4096));
        if (!w.empty())
            restartJco = PathInDir(here(), w[0]);
    }
    return RunBeoMaster(base, port, restartJco, std::cerr);
}

// Checks a control file against its templates, instruction files and own counts. Findings are
// collected first and printed together, so one run shows as many as possible. If the control file
// cannot be parsed, that one error is the whole result, since the other checks need its contents.
int PestchekMain(const Args& args)
{
    if (args.empty())
        return usage("pestchek", "<case>[.pst]");
    const std::string base = caseBaseOf(args[0]);
    std::vector<std::string> errors, warnings;
    ControlFile cf;
    const ControlResult r = ReadControlFile(base + ".pst", cf);
    if (!r.ok) {
        errors.push_back(r.error);
    } else {
        // Lower-case names found in the templates and in the instruction files. The checks in the
        // other direction, from the control file to these files, look names up here and so lower
        // them first.
        std::set<std::string> templated, read;
        for (const FilePair& t : cf.templates) {
            std::string text;
            std::vector<std::string> names;
            if (!ReadFileBytes(PathInDir(here(), t.first), text).ok) {
                errors.push_back("Template file " + t.first + " cannot be read.");
                // An unreadable file ends only its own checks; the remaining ones are still
                // examined.
                continue;
            }
            const FileOutcome o = TemplateNames(text, t.first, names);
            if (!o.ok)
                errors.push_back(o.error);
            for (const std::string& n : names) {
                templated.insert(n);
                // par2par names of a derivation file need not be parameters.
                if (cf.FindParameter(n) < 0 && ToLowerAscii(t.second).find(".in") == std::string::npos)
                    errors.push_back("Parameter \"" + n + "\" of " + t.first + " is not in the control file.");
            }
        }
        for (const FilePair& i : cf.instructions) {
            std::string text;
            std::vector<std::string> names;
            if (!ReadFileBytes(PathInDir(here(), i.first), text).ok) {
                errors.push_back("Instruction file " + i.first + " cannot be read.");
                continue;
            }
            const FileOutcome o = InstructionNames(text, i.first, names);
            if (!o.ok)
                errors.push_back(o.error);
            for (const std::string& n : names) {
                read.insert(n);
                if (cf.FindObservation(n) < 0)
                    errors.push_back("Observation \"" + n + "\" of " + i.first + " is not in the control file.");
            }
        }
        for (const Observation& o : cf.observations)
            if (!read.count(ToLowerAscii(o.name)))
                errors.push_back("Observation \"" + o.name + "\" is read by no instruction file.");
        for (const Parameter& p : cf.parameters) {
            // Only adjustable parameters are expected in a template, since the others are not
            // varied by the estimation. It is a warning, as the run itself can still go ahead.
            if (p.Adjustable() && !templated.count(ToLowerAscii(p.name)))
                warnings.push_back("Parameter \"" + p.name + "\" is in no template file.");
            // The bounds are inclusive: a value equal to one of them raises no warning.
            if (p.Adjustable() && (p.value < p.lower || p.value > p.upper))
                warnings.push_back("Parameter \"" + p.name + "\" starts outside its bounds.");
        }
        // The counts line must agree with the sections, and every group a
        // line names must be declared, as the suite checks them.
        const std::size_t counted[5] = {cf.parameters.size(), cf.observations.size(), cf.parameterGroups.size(),
                                        cf.priorGroups.size(), cf.observationGroups.size()};
        // In the order of the counts line, so one index serves counted, countNames and cf.counts.
        // A new entry has to go into both arrays at the same place and raise the loop limit.
        const char* countNames[5] = {"NPAR", "NOBS", "NPARGP", "NPRIOR", "NOBSGP"};
        // With 12 as the second count and ten observations in the file, the message says NOBS is
        // 12 and the file holds 10. A line with fewer than five counts reports the rest as
        // "missing".
        for (std::size_t c = 0; c < 5; ++c)
            if (cf.counts.size() <= c || cf.counts[c] != static_cast<int>(counted[c]))
                errors.push_back(std::string(countNames[c]) + " in the control data is " +
                                 (cf.counts.size() <= c ? std::string("missing") : std::to_string(cf.counts[c])) +
                                 "; the file holds " + std::to_string(counted[c]) + ".");
        // Group names are compared without regard to case, so "HK" on a parameter line matches a
        // declared "hk".
        auto declared = [](const std::vector<std::string>& list, const std::string& name) {
            for (const std::string& g : list)
                if (EqualsNoCase(g, name))
                    return true;
            return false;
        };
        for (const Parameter& p : cf.parameters)
            if (p.Adjustable() && !declared(cf.parameterGroups, p.group))
                errors.push_back("Group \"" + p.group + "\" of parameter \"" + p.name + "\" is not declared.");
        // Gathered in a set so that a group shared by many observations is reported once, in
        // sorted order.
        std::set<std::string> undeclared;
        for (const Observation& o : cf.observations)
            if (!declared(cf.observationGroups, o.group))
                undeclared.insert(o.group);
        // Prior-information equations take their groups from the observation groups, so they are
        // checked against that same list.
        for (const std::string& g : cf.priorGroups)
            if (!declared(cf.observationGroups, g))
                undeclared.insert(g);
        for (const std::string& g : undeclared)
            errors.push_back("Observation group \"" + g + "\" is not declared.");
        // A search backwards from position 0 can only match at the start, so this is a prefix
        // test. The prefix stops before the letter in which "regularisation" and "regularization"
        // differ and accepts both.
        if (cf.mode.rfind("regulari", 0) == 0) {
            bool regul = false;
            for (const std::string& g : cf.observationGroups)
                regul = regul || ToLowerAscii(g).rfind("regul", 0) == 0;
            if (!regul)
                errors.push_back("Regularisation mode needs an observation group whose name begins with \"regul\".");
            if (!cf.regularisation)
                errors.push_back("Regularisation mode needs a \"* regularisation\" section.");
        }
        if (cf.noptmax == 0)
            warnings.push_back("NOPTMAX is 0: PEST will make one model run only.");
        // One weight above zero anywhere is enough; without any, phi would be zero whatever the
        // model gives. A file with no observations is left out of this check.
        bool weighted = false;
        for (const Observation& o : cf.observations)
            weighted = weighted || o.weight > 0;
        if (!weighted && !cf.observations.empty())
            errors.push_back("Every observation weight is zero.");
    }
    std::cout << "PESTCHEK stand-in: " << PathName(base) << ".pst\n\n";
    // The headings are printed even when their lists are empty, with a fixed sentence in place of
    // the entries, so the report keeps its shape.
    std::cout << "Errors ----->\n";
    if (errors.empty())
        std::cout << "No errors encountered.\n";
    for (const std::string& e : errors)
        std::cout << e << "\n";
    std::cout << "\nWarnings ----->\n";
    if (warnings.empty())
        std::cout << "No warnings.\n";
    for (const std::string& w : warnings)
        std::cout << w << "\n";
    std::cout << "    End of report.\n";
    // Also returned when errors were found: the result is in the printed text, and a caller must
    // read that instead of the exit code.
    return 0;
}

// Copies the values of a parameter value file into a control file. Both inputs are read completely
// before anything is written, so the output may be the same file as the input.
int ParrepMain(const Args& args)
{
    if (args.size() < 3)
        return usage("PARREP", "<parfile> <in.pst> <out.pst>");
    std::string par, pst;
    if (!readText(args[0], par, "PARREP") || !readText(args[1], pst, "PARREP"))
        return 1;
    std::vector<std::pair<std::string, double>> values;
    const std::vector<std::string> lines = SplitLines(par);
    // The tests run from left to right and guard each other: the first word is looked at only when
    // there is a first line and it is not blank.
    if (lines.empty() || SplitWords(lines[0]).empty() || !EqualsNoCase(SplitWords(lines[0])[0], "single")) {
        std::cerr << "PARREP: " << args[0] << ":1: a parameter value file begins with \"single point\"\n";
        return 1;
    }
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const auto w = SplitWords(lines[k]);
        if (w.empty())
            continue;
        double v = 0;
        // A line with a name alone counts as not a number and stops the program. Words after the
        // second are ignored.
        const NumberStatus s = w.size() >= 2 ? ParseDouble(w[1], v) : NumberStatus::NotANumber;
        if (s != NumberStatus::Ok) {
            std::cerr << "PARREP: " << args[0] << ":" << k + 1 << ": " << DescribeNumberProblem(s, w.size() >= 2 ? w[1] : "") << "\n";
            return 1;
        }
        values.emplace_back(w[0], v);
    }
    std::string out, error;
    if (!ReplaceParameterValues(pst, args[1], values, out, error)) {
        std::cerr << "PARREP: " << error << "\n";
        return 1;
    }
    return writeText(args[2], out, "PARREP") ? 0 : 1;
}

// Turns a control file into one for regularisation mode: it changes the mode line, writes one
// equation per adjustable parameter, declares the groups these use, updates the counts and adds
// the regularisation section where needed. Section positions are looked up again after lines have
// been inserted, as earlier indices may no longer fit.
int Addreg1Main(const Args& args)
{
    if (args.size() < 2)
        return usage("ADDREG1", "<in.pst> <out.pst>");
    ControlFile cf;
    if (!readControl(args[0], cf, "ADDREG1"))
        return 1;
    std::vector<std::string> lines = cf.lines;
    const int control = FindSection(lines, "* control data");
    if (control + 1 < static_cast<int>(lines.size()))
        lines[control + 1] = "restart regularisation";
    // A regularisation group per parameter group: "regul_<group>", or, where
    // that would break the 12-character rule for group names,
    // "regul<n>" for the group's place among the parameter groups.
    std::vector<std::string> parameterGroups;
    // Groups are listed in order of first use over all parameters, adjustable or not. The numbers
    // in "regul<n>" depend on this order and can have gaps when a group has no adjustable member.
    for (const Parameter& p : cf.parameters)
        if (std::find(parameterGroups.begin(), parameterGroups.end(), p.group) == parameterGroups.end())
            parameterGroups.push_back(p.group);
    const auto regulGroup = [&](const std::string& group) {
        const std::string named = "regul_" + group;
        // "regul_" takes 6 of the 12 characters, so group names of up to 6 fit: "hk" gives
        // "regul_hk". "porosity" would need 14 and, as the second group, becomes "regul2".
        if (named.size() <= 12)
            return named;
        const auto at = std::find(parameterGroups.begin(), parameterGroups.end(), group);
        return "regul" + std::to_string(at - parameterGroups.begin() + 1);
    };
    // One prior-information equation per adjustable parameter: stay near the start.
    const int prior = FindSection(lines, "* prior information");
    std::vector<std::string> equations;
    // A log-transformed parameter is held by its base-10 logarithm: kx starting at 100 in group hk
    // gives an equation pi_kx for log(kx) with the right-hand side 2, weight 1.0 and group
    // regul_hk. Other parameters use the plain value.
    for (const Parameter& p : cf.parameters)
        if (p.Adjustable())
            equations.push_back("pi_" + p.name + " 1.0 * " + (p.IsLog() ? "log(" + p.name + ") = " + FormatNumber(std::log10(p.value))
                                                                  : p.name + " = " + FormatNumber(p.value)) +
                                " 1.0 " + regulGroup(p.group));
    // Equations already in the section are replaced, not added to, so the section holds exactly
    // the new ones and equations.size() is the right count later.
    if (prior >= 0) {
        const int end = SectionEnd(lines, prior);
        lines.erase(lines.begin() + prior + 1, lines.begin() + end);
        lines.insert(lines.begin() + prior + 1, equations.begin(), equations.end());
    } else {
        lines.push_back("* prior information");
        lines.insert(lines.end(), equations.begin(), equations.end());
    }
    // The regularisation groups are declared and the counts line follows the
    // new sections, so that the file passes pestchek as it is.
    std::vector<std::string> newGroups;
    // Names are added once and only if the file doesn't declare them yet, so a file that already
    // has these groups gets no second declaration.
    for (const Parameter& p : cf.parameters) {
        const std::string g = regulGroup(p.group);
        if (p.Adjustable() && std::find(newGroups.begin(), newGroups.end(), g) == newGroups.end() &&
            std::find_if(cf.observationGroups.begin(), cf.observationGroups.end(),
                         [&](const std::string& d) { return EqualsNoCase(d, g); }) == cf.observationGroups.end())
            newGroups.push_back(g);
    }
    const int obsGroups = FindSection(lines, "* observation groups");
    // Inserted at the end of the section, behind the groups already there, whose order stays the
    // same.
    if (obsGroups >= 0)
        lines.insert(lines.begin() + SectionEnd(lines, obsGroups), newGroups.begin(), newGroups.end());
    const int controlAt = FindSection(lines, "* control data");
    if (controlAt >= 0 && controlAt + 2 < static_cast<int>(lines.size())) {
        std::vector<std::string> w = SplitWords(lines[controlAt + 2]);
        // The fourth and fifth words are the counts of prior equations and observation groups.
        // With 5 adjustable parameters, 2 declared groups and 1 new one they become 5 and 3; the
        // other words are kept.
        if (w.size() >= 5) {
            w[3] = std::to_string(equations.size());
            w[4] = std::to_string(cf.observationGroups.size() + (obsGroups >= 0 ? newGroups.size() : 0));
            std::string counts;
            for (const std::string& word : w)
                counts += (counts.empty() ? "" : " ") + word;
            lines[controlAt + 2] = counts;
        }
    }
    // A section already under this header keeps its own settings; the defaults go only into a file
    // without it.
    if (FindSection(lines, "* regularisation") < 0) {
        lines.push_back("* regularisation");
        lines.push_back("1.0 1.05 0.1");
        lines.push_back("1.0 1.0e-10 1.0e10");
        lines.push_back("1.3 1.0e-2 1");
    }
    return writeText(args[1], JoinLines(lines, LineEnd::LF), "ADDREG1") ? 0 : 1;
}

// Takes a control file back to estimation mode: the regularisation section, the prior equations
// and the groups whose names begin with "regul" go, and the counts follow.
int Subreg1Main(const Args& args)
{
    if (args.size() < 2)
        return usage("SUBREG1", "<in.pst> <out.pst>");
    ControlFile cf;
    if (!readControl(args[0], cf, "SUBREG1"))
        return 1;
    std::vector<std::string> lines = cf.lines;
    const int control = FindSection(lines, "* control data");
    if (control + 1 < static_cast<int>(lines.size()))
        lines[control + 1] = "restart estimation";
    // Either spelling of the header is removed. The position is looked up inside the loop because
    // an erased section shifts the lines behind it.
    for (const char* header : {"* regularisation", "* regularization"}) {
        const int reg = FindSection(lines, header);
        if (reg >= 0)
            lines.erase(lines.begin() + reg, lines.begin() + SectionEnd(lines, reg));
    }
    const int prior = FindSection(lines, "* prior information");
    // Only the equations go; the header stays, with an empty section under it.
    if (prior >= 0)
        lines.erase(lines.begin() + prior + 1, lines.begin() + SectionEnd(lines, prior));
    // The regularisation groups go with their equations; the counts follow.
    std::size_t groups = 0;
    const int obsGroups = FindSection(lines, "* observation groups");
    if (obsGroups >= 0) {
        // Walks from the bottom up, so erasing a line does not move the ones still to be visited.
        // The lines that stay are counted on the way for the counts line.
        for (int k = SectionEnd(lines, obsGroups) - 1; k > obsGroups; --k) {
            const std::vector<std::string> w = SplitWords(lines[k]);
            if (!w.empty() && ToLowerAscii(w[0]).rfind("regul", 0) == 0)
                lines.erase(lines.begin() + k);
            else if (!w.empty())
                ++groups;
        }
    }
    // Uses the position found at the start, which holds as long as the control data section stands
    // ahead of the sections erased above.
    if (control >= 0 && control + 2 < static_cast<int>(lines.size())) {
        std::vector<std::string> w = SplitWords(lines[control + 2]);
        if (w.size() >= 5) {
            w[3] = "0";
            // With three groups declared, one of them "regul_hk", the two counts become 0 and 2.
            w[4] = std::to_string(groups);
            std::string counts;
            for (const std::string& word : w)
                counts += (counts.empty() ? "" : " ") + word;
            lines[control + 2] = counts;
        }
    }
    return writeText(args[1], JoinLines(lines, LineEnd::LF), "SUBREG1") ? 0 : 1;
}

// Needs the residuals file of an earlier run next to the control file, since the present phi of
// each group is computed from it.
int Pwtadj1Main(const Args& args)
{
    // PWTADJ1 <case.pst> <outbase> <contribution>: each group's phi becomes the contribution.
    if (args.size() < 3)
        return usage("PWTADJ1", "<in.pst> <out base> <contribution>");
    double contribution = 0;
    // Written as a negated comparison so that a value that is not a number is refused too, not
    // only zero and below.
    if (ParseDouble(args[2], contribution) != NumberStatus::Ok || !(contribution > 0)) {
        std::cerr << "PWTADJ1: the contribution must be a number above 0\n";
        return 1;
    }
    ControlFile cf;
    std::map<std::string, double> phis, factors;
    if (!readControl(args[0], cf, "PWTADJ1") || !groupPhis(cf, resOf(args[0]), phis, "PWTADJ1"))
        return 1;
    // Weights enter phi squared, hence the root: at a contribution of 100 a group with phi 25 gets
    // the factor 2, and its phi becomes 25 * 4 = 100. A group with phi 0 cannot be scaled to
    // anything and would divide by zero, so it gets no factor.
    for (const auto& [group, phi] : phis)
        if (phi > 0 && group.rfind("regul", 0) != 0)
            factors[group] = std::sqrt(contribution / phi);
    // The third program argument's neighbour is a base name: "w1" is written as "w1.pst", while a
    // name already ending in the extension, in any case, is used as it is.
    std::string out = args[1];
    if (!(out.size() > 4 && EqualsNoCase(out.substr(out.size() - 4), ".pst")))
        out += ".pst";
    return writeText(out, reweight(cf, factors), "PWTADJ1") ? 0 : 1;
}

// Brings the total phi to its target with one factor shared by the groups, so their proportions to
// each other stay the same, where Pwtadj1Main evens them out.
int Pwtadj2Main(const Args& args)
{
    // PWTADJ2 <in.pst> <out.pst> g <n>: weights scaled so that phi becomes
    // the number of observations less n (its expected value at the optimum).
    if (args.size() < 4)
        return usage("PWTADJ2", "<in.pst> <out.pst> g <number of parameters>");
    int n = 0;
    if (ParseIntInRange(args[3], n, 0, 1000000) != NumberStatus::Ok) {
        std::cerr << "PWTADJ2: " << DescribeNumberProblem(ParseInt(args[3], n), args[3]) << "\n";
        return 1;
    }
    ControlFile cf;
    std::map<std::string, double> phis, factors;
    if (!readControl(args[0], cf, "PWTADJ2"))
        return 1;
    // Without a residuals file (no run yet) the weights are kept.
    if (PathExists(PathInDir(here(), resOf(args[0]))) && !groupPhis(cf, resOf(args[0]), phis, "PWTADJ2"))
        return 1;
    // Stays 0 when there is no residuals file or all weighted residuals are zero. No factors are
    // made then, and the output carries the weights unchanged.
    double total = 0;
    for (const auto& [g, p] : phis)
        total += p;
    // Held at 1 or more, so that an n equal to or above the number of observations does not give a
    // zero or negative target.
    const double target = std::max(1.0, static_cast<double>(cf.observations.size()) - n);
    // With 100 observations, n = 10 and a total of 360 the target is 90 and the factor sqrt(90 /
    // 360) = 0.5, which brings phi to 360 * 0.25 = 90.
    if (total > 0)
        for (const auto& [g, p] : phis)
            factors[g] = std::sqrt(target / total);
    return writeText(args[1], reweight(cf, factors), "PWTADJ2") ? 0 : 1;
}

// Writes a table that PostjactestMain can read: a heading line, then per observation its name and
// one value per model run.
int JactestMain(const Args& args)
{
    // jactest <case.pst> <parameter> <increments> <out>: the observations
    // for the parameter's value raised by 1, 2, ... percent.
    if (args.size() < 4)
        return usage("jactest", "<case.pst> <parameter> <increments> <output file>");
    ModelSetup setup;
    setup.workDir = here();
    if (!readControl(args[0], setup.control, "jactest"))
        return 1;
    const ControlFile& cf = setup.control;
    const int p = cf.FindParameter(args[1]);
    int n = 0;
    if (p < 0 || ParseIntInRange(args[2], n, 1, 100) != NumberStatus::Ok) {
        std::cerr << "jactest: unknown parameter \"" << args[1] << "\" or bad increment count\n";
        return 1;
    }
    std::vector<double> base;
    for (const Parameter& q : cf.parameters)
        base.push_back(q.value);
    std::string out = "jactest " + cf.parameters[p].name + " " + std::to_string(n + 1) + " " +
                      std::to_string(cf.observations.size()) + "\n";
    std::vector<std::vector<double>> columns;
    // Round 0 is the unchanged start, so n increments make n + 1 runs. Each value is computed from
    // the base and not from the round before: a start of 50 with n = 2 gives 50, 50.5 and 51.
    for (int k = 0; k <= n; ++k) {
        std::vector<double> v = base;
        v[p] = base[p] * (1 + 0.01 * k);
        const RunOutcome o = RunModel(setup, v);
        // One failed run ends the test with code 2, apart from the 1 for bad arguments, and no
        // table is written.
        if (!o.ok) {
            std::cerr << "jactest: " << o.error << "\n";
            return 2;
        }
        columns.push_back(o.simulated);
    }
    // The runs were collected as columns and are written as rows here. Indexing by observation
    // holds because a successful RunModel returns exactly one value per observation, in control
    // file order.
    for (std::size_t i = 0; i < cf.observations.size(); ++i) {
        out += cf.observations[i].name;
        for (const auto& c : columns)
            out += " " + FormatNumber(c[i]);
        out += "\n";
    }
    return writeText(args[3], out, "jactest") ? 0 : 1;
}

// Shows where the model's response to a parameter is not smooth: equal steps should give nearly
// equal changes from one run to the next.
int PostjactestMain(const Args& args)
{
    // postjactest <test.jac> <threshold> <out>: per observation the largest
    // relative difference between successive finite-difference slopes.
    if (args.size() < 3)
        return usage("postjactest", "<jactest output> <threshold> <output file>");
    std::string text;
    if (!readText(args[0], text, "postjactest"))
        return 1;
    double threshold = 0;
    if (ParseDouble(args[1], threshold) != NumberStatus::Ok) {
        std::cerr << "postjactest: bad threshold \"" << args[1] << "\"\n";
        return 1;
    }
    const std::vector<std::string> lines = SplitLines(text);
    std::string out = "Observation_name       Relative_difference_discrepancy\n";
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const auto w = SplitWords(lines[k]);
        // A name and three values are the least that give two successive slopes to compare.
        if (w.size() < 4)
            continue;
        std::vector<double> v;
        for (std::size_t c = 1; c < w.size(); ++c) {
            double x = 0;
            if (ParseDouble(w[c], x) != NumberStatus::Ok) {
                std::cerr << "postjactest: " << args[0] << ":" << k + 1 << ": " << DescribeNumberProblem(ParseDouble(w[c], x), w[c]) << "\n";
                return 1;
            }
            v.push_back(x);
        }
        double worst = 0;
        // The steps are equal, so plain differences serve as slopes. The values 10, 12, 15 give s1
        // = 2 and s2 = 3, and a discrepancy of 1 / 3. Slopes of opposite sign can reach 2. When
        // both are zero the pair is skipped, which avoids dividing zero by zero.
        for (std::size_t c = 2; c < v.size(); ++c) {
            const double s1 = v[c - 1] - v[c - 2], s2 = v[c] - v[c - 1];
            const double scale = std::max(std::fabs(s1), std::fabs(s2));
            if (scale > 0)
                worst = std::max(worst, std::fabs(s2 - s1) / scale);
        }
        // The threshold is in percent but the written figure is a fraction: 0.333 counts as 33.3
        // and is listed at a threshold of 10. Observations at or below the threshold are left out.
        if (worst * 100 > threshold)
            out += w[0] + "    " + FormatNumber(worst) + "\n";
    }
    return writeText(args[2], out, "postjactest") ? 0 : 1;
}

int Par2parMain(const Args& args)
{
    if (args.empty())
        return usage("par2par", "<input file>");
    const Par2ParResult r = RunPar2Par(here(), args[0]);
    if (!r.ok) {
        std::cerr << "par2par: " << r.error << "\n";
        return 1;
    }
    return 0;
}

// Returns 1 when the argument file or the folder is unusable and 2 when the derivation or the
// engine fails. RunModel takes any non-zero code of a model command as a failed run.
int PestRunMain(const Args& args)
{
    // NIVOR2_PEST_RUN <argument file>: line 1 the model folder, line 2 the
    // scenario folder. par2par on the derivation files, then the engine.
    if (args.empty())
        return usage("NIVOR2_PEST_RUN", "<argument file>");
    std::vector<std::string> lines;
    const FileResult f = ReadTextLines(PathInDir(here(), args[0]), lines);
    if (!f.ok) {
        std::cerr << "NIVOR2_PEST_RUN: " << f.error << "\n";
        return 1;
    }
    if (lines.empty() || lines[0].empty()) {
        std::cerr << "NIVOR2_PEST_RUN: " << args[0] << ":1: the model folder is missing\n";
        return 1;
    }
    const std::string modelDir = lines[0];
    if (modelDir.empty() || !IsDirectory(modelDir)) {
        std::cerr << "NIVOR2_PEST_RUN: " << lines[0] << ": no such folder\n";
        return 1;
    }
    // Has to come before the engine, so that the engine runs on inputs derived from the current
    // parameter values. A failure here stops the run before the engine starts.
    const Par2ParResult derived = RunDerivationInputs(modelDir);
    if (!derived.ok) {
        std::cerr << "NIVOR2_PEST_RUN: par2par: " << derived.error << "\n";
        return 2;
    }
    if (const std::string problem = RunEngineOfModelRun(modelDir); !problem.empty()) {
        std::cerr << "NIVOR2_PEST_RUN: " << problem << "\n";
        return 2;
    }
    return 0;
}

// Runs the engine once in the given folder and returns an empty string on success, otherwise the
// text of the problem. The caller adds the program name and chooses the exit code.
std::string RunEngineOfModelRun(const std::string& folder)
{
    // What the engine is about to write goes first: the suite would read
    // the previous model run's outputs as this one's.
    if (const FileResult gone = RemoveEngineRunOutputs(folder); !gone.ok)
        return gone.error;
    ProcessSpec spec;
    // The engine is expected in the folder of the running program, so finding it does not depend
    // on the current folder.
    spec.program = JoinPath(OwnDirectory(), "DIRIRirudazu");
    spec.workDir = folder;
    spec.out = StreamTarget::File;
    spec.outFile = JoinPath(folder, kEngineLog);
    // Errors go into the same log as normal output, so the check below and anyone following the
    // message's hint find both in one file.
    spec.err = StreamTarget::Stdout;
    const RunResult run = RunAndWait(spec);
    // An engine that never started has no exit status to describe, so this case is handled before
    // the status is used.
    if (!run.started)
        return run.message;
    if (!run.ok())
        return DescribeExit(spec.program, run.status);
    // A good exit status alone is not accepted: the folder and the log must also show a complete
    // pass, or the run is reported as failed with the log's path.
    const EnginePassCheck pass =
        CheckEnginePass(folder, spec.program, run.status, ReadEngineLog(spec.outFile));
    return pass.complete ? std::string() : pass.problem + " (see " + spec.outFile + ")";
}

} // namespace nivor::pest
