/*
 * Drives the programs of the PEST suite that turn a control file into random parameter sets. The
 * steps write input and answer files into the scenario's PEST folder, run a program there and
 * check or reshape what it left. PREDUNC7 comes first: it turns standard deviations into a
 * covariance matrix, and main.unc is then pointed at that matrix for the samplers. RANDPAR is one
 * sampler; the other goes from PEST2LHS over a rewritten lhs.dat to RUNLHS, whose sample is split
 * into case files. These files are the state the steps share.
 */
#include "estimation/uncertaintyruns.h"

#include "shared/checkednumbers.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/filesteps.h"
#include "shared/folderlisting.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/pestparameters.h"
#include "shared/pestsettings.h"
#include "shared/process.h"
#include "shared/programs.h"

#include <cmath>
#include <cstdio>

namespace {

using nivor::FileResult;

const char kLhsFailed[] = "LHC Failed to produce sets of cases.";
const char kMissingControl[] = "Error: main.pst is missing.";
// The seed PEST2LHS is given when the user chose none.
const int kDefaultLhsSeed = 8675309;

// RANDPAR asks about tied parameters only when the control file holds one.
bool controlFileHasTies(const std::string& scenarioDir)
{
    // A missing or unreadable control file counts as one without ties: it means no extra answer
    // here, not an error.
    const std::string control = nivor::FindPathNoCase(nivor::PestFile(scenarioDir, "main.pst"));
    std::vector<nivor::PestParameter> params;
    std::string error;
    if (control.empty() || !nivor::ReadPestParameters(control, params, error))
        return false;
    for (const nivor::PestParameter& p : params)
        if (p.transform == "tied")
            return true;
    return false;
}

UncertaintyResult failure(const std::string& message, const std::string& detail = {})
{
    UncertaintyResult r;
    r.ok = false;
    r.message = message;
    r.detail = detail;
    return r;
}

UncertaintyResult writeLines(const std::string& path, const std::string& text)
{
    nivor::MakeDirectory(nivor::PathFolder(path));
    const FileResult w = nivor::WriteFileAtomic(path, text);
    return w.ok ? UncertaintyResult{} : failure(w.error);
}

std::string seedLine(const UncertaintySetup& setup, const std::string& fallback)
{
    return setup.useCustomSeed ? std::to_string(setup.randomSeed) : fallback;
}

// The stream's default form: up to six significant digits, general notation.
std::string defaultNumber(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string padded(const std::string& s, size_t width)
{
    return s.size() < width ? s + std::string(width - s.size(), ' ') : s;
}

// An earlier run's output that cannot be removed: the program is not run,
// since what it leaves could not be told from what it wrote.
UncertaintyResult StaleOutput(const std::string& tool, const nivor::FileResult& stale)
{
    return failure(tool + " was not run: the output of an earlier run could not be removed:\n" + stale.error);
}

// Starts one program of the suite in the scenario folder with its answers
// on standard input; what it prints is kept for the page.
UncertaintyResult runTool(const UncertaintySetup& setup, const std::string& tool, const std::string& answerFile,
                          const std::vector<std::string>& args)
{
    nivor::ProcessSpec spec;
    spec.program = nivor::ProgramPath(setup.exeDir, "\\pest\\" + tool);
    spec.args = args;
    // The answer files and arguments name files relative to the scenario folder, so the program
    // has to start there.
    spec.workDir = setup.scenarioDir;
    spec.stdinFile = answerFile;
    spec.out = nivor::StreamTarget::Pipe;
    spec.err = nivor::StreamTarget::Stdout;
    const nivor::RunResult run = nivor::RunAndWait(spec, -1, setup.tick);
    UncertaintyResult r;
    r.output = run.output;
    if (!run.started)
        return failure(tool + " could not be started.", run.message);
    // A program that ran but ended with a non-zero code counts as failed too; its printed text
    // then stands in both output and detail.
    if (!run.ok() || run.status.code != 0) {
        r.ok = false;
        r.message = nivor::DescribeExit(tool, run.status) + ".";
        r.detail = run.output;
    }
    return r;
}

} // namespace

UncertaintySetup MakeUncertaintySetup(const CPestSettings& settings, const std::string& scenarioDir,
                                      const std::string& exeDir)
{
    UncertaintySetup s;
    s.scenarioDir = scenarioDir;
    s.exeDir = exeDir;
    s.useCustomSeed = settings.UseCustomSeed != 0;
    s.randomSeed = settings.RandomSeed;
    return s;
}

UncertaintyResult WriteStdDevUncertaintyFile(const std::string& scenarioDir)
{
    const std::string control = nivor::FindPathNoCase(nivor::PestFile(scenarioDir, "main.pst"));
    if (control.empty())
        return failure(kMissingControl);
    std::vector<nivor::PestParameter> params;
    std::string error;
    if (!nivor::ReadPestParameters(control, params, error))
        return failure("The control file main.pst cannot be read.", error);
    std::string out = "START STANDARD_DEVIATION\n\tstd_multiplier 1.0\n";
    for (const nivor::PestParameter& p : params) {
        if (!p.IsAdjustable())
            continue;
        double sd;
        if (p.IsLog()) {
            // A log parameter needs positive bounds; ln of 0 or less would
            // put "nan" or "inf" in the file the suite reads.
            if (!(p.lower > 0 && p.upper > 0))
                return failure("The control file main.pst cannot be read.",
                               control + ":" + std::to_string(p.line) + ": log parameter \"" + p.name
                                   + "\" needs bounds above 0");
            // A quarter of the range in natural logs, held to 0.25 at most. Bounds 1 and 2 give
            // 0.25 * 0.693147 = 0.173287; bounds 1 and 10 would give 0.576 and are cut to 0.25.
            sd = std::fmin(0.25, 0.25 * (std::log(p.upper) - std::log(p.lower)));
        } else {
            // A quarter of the range, so two standard deviations to either side of the middle
            // cover it: bounds 0.1 and 0.5 give 0.1.
            sd = 0.25 * (p.upper - p.lower);
        }
        out += "\t" + p.name + " " + defaultNumber(sd) + "\n";
    }
    out += "END STANDARD_DEVIATION";
    return writeLines(nivor::PestFile(scenarioDir, "main.unc"), out);
}

UncertaintyResult WriteCovarianceUncertaintyFile(const std::string& scenarioDir)
{
    // Same file as the standard deviations, which are gone afterwards. The RANDPAR and PEST2LHS
    // answers name main.unc, so this call is what makes them sample with the covariance matrix.
    return writeLines(nivor::PestFile(scenarioDir, "main.unc"),
                      "START COVARIANCE_MATRIX\n\tfile \"" + nivor::PestRelative(scenarioDir, "cov.mat") +
                          "\"\n\tvariance_multiplier 1.0\nEND COVARIANCE_MATRIX");
}

UncertaintyResult WritePreduncAnswerFile(const std::string& scenarioDir)
{
    const auto f = [&](const char* name) { return nivor::PestRelative(scenarioDir, name); };
    return writeLines(nivor::PestFile(scenarioDir, "preduncIn.txt"),
                      f("main.pst") + "\n1\n" + f("main.unc") + "\n" + f("cov.mat") + "\n1\n");
}

UncertaintyResult WriteRandparAnswerFile(const UncertaintySetup& setup, int sets)
{
    const auto f = [&](const char* name) { return nivor::PestRelative(setup.scenarioDir, name); };
    // The lines answer prompts by position, so one too many or too few would shift the rest. That
    // is why the question about ties is answered only when there is a tie.
    std::string out = f("main.pst") + "\nn\ne\ny\n";
    if (controlFileHasTies(setup.scenarioDir))
        out += "y\n";
    // The empty line after main.unc is an answer of its own. With 50 sets and seed 42 the text
    // ends with the path of "case", "50" and "42"; without a chosen seed the last line is empty.
    out += f("main.unc") + "\n\n" + f("case") + "\n" + std::to_string(sets) + "\n" + seedLine(setup, "") + "\n";
    return writeLines(nivor::PestFile(setup.scenarioDir, "randparIn.txt"), out);
}

UncertaintyResult WriteLhsAnswerFile(const UncertaintySetup& setup, int sets)
{
    const auto f = [&](const char* name) { return nivor::PestRelative(setup.scenarioDir, name); };
    return writeLines(nivor::PestFile(setup.scenarioDir, "lhsIn.txt"),
                      f("main.pst") + "\n1\n1\n" + f("main.unc") + "\n" + f("lhs") + "\n" + std::to_string(sets) +
                          "\n" + seedLine(setup, std::to_string(kDefaultLhsSeed)) + "\n");
}

UncertaintyResult RewriteLhsInput(const std::string& scenarioDir)
{
    // Belongs between PEST2LHS, which writes lhs.dat, and RUNLHS, which reads it. The header is
    // kept with one line added, the parameter lines are rebuilt from the control file, and the
    // rest is copied.
    const std::string lhsPath = nivor::FindPathNoCase(nivor::PestFile(scenarioDir, "lhs.dat"));
    const std::string control = nivor::FindPathNoCase(nivor::PestFile(scenarioDir, "main.pst"));
    if (lhsPath.empty())
        return failure(kLhsFailed, nivor::PestFile(scenarioDir, "lhs.dat") + ": no such file");
    if (control.empty())
        return failure(kLhsFailed, nivor::PestFile(scenarioDir, "main.pst") + ": no such file");
    std::vector<std::string> lines;
    const FileResult r = nivor::ReadTextLines(lhsPath, lines);
    if (!r.ok)
        return failure(kLhsFailed, r.error);
    std::vector<nivor::PestParameter> params;
    std::string error;
    if (!nivor::ReadPestParameters(control, params, error))
        return failure(kLhsFailed, error);
    if (lines.size() < 7)
        return failure(kLhsFailed, lhsPath + ":" + std::to_string(lines.size()) + ": fewer than seven header lines");
    std::string out;
    for (size_t i = 0; i < 7; ++i) {
        // Goes in before the sixth line, so the new file starts with eight lines for the seven
        // read.
        if (i == 5)
            out += "LHSRPTS HIST\n";
        out += lines[i] + "\n";
    }
    size_t next = 0;  // the control file is searched onward from the last match, as the lines follow its order
    size_t i = 7;
    // Ends at the end of the file, at the first CORRELATE line or once the last parameter is
    // matched. The line it stops at is left for the copy loop below.
    for (; i < lines.size() && next < params.size(); ++i) {
        if (lines[i].find("CORRELATE") != std::string::npos)
            break;
        const std::vector<std::string> w = nivor::SplitBlankWords(lines[i]);
        if (w.empty()) {
            out += lines[i] + "\n";
            continue;
        }
        size_t k = next;
        // Parameters without a line of their own are stepped over. With a, b, c in the control
        // file and lines for a and c, the search for c starts at 1, stops at 2 and sets next to 3.
        // A name that stands before the last match is not found and ends in the error below.
        while (k < params.size() && params[k].name != w[0])
            ++k;
        if (k == params.size())
            return failure(kLhsFailed, lhsPath + ":" + std::to_string(i + 1) + ": parameter \"" + w[0]
                                           + "\" is not in the control file");
        const nivor::PestParameter& p = params[k];
        std::string dist;
        if (lines[i].find("BOUNDED LOGNORMAL-N") != std::string::npos)
            dist = "LOGNORMAL-B";
        else if (lines[i].find("BOUNDED NORMAL") != std::string::npos)
            dist = "NORMAL-B";
        // Fixed columns: when the texts fit, the name starts at 0, the distribution at 16, the
        // lower bound at 40, the upper at 52 and the initial value at 64. The numbers are the
        // control file's own texts, not reformatted ones.
        out += padded(p.name, 16) + padded(dist, 24) + padded(p.lowerText, 12) + padded(p.upperText, 12)
               + padded(p.initialText, 12) + "\n";
        next = k + 1;
    }
    for (; i < lines.size(); ++i)
        out += lines[i] + "\n";
    const FileResult w = nivor::WriteFileAtomic(lhsPath, out);
    return w.ok ? UncertaintyResult{} : failure(kLhsFailed, w.error);
}

namespace {

// Tokens of the sample file as the case files take them: the characters up
// to the next blank, so that two blanks give an empty token and a token may
// run over a line end.
class SampleTokens {
public:
    // The text is held by reference and must outlive this object. A position of size + 1 is
    // allowed and makes the first Next return false.
    SampleTokens(const std::string& text, size_t pos) : m_text(text), m_pos(pos) {}
    bool Next(std::string& token)
    {
        if (m_pos > m_text.size())
            return false;
        // Line ends do not separate: "1.2\n 2" gives "1.2" and "2", but "1.2\n2" is one token.
        const size_t blank = m_text.find(' ', m_pos);
        const size_t end = blank == std::string::npos ? m_text.size() : blank;
        token = m_text.substr(m_pos, end - m_pos);
        m_pos = end + 1;
        // The last value of a row carries the row's line end.
        while (!token.empty() && (token.back() == '\n' || token.back() == '\r'))
            token.pop_back();
        // An empty token between two blanks counts as a token; an empty one at the end of the text
        // means nothing is left.
        return !(token.empty() && end == m_text.size());
    }
    int Line() const
    {
        int line = 1;
        for (size_t i = 0; i < m_pos && i < m_text.size(); ++i)
            line += m_text[i] == '\n';
        return line;
    }

private:
    const std::string& m_text;
    size_t m_pos;
};

} // namespace

UncertaintyResult WriteCaseParFiles(const std::string& scenarioDir, int sets)
{
    const char kNoCases[] = "No case parameter files were written.";
    const std::string control = nivor::FindPathNoCase(nivor::PestFile(scenarioDir, "main.pst"));
    if (control.empty())
        return failure(kNoCases, nivor::PestFile(scenarioDir, "main.pst") + ": no such file");
    std::vector<nivor::PestParameter> params;
    std::string error;
    if (!nivor::ReadPestParameters(control, params, error))
        return failure(kNoCases, error);
    const std::string lspPath = nivor::FindPathNoCase(nivor::PestFile(scenarioDir, "lhs.lsp"));
    if (lspPath.empty())
        return failure(kNoCases, nivor::PestFile(scenarioDir, "lhs.lsp") + ": no such file");
    std::string text;
    const FileResult r = nivor::ReadFileBytes(lspPath, text);
    if (!r.ok)
        return failure(kNoCases, r.error);
    const size_t marker = text.find("@SAMPLEDATA");
    if (marker == std::string::npos)
        return failure(kNoCases, lspPath + ": no @SAMPLEDATA line");
    const size_t lineEnd = text.find('\n', marker);
    // The samples start after the marker's line. If that line has no end, size + 1 leaves nothing
    // to read, which is reported as no complete set.
    SampleTokens tokens(text, lineEnd == std::string::npos ? text.size() + 1 : lineEnd + 1);
    std::string token;
    // Takes what stands before the first blank, an empty token when the first row begins with one.
    // Later rows need no such step, as their leading blank also ends the last value of the row
    // before. In " 1 2 0.5 1.2\n 2 2 0.6 1.4\n" this drops "", set 1 skips "1" and "2" and reads
    // 0.5 and 1.2, and set 2 skips "2" and "2" and reads 0.6 and 1.4.
    tokens.Next(token);
    auto leaderOf = [&](const nivor::PestParameter& p) -> int {
        for (size_t k = 0; k < params.size(); ++k)
            if (params[k].name == p.tiedTo)
                return static_cast<int>(k);
        return -1;
    };
    for (int set = 1; set <= sets; ++set) {
        std::vector<std::string> valueText(params.size());
        std::vector<double> value(params.size(), 0.0);
        bool complete = tokens.Next(token) && tokens.Next(token);
        for (size_t k = 0; k < params.size() && complete; ++k) {
            const nivor::PestParameter& p = params[k];
            // The sample has no value for these, so no token may be taken, or the rest of the set
            // would shift by one. The initial value stands in; for a tied parameter it may be
            // replaced below.
            if (p.transform == "fixed" || p.transform == "tied") {
                valueText[k] = p.initialText;
                value[k] = p.initial;
                continue;
            }
            if (!tokens.Next(token)) {
                complete = false;
                break;
            }
            const NumberStatus s = ParseDouble(token, value[k]);
            // A text that parses to an infinity or NaN is no value for a case file. As its status
            // is Ok, OutOfRange is put in for the message.
            if (s != NumberStatus::Ok || !std::isfinite(value[k]))
                return failure(kNoCases, lspPath + ":" + std::to_string(tokens.Line()) + ": "
                                             + DescribeNumberProblem(s == NumberStatus::Ok ? NumberStatus::OutOfRange : s, token));
            valueText[k] = token;
        }
        if (!complete) {
            if (set == 1)
                return failure(kNoCases, lspPath + ": the sample holds no complete set");
            // The files of the sets before this one stay. With 10 sets asked for and 7 in the
            // sample, case1.par to case7.par exist and the message starts "Only 7 of 10".
            return failure("Only " + std::to_string(set - 1) + " of " + std::to_string(sets)
                               + " case parameter files were written.",
                           lspPath + ": the sample holds " + std::to_string(set - 1) + " complete sets");
        }
        // A tied parameter keeps its ratio to its leader, as the suite ties them.
        for (size_t k = 0; k < params.size(); ++k) {
            if (params[k].transform != "tied")
                continue;
            // Done after the whole set is read, because a leader may stand after its followers.
            // Leader initial 2, sampled 3 and own initial 0.5 give 3 * 0.5 / 2 = 0.75, written as
            // "7.500000E-01". With no such leader, or one whose initial value is 0, there is no
            // ratio to apply and the parameter keeps its own initial text.
            const int l = leaderOf(params[k]);
            if (l >= 0 && params[static_cast<size_t>(l)].initial != 0) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.6E",
                              value[static_cast<size_t>(l)] * params[k].initial / params[static_cast<size_t>(l)].initial);
                valueText[k] = buf;
            }
        }
        std::string out = "single point\n";
        for (size_t k = 0; k < params.size(); ++k)
            out += nivor::FormatParValueLine(params[k].name, valueText[k]) + "\n";
        const UncertaintyResult w =
            writeLines(nivor::PestFile(scenarioDir, "case" + std::to_string(set) + ".par"), out);
        if (!w.ok)
            return failure(kNoCases, w.message);
    }
    return {};
}

UncertaintyResult SetControlFileJacobianOnly(const std::string& scenarioDir)
{
    UncertaintyResult r;
    const std::string path = nivor::FindPathNoCase(nivor::PestFile(scenarioDir, "main.pst"));
    std::vector<std::string> lines;
    if (path.empty() || !nivor::ReadTextLines(path, lines).ok) {
        r.ok = false;
        r.message = "Error: main.pst is missing.";
        return r;
    }
    int noptmax = 0;
    std::size_t used = 0;
    if (lines.size() < 9 || ParseLeadingInt(lines[8], noptmax, &used) != NumberStatus::Ok) {
        r.ok = false;
        r.message = "The control file holds no NOPTMAX.";
        r.detail = "main.pst:9: no integer at the start of the line";
        return r;
    }
    // Replaces just the characters the number took: "30 0.005 4" with used = 2 becomes "-1 0.005
    // 4". With -1 PEST works out the Jacobian matrix and stops without adjusting parameters.
    lines[8] = "-1" + lines[8].substr(used);
    // Written whole in place (temporary name, then moved): a failed write keeps the old file.
    const nivor::FileResult w = nivor::WriteFileAtomic(path, nivor::JoinLines(lines, nivor::LineEnd::LF));
    if (!w.ok) {
        r.ok = false;
        r.message = "Error: " + w.error;
    }
    return r;
}

UncertaintyResult RunPredunc7(const UncertaintySetup& setup)
{
    // The matrix is built from standard deviations, so main.unc is set back to them even if an
    // earlier run left it pointing at cov.mat.
    UncertaintyResult r = WriteStdDevUncertaintyFile(setup.scenarioDir);
    if (!r.ok)
        return r;
    r = WritePreduncAnswerFile(setup.scenarioDir);
    if (!r.ok)
        return r;
    // A matrix of an earlier run must not pass for this run's.
    const std::string covPath = nivor::PestFile(setup.scenarioDir, "cov.mat");
    if (const nivor::FileResult stale = nivor::RemoveIfPresent(covPath); !stale.ok)
        return StaleOutput("PREDUNC7", stale);
    const std::string answers = nivor::PestFile(setup.scenarioDir, "preduncIn.txt");
    r = runTool(setup, "PREDUNC7", answers, {});
    // An answer file that stays is harmless: every run writes its own first.
    (void)nivor::DeleteOneFile(answers);
    if (!r.ok)
        return r;
    // An exit code of 0 does not prove that a matrix was written. The check rests on the removal
    // above: without it an old file would satisfy it.
    if (nivor::FindPathNoCase(covPath).empty()) {
        r.ok = false;
        r.message = "PREDUNC7 wrote no covariance matrix " + covPath + ".\nCompute the Jacobian (step 1) again, then this step.";
        return r;
    }
    // Switched once the matrix is known to exist; a failed program run leaves main.unc with the
    // standard deviations.
    const UncertaintyResult w = WriteCovarianceUncertaintyFile(setup.scenarioDir);
    if (!w.ok)
        return w;
    return r;
}

nivor::FileResult RemoveSampledSets(const std::string& folder)
{
    const nivor::FolderListing listing(folder);
    // No folder means no sets to remove and is a success. A folder that exists but cannot be
    // listed may still hold old sets, so it is a failure.
    if (!listing.Listed())
        return nivor::IsRealFolder(folder) ? nivor::FileResult{false, folder + ": could not be listed"}
                                           : nivor::FileResult{true, {}};
    nivor::FileResult first{true, {}};
    for (const nivor::FolderEntry& entry : listing.Entries()) {
        const std::string name = nivor::ToLowerAscii(entry.name);
        // Matches "case", one or more digits and ".par", whatever the letter case. The shortest
        // such name, "case1.par", has 9 characters. In "case12.par" the first non-digit from index
        // 4 is at 6 = 10 - 4, so it matches; "case1b.par" has it at 5, not 6, and stays.
        if (name.size() < 9 || name.compare(0, 4, "case") != 0 || name.compare(name.size() - 4, 4, ".par") != 0 ||
            name.find_first_not_of("0123456789", 4) != name.size() - 4)
            continue;
        // A failure does not stop the loop, so the other old sets are still tried; the first error
        // is the one reported.
        if (const nivor::FileResult r = nivor::DeleteOneFile(nivor::JoinPath(folder, entry.name)); !r.ok && first.ok)
            first = r;
    }
    return first;
}

UncertaintyResult RunRandpar(const UncertaintySetup& setup, int sets)
{
    UncertaintyResult r = WriteRandparAnswerFile(setup, sets);
    if (!r.ok)
        return r;
    // Sets of an earlier run must not mix with this run's.
    if (const nivor::FileResult stale = RemoveSampledSets(nivor::PestFolder(setup.scenarioDir)); !stale.ok)
        return StaleOutput("RANDPAR", stale);
    const std::string answers = nivor::PestFile(setup.scenarioDir, "randparIn.txt");
    r = runTool(setup, "RANDPAR", answers, {});
    // An answer file that stays is harmless: every run writes its own first.
    (void)nivor::DeleteOneFile(answers);
    return r;
}

UncertaintyResult RunLhs(const UncertaintySetup& setup, int sets)
{
    const std::string pestDir = nivor::PestFolder(setup.scenarioDir);
    UncertaintyResult r = WriteLhsAnswerFile(setup, sets);
    if (!r.ok)
        return r;
    // WriteCaseParFiles overwrites just the numbers it writes: with 100 old sets and 20 new ones,
    // 21 to 100 would remain as if they were from this run.
    if (const nivor::FileResult stale = RemoveSampledSets(pestDir); !stale.ok)
        return StaleOutput("PEST2LHS", stale);
    // RewriteLhsInput and WriteCaseParFiles look these names up and would take an old copy for new
    // output.
    for (const char* output : {"lhs.lsp", "lhs.dat"})
        if (const nivor::FileResult stale = nivor::RemoveAllMatching(pestDir, output); !stale.ok)
            return StaleOutput("PEST2LHS", stale);
    UncertaintyResult run = runTool(setup, "PEST2LHS", nivor::PestFile(setup.scenarioDir, "lhsIn.txt"), {});
    if (!run.ok) {
        run.detail = run.message + (run.detail.empty() ? "" : "\n" + run.detail);
        run.message = kLhsFailed;
        return run;
    }
    r = RewriteLhsInput(setup.scenarioDir);
    if (!r.ok)
        return r;
    // RUNLHS gets its input file as an argument, so the answer file name is left empty.
    run = runTool(setup, "RUNLHS", "", {nivor::PestRelative(setup.scenarioDir, "lhs.dat")});
    if (run.ok)
        r = WriteCaseParFiles(setup.scenarioDir, sets);
    else
        r = run;
    // The sampling program's work files, wherever it left them.
    for (const char* name : {"lhs_2.out", "lhs_3.out", "lhs_7.out", "lhs_8.out", "lhs_9.out"}) {
        // The result waits in r, so these files are also removed after RUNLHS or the case files
        // failed. What the deletion returns is not used, so a leftover does not change the result.
        nivor::DeleteFilesByPattern(pestDir, name);
        nivor::DeleteFilesByPattern(setup.scenarioDir, name);
    }
    return r;
}
