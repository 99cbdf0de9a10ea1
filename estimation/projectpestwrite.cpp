/*
 * Builds the project's joint calibration folder out of the chosen scenarios' own calibration sets
 * and prepares it for a run. OnWrite reads the control files into `records`, checks that they fit
 * together, lets prepare() compose the changed texts in memory and then has build() assemble a
 * hidden folder that takes the earlier one's place. An error found while reading or composing
 * therefore returns before build() makes a folder. The copy names tie the stages together:
 * folders, control file and argument file must spell them alike. Without records, as after a
 * restart, RunCopies reads those names back from the joined main.pst. WritePestArgs and
 * BalanceWeights work on the project's folder or on the run folder passed to them.
 */
#include "estimation/projectpestwrite.h"

#include "estimation/modelcommand.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/slavefolders.h"
#include "shared/pestfolder.h"
#include "shared/programs.h"
#include "shared/runfolder.h"
#include "shared/filesteps.h"
#include "shared/hiddencopy.h"
#include "shared/scenariofilecopy.h"
#include "shared/scenarionames.h"
#include "shared/strformat.h"
#include "shared/workbenchdirs.h"
#include "shared/words.h"

#include <algorithm>
#include <cctype>

namespace nivor {

namespace {

// The hidden folder a write builds the next folder in, beside the project's.
constexpr const char* kBuildStem = ".ProjectPEST-new.";

bool contains(const std::string& s, const char* part)
{
    return s.find(part) != std::string::npos;
}

// Finds the file without regard to case. A missing file, a directory and a failed read all come
// back as false, so callers give one message for the three.
bool readLines(const std::string& path, std::vector<std::string>& lines)
{
    const std::string found = FindPathNoCase(path);
    return !found.empty() && !IsDirectory(found) && ReadTextLines(found, lines).ok;
}

// Both texts are lowered in ASCII only, which keeps byte positions, so the result can be used as
// an offset into the original text, as RetargetIpnames does.
std::size_t findNoCase(const std::string& text, const std::string& part)
{
    return ToLowerAscii(text).find(ToLowerAscii(part));
}

// One CRLF anywhere decides for the whole text: a file with mixed line ends is written back with
// CRLF throughout.
std::string lineEnd(const std::string& bytes)
{
    return bytes.find("\r\n") != std::string::npos ? "\r\n" : "\n";
}

std::string withEnds(const std::vector<std::string>& lines, const std::string& end)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + end;
    return out;
}

// Takes both kinds of slash, since the scenario files can hold Windows paths on any platform. A
// text without a slash comes back whole.
std::string afterLastSeparator(const std::string& s)
{
    const std::size_t p = s.find_last_of("\\/");
    return p == std::string::npos ? s : s.substr(p + 1);
}

std::string unquoted(std::string s)
{
    std::string out;
    for (char c : s)
        if (c != '"')
            out += c;
    return out;
}

bool isTemplateName(const std::string& name)
{
    return contains(ToLowerAscii(name), ".tpl");
}

} // namespace

// The presence of CNTRL.DAT stands for "has been run"; its contents are not looked at. Empty means
// the scenario can be used.
std::string NotRunMessage(const std::string& scenarioDir, const std::string& name)
{
    if (!FindPathNoCase(JoinPath(scenarioDir, "CNTRL.DAT")).empty())
        return {};
    return "Run scenario \"" + name + "\" first: it has not been run, so the engine has no control file "
           "(CNTRL.DAT) to calibrate it with.";
}

// The records of this session's write come first; without them the names are read from the joined
// control file, so a folder written in an earlier session can still be run. Empty means there is
// nothing to run.
std::vector<std::string> CProjectPestWriter::RunCopies() const
{
    std::vector<std::string> names;
    for (const auto& r : records)
        names.push_back(r->CopyName());
    return names.empty() ? JoinedScenarioNames(Folder()) : names;
}

// Keeps the folder looked in apart from the name shown: a scenario "Corn 1" lies in "Corn_1" but
// is told of as "Corn 1". Without records only the copy's name is known, and it serves for both.
// The first copy without CNTRL.DAT ends the search.
std::string CProjectPestWriter::CopiesNotRun() const
{
    std::vector<std::pair<std::string, std::string>> copies; // folder, name shown
    for (const auto& r : records)
        copies.emplace_back(r->CopyName(), r->name);
    if (copies.empty())
        for (const std::string& c : RunCopies())
            copies.emplace_back(c, c);
    for (const auto& [copy, name] : copies)
        if (const std::string notRun = NotRunMessage(JoinPath(Folder(), copy), name); !notRun.empty())
            return notRun;
    return {};
}

std::string ProjectPestFolder(const std::string& projectDir)
{
    return JoinPath(projectDir, "ProjectPEST");
}

// Finds the names by position: it passes the first block of lines holding "=", then the lines
// without one, and so stops at the start of the second block.
ProjectScenarioNames ParseProjectScenarioNames(const std::vector<std::string>& lines)
{
    ProjectScenarioNames r;
    std::size_t k = 0;
    while (k < lines.size() && contains(lines[k], "="))
        ++k;
    while (k < lines.size() && !contains(lines[k], "="))
        ++k;
    for (k += 3; k < lines.size(); ++k) {
        const std::string line = TrimRight(lines[k]);
        if (line.empty())
            continue;
        // A line without "=" is a name as a whole, since substr then takes everything.
        const std::string name = line.substr(0, line.find('='));
        // The name becomes a folder path and file text: one that could leave
        // the project folder or break a quoted line is named and left out.
        if (IsUsableScenarioName(name))
            r.names.push_back(name);
        else
            r.refused.push_back(name);
    }
    return r;
}

ProjectScenarioNames ReadProjectScenarioNames(const std::string& projectDir)
{
    std::vector<std::string> lines;
    if (!readLines(JoinPath(projectDir, "Project.qvp"), lines))
        return {};
    return ParseProjectScenarioNames(lines);
}

// Returns one copy name per scenario in the order given; OnWrite pairs them by index. "Corn 1" and
// "Corn_1" both reduce to "Corn_1", so the second becomes "Corn_1_2". Names are compared without
// regard to case because "corn" and "CORN" are one folder on some file systems.
std::vector<std::string> ProjectCopyNames(const std::vector<std::string>& names)
{
    // The calibration folder lies beside the copies: its name is taken.
    std::vector<std::string> copies;
    const auto taken = [&](const std::string& c) {
        return EqualsNoCase(c, kPestFolder) || std::any_of(copies.begin(), copies.end(), [&](const std::string& other) {
                   return EqualsNoCase(c, other);
               });
    };
    for (const std::string& name : names) {
        // The suite takes only these characters in a file name; any other
        // (a quote it strips, a blank it parts at) becomes "_", once for a
        // letter of several bytes.
        std::string base;
        for (unsigned char c : name) {
            // The test against 0x80 keeps a locale from counting high bytes as letters. In UTF-8 a
            // lead byte (0xC0 and up) gives the "_" and the bytes 0x80 to 0xBF that follow are
            // dropped, so the two bytes of "ü" become a single "_".
            if (std::isalnum(c) && c < 0x80)
                base += char(c);
            else if (c == '_' || c == '-' || c == '.')
                base += char(c);
            else if (c < 0x80 || c >= 0xC0)
                base += '_';
        }
        std::string copy = base;
        for (int n = 2; taken(copy); ++n)
            copy = base + "_" + std::to_string(n);
        copies.push_back(copy);
    }
    return copies;
}

// Replaces the scenario's folder with the copy's, at its first place in each line that has it. The
// first line must name the scenario's folder: if it does not, the list was written for another
// place and the function fails. Later lines without that folder are kept.
bool RetargetIpnames(const std::string& text, const std::string& src, const std::string& dst, std::string& out,
                     std::string& message)
{
    std::vector<std::string> lines = SplitLines(text);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::string& line = lines[k];
        const std::size_t at = findNoCase(line, src);
        if (at != std::string::npos)
            line.replace(at, src.size(), dst);
        else if (k == 0) {
            message = "Incorrect paths in ipnames.dat!\n\n  Rerun the Scenario then retry";
            return false;
        }
        // Cut down to the bare file name, which resolves in the folder the engine works in rather
        // than at a fixed path.
        if (NamesAnalysisFile(line))
            line = afterLastSeparator(line);
    }
    out = withEnds(lines, lineEnd(text));
    return true;
}

// The whole line is replaced by the folder with a slash, not just the path within it. The result
// still names its folder, so a run can apply the same function again to point the copy's file into
// the run's folder.
std::string RetargetQvxFile(const std::string& text, const std::string& src, const std::string& dst)
{
    std::vector<std::string> lines = SplitLines(text);
    for (std::string& line : lines)
        if (findNoCase(line, src) != std::string::npos)
            line = dst + "/";
    return withEnds(lines, lineEnd(text));
}

// Turns the one template line under the heading into one line per copy. With copies Corn_1 and
// Wheat, a line of pest\cul.tpl and "C:\p\Corn 1\par.in" becomes ./pest/cul.tpl with
// "./Corn_1/par.in", then the same template with "./Wheat/par.in". With `numbered` the templates
// are S1cul.tpl and S2cul.tpl, a separate one for each scenario.
bool ConvertPar2ParInput(const std::vector<std::string>& lines, const std::string& fileName,
                         const std::vector<std::string>& names, bool numbered, std::string& out, std::string& message)
{
    std::size_t k = 0;
    while (k < lines.size() && !(lines[k].size() >= 26 && contains(lines[k], "* template and model input")))
        ++k;
    if (k >= lines.size()) {
        message = fileName + ": no \"* template and model input\" line";
        return false;
    }
    out.clear();
    for (std::size_t i = 0; i <= k; ++i)
        out += lines[i] + "\n";
    // A heading with nothing under it, or only blanks, is no error: the text up to the heading is
    // the result.
    if (k + 1 >= lines.size())
        return true;
    const std::string line = TrimRight(lines[k + 1]);
    if (line.find_first_not_of(" \t") == std::string::npos)
        return true;
    const std::string first = line.substr(0, line.find_first_of(" \t"));
    // The model file: the last word, quoted or not, without its folder.
    std::size_t start = line.find_last_of(" \t");
    // A quoted path may hold blanks, so the last blank need not be where it starts; the opening
    // quote is looked for instead. `start` is then the character before that quote. A quote at
    // position 0 means the line is one single word, and npos sends it to the error below.
    if (line.back() == '"' && line.size() > 1) {
        const std::size_t open = line.rfind('"', line.size() - 2);
        if (open != std::string::npos)
            start = open == 0 ? std::string::npos : open - 1;
    }
    const std::string model = afterLastSeparator(unquoted(start == std::string::npos ? line : line.substr(start + 1)));
    // k is the heading's index counted from 0 and the template line follows it, so its number
    // counted from 1 is k + 2.
    if (start == std::string::npos || model.empty()) {
        message = fileName + ":" + std::to_string(k + 2) + ": a template and its model file expected";
        return false;
    }
    // The template is written into P's "pest" folder, whatever the
    // scenario's calibration folder is called.
    const std::string tpl = afterLastSeparator(unquoted(first));
    for (std::size_t s = 0; s < names.size(); ++s)
        out += "./pest/" + (numbered ? "S" + std::to_string(s + 1) : std::string()) + tpl + "\t\"./" + names[s] + "/" +
               model + "\"\n";
    return true;
}

// Renames the observations an instruction file reads, so that they match the joined control file.
// For scenario 2, "l1 w !plantht_12!" becomes "l1 w !ht_s2_12!". The first line and lines with "@"
// are copied unchanged, because splitting at blanks could alter the text the marker searches for;
// the other lines come out with single blanks.
bool ConvertInstructionFile(const std::vector<std::string>& lines, const std::string& fileName, unsigned k,
                            std::string& out, std::string& message)
{
    out.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0 || contains(lines[i], "@")) {
            out += lines[i] + "\n";
            continue;
        }
        const std::vector<std::string> words = SplitWords(lines[i]);
        std::string line;
        for (std::size_t w = 0; w < words.size(); ++w) {
            const std::string& word = words[w];
            if (w == 0) {
                line = word;
                continue;
            }
            if (word == "w") {
                line += " w";
                continue;
            }
            // The search starts at 1 to pass the opening "!". Only "w" and references between "!"
            // are understood after the first word; anything else fails with its file and line, so
            // no observation keeps a name the control file lacks.
            const std::size_t close = word.find('!', 1);
            const std::string name = word.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            const std::string renamed = word.front() == '!' ? ProjectObservationName(name, k) : std::string();
            if (renamed.empty()) {
                message = fileName + ":" + std::to_string(i + 1) + ": the observation reference " + word +
                          " has no name in the project's numbering";
                return false;
            }
            line += " !" + renamed + "!";
        }
        out += line + "\n";
    }
    return true;
}

// Replaces the first word of the ninth line of main.pst and returns the word that was there, for a
// later call to put back. The other bytes stay as they are. An empty result means failure: the
// file could not be read or written, has fewer lines, or has nothing on that line.
std::string SetNoptmax(const std::string& folder, const std::string& value)
{
    const std::string path = PestFile(folder, "main.pst");
    std::string bytes;
    if (!ReadFileBytes(path, bytes).ok)
        return {};
    std::size_t begin = 0;
    // Passes eight line ends, which leaves `begin` at the start of the ninth line.
    for (int line = 1; line < 9; ++line) {
        begin = bytes.find('\n', begin);
        if (begin == std::string::npos)
            return {};
        ++begin;
    }
    const std::size_t wordBegin = bytes.find_first_not_of(" \t", begin);
    if (wordBegin == std::string::npos || bytes[wordBegin] == '\n' || bytes[wordBegin] == '\r')
        return {};
    std::size_t wordEnd = bytes.find_first_of(" \t\r\n", wordBegin);
    if (wordEnd == std::string::npos)
        wordEnd = bytes.size();
    const std::string previous = bytes.substr(wordBegin, wordEnd - wordBegin);
    bytes.replace(wordBegin, wordEnd - wordBegin, value);
    if (!WriteFileAtomic(path, bytes).ok)
        return {};
    return previous;
}

// Recovers the copy names from the instruction lines of the joined control file. A line pairing
// ./pest/S1main.ins after a tab with "./Corn_1/COMP2EXP.OUT" gives Corn_1: of 21 characters, 2 go
// at the front and 13 at the end. A missing file or section gives an empty list.
std::vector<std::string> JoinedScenarioNames(const std::string& projectPestFolder)
{
    std::vector<std::string> lines, names;
    if (!readLines(PestFile(projectPestFolder, "main.pst"), lines))
        return names;
    std::size_t k = 0;
    while (k < lines.size() && !contains(lines[k], "* model input/output"))
        ++k;
    const std::string tail = "/COMP2EXP.OUT";
    // The section ends at the next line that begins with "*". Without the heading, k is already
    // past the end and the loop does not run.
    for (++k; k < lines.size() && !(lines[k].size() > 0 && lines[k][0] == '*'); ++k) {
        if (!contains(lines[k], ".ins"))
            continue;
        const std::size_t tab = lines[k].find('\t');
        const std::string model = tab == std::string::npos ? "" : TrimRight(unquoted(lines[k].substr(tab + 1)));
        if (model.size() > tail.size() + 2 && model.compare(0, 2, "./") == 0 &&
            model.compare(model.size() - tail.size(), tail.size(), tail) == 0) {
            const std::string name = model.substr(2, model.size() - tail.size() - 2);
            // Tested again because the name comes from a file on disk and is about to become a
            // folder path.
            if (IsUsableScenarioName(name))
                names.push_back(name);
        }
    }
    return names;
}

std::string CProjectPestWriter::OnWrite(const std::vector<std::string>& selected, bool sameSoil)
{
    notes.clear();
    declined = false;
    if (selected.size() < 2)
        return "must select more than 1 scenario.";
    // Held until their copies are made: one open in another workbench may
    // be half-way through its edits.
    std::vector<std::string> dirs;
    // Unusable names are not held, as no path is made from them; readRecords refuses them with a
    // message before any of their files is read.
    for (const std::string& name : selected)
        if (IsUsableScenarioName(name))
            dirs.push_back(JoinPath(m_projectDir, name));
    const ScenarioHolds held = HoldScenarios(dirs, openHere);
    if (!held.elsewhere.empty())
        return HeldElsewhereText(held, std::string("No PEST files were written: close ") + ItOrThem(held.elsewhere) +
                                           " there first.");
    // Set only when there was something to ask, someone to ask and the answer was no. Without
    // askUnprotected the write goes on.
    declined = !held.unprotected.empty() && askUnprotected &&
               !askUnprotected(UnprotectedCommandText(
                   held, "If one is open there, its copy may take changes not saved there. Write the PEST files "
                         "anyway?"));
    if (declined)
        return {};
    // Comes after the questions: a write that was declined, or stopped because a scenario is open
    // elsewhere, leaves the records of the previous one for Check and Run.
    records.clear();
    std::string error = readRecords(selected);
    if (!error.empty())
        return error;
    const std::vector<std::string> copies = ProjectCopyNames(selected);
    for (std::size_t k = 0; k < records.size(); ++k)
        records[k]->copyName = copies[k];
    // Comparing with the first scenario is enough, since the joined control file takes its
    // parameters from that one.
    for (std::size_t k = 1; k < records.size(); ++k)
        if (const std::string mismatch = records.front()->ParameterMismatch(*records[k]); !mismatch.empty())
            return "Scenario \"" + records[k]->name + "\" has a pest control file with parameters not matching the first: " +
                   mismatch + ".";
    error = CheckRenamedObservations(records);
    if (!error.empty())
        return error;
    // Keyed by path relative to the new folder, such as "pest/main.pst" or "Corn_1/ipnames.dat".
    // prepare() only fills it; build() does the writing.
    std::map<std::string, std::string> files;
    error = prepare(sameSoil, files);
    if (!error.empty())
        return error;
    return build(files);
}

// Stops at the first scenario that fails. The records follow the order of the selection, and a
// record's index plus one is the scenario's number in file and observation names.
std::string CProjectPestWriter::readRecords(const std::vector<std::string>& selected)
{
    for (const std::string& name : selected) {
        if (!IsUsableScenarioName(name))
            return "The scenario name \"" + name + "\" cannot stand as a folder name.";
        if (const std::string notRun = NotRunMessage(JoinPath(m_projectDir, name), name); !notRun.empty())
            return notRun;
        auto record = std::make_unique<CScenPestControl>(name);
        const std::string error = record->ReadControlFile(PestFile(JoinPath(m_projectDir, name), "main.pst"));
        if (!error.empty())
            return error;
        records.push_back(std::move(record));
    }
    return {};
}

std::string CProjectPestWriter::prepare(bool sameSoil, std::map<std::string, std::string>& files)
{
    const std::string folder = Folder();
    std::vector<std::string> names, copies;
    for (const auto& r : records) {
        names.push_back(r->name);
        copies.push_back(r->CopyName());
    }

    // The working copies' path-bearing files, pointed at the copies.
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::string& name = names[k];
        const std::string src = JoinPath(m_projectDir, name);
        // The copy's final place, not the hidden folder build() works in: the paths must hold once
        // that folder has been put in place.
        const std::string dst = JoinPath(folder, copies[k]);
        const std::string ipnames = FindPathNoCase(JoinPath(src, "ipnames.dat"));
        std::string text, out, message;
        if (ipnames.empty() || !ReadFileBytes(ipnames, text).ok)
            return "Ipnames.dat of scenario \"" + name + "\" could not be opened!";
        if (!RetargetIpnames(text, src, dst, out, message))
            return "Scenario \"" + name + "\": " + message;
        files[copies[k] + "/" + PathName(ipnames)] = out;
        for (const std::string& qvx : FindFilesToList(src, "*.qvx", FindKind::Files)) {
            if (!ReadFileBytes(JoinPath(src, qvx), text).ok)
                return "Scenario \"" + name + "\": " + qvx + " could not be read.";
            files[copies[k] + "/" + qvx] = RetargetQvxFile(text, src, dst);
        }
    }

    const CScenPestControl& first = *records.front();
    const std::string firstPest = PestFolder(JoinPath(m_projectDir, first.name));
    // The joined set's own files go into the "pest" folder that build() makes.
    const std::string firstShown = PathName(firstPest) + "/";
    // Counts only converted template files. JoinControlText gets the count, as the control file
    // may name only templates that were made.
    int templates = 0;
    // Rewrites (or copies) the first scenario's files matching the pattern.
    const auto take = [&](const char* pattern, bool rewrite, bool numbered) -> std::string {
        // Without `rewrite` the bytes go over unchanged; with it ConvertPar2ParInput points the
        // file's template line at the copies.
        for (const std::string& file : FindFilesToList(firstPest, pattern, FindKind::Files)) {
            std::string bytes;
            if (!rewrite) {
                if (!ReadFileBytes(JoinPath(firstPest, file), bytes).ok)
                    return "Scenario \"" + first.name + "\": " + firstShown + file + " could not be read.";
                files["pest/" + file] = bytes;
                continue;
            }
            std::vector<std::string> lines;
            std::string message;
            if (!readLines(JoinPath(firstPest, file), lines))
                return "Scenario \"" + first.name + "\": " + firstShown + file + " could not be read.";
            if (!ConvertPar2ParInput(lines, "pest/" + file, copies, numbered, bytes, message))
                return "Scenario \"" + first.name + "\": " + message;
            files["pest/" + file] = bytes;
            if (isTemplateName(file))
                ++templates;
        }
        return {};
    };
    std::string error;
    // The cultivar files are not numbered: one template serves all copies, so the same values
    // reach every scenario. Each take() runs only when the one before it gave no error.
    if (first.hasCultivarParameters) {
        if (!(error = take("p2pcul*.*", true, false)).empty() || !(error = take("cul*.*", false, false)).empty())
            return error;
    }
    // With sameSoil the par2par files are taken even when no parameter asks for them, and
    // qvdat.tpl is then required of every scenario below.
    const bool par2par = first.hasPar2ParParameters || sameSoil;
    if (par2par && !(error = take("Par2Par*", true, true)).empty())
        return error;

    int instructionFiles = 0;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const std::string number = std::to_string(k + 1);
        const std::string pest = PestFolder(JoinPath(m_projectDir, names[k]));
        const std::string shown = PathName(pest) + "/";
        std::string bytes;
        if (par2par) {
            const std::string tpl = FindPathNoCase(JoinPath(pest, "qvdat.tpl"));
            if (tpl.empty() || !ReadFileBytes(tpl, bytes).ok)
                return "Scenario \"" + names[k] + "\": " + shown + "qvdat.tpl could not be read.";
            // Numbered the way ConvertPar2ParInput numbers its lines, so scenario 2's template is
            // S2qvdat.tpl and does not overwrite that of scenario 1.
            files["pest/S" + number + "qvdat.tpl"] = bytes;
        }
        std::vector<std::string> lines;
        std::string message;
        if (!readLines(JoinPath(pest, "main.ins"), lines))
            return "Scenario \"" + names[k] + "\": " + shown + "main.ins could not be read.";
        // The same number goes into the file name and the observation names; it starts at 1 while
        // k starts at 0.
        if (!ConvertInstructionFile(lines, "main.ins", static_cast<unsigned>(k + 1), bytes, message))
            return "Scenario \"" + names[k] + "\": " + message;
        files["pest/S" + number + "main.ins"] = bytes;
        ++instructionFiles;
    }

    std::vector<std::string> base;
    if (!readLines(JoinPath(firstPest, "main.pst"), base))
        return "File Error";
    const JoinedControl joined = JoinControlText(base, records, templates, instructionFiles, sameSoil);
    if (!joined.error.empty())
        return joined.error;
    files["pest/main.pst"] = joined.text;
    return {};
}

namespace {

// The replacement of the folder that a crash cut, and a folder a write was
// building when it stopped.
FileResult settleReplacement(const std::string& projectDir, std::vector<std::string>& notes)
{
    bool cut = false;
    for (const std::string& entry : FindFilesToList(projectDir, std::string(kBuildStem) + "*", FindKind::Both)) {
        if (entry.rfind(kBuildStem, 0) != 0)
            continue; // the list is found without regard to case
        cut = true;
        const std::string built = JoinPath(projectDir, entry);
        // The lock is tried and let go at once. If it cannot be had, another workbench may be
        // building there, so nothing is settled and the result is still a success.
        if (IsHiddenCopyName(entry, kBuildStem) && IsRealFolder(built) && !HiddenFolderLock(built).held())
            return {true, {}}; // a write under way elsewhere, or a folder that cannot be locked
    }
    if (!cut)
        return {true, {}};
    // Before the removal below: a built folder may be the one a cut replacement still has to put
    // in place, and only what is left after that is waste.
    const FileResult r = FinishReplaceFolder(ProjectPestFolder(projectDir), kBuildStem, notes);
    if (!r.ok)
        return r; // what the kept record names stays
    for (const CutCopy& left : RemoveCutCopies(projectDir, kBuildStem))
        if (!left.link && left.removed.ok)
            notes.push_back("A folder of project calibration files that was being written when the workbench "
                            "stopped was removed (" + left.path + ").");
    return r;
}

} // namespace

FileResult SettleProjectPestFolder(const std::string& projectDir, std::vector<std::string>& notes)
{
    if (FileResult r = settleReplacement(projectDir, notes); !r.ok)
        return r;
    // Then what a run of the folder left (its publish finished, or its
    // folder removed), into the folder as it now is.
    return FinishLeftRunFolders(ProjectPestFolder(projectDir), notes);
}

// Assembles the new folder beside the earlier one and swaps it in as the last step, so a failure
// while copying or writing leaves the earlier files in place. Leftovers are settled first, while
// the folder they belong to is still there.
std::string CProjectPestWriter::build(const std::map<std::string, std::string>& files)
{
    const std::string folder = Folder();
    const std::string project = PathFolder(folder);
    // A replacement of the folder that a crash cut is finished (or the
    // earlier folder put back) before this one starts: the two must not mix.
    // That step only: a record of any other in the project folder is not
    // this write's to settle (it may name a scenario, or come from
    // elsewhere), and is kept and told of; a temporary there may be another
    // workbench's write under way.
    if (const FileResult cut = FinishReplaceFolder(folder, kBuildStem, notes); !cut.ok)
        return "File Error: " + cut.error;
    // A folder a crash cut while it was being built, which no step needs
    // now (one another workbench builds in is held, and passed over).
    (void)RemoveCutCopies(project, kBuildStem);
    // A run's publish a crash cut goes into the folder it was made for,
    // never into the new one; an unfinished run's folder goes.
    if (const FileResult left = FinishLeftRunFolders(folder, notes); !left.ok)
        return "No PEST files were written:\n" + left.error;
    if (PathExists(folder)) {
        // Never a project or a scenario, whatever the folder is called.
        for (const char* guard : {"Project.qvp", "Scenario.qvp"})
            if (!FindPathNoCase(JoinPath(folder, guard)).empty())
                return folder + " holds \"" + guard + "\"; it is not deleted.";
    }
    // The new folder is built beside the earlier one under a name of its
    // own; the files name the copies by their final paths.
    std::string built;
    if (const FileResult r = MakeUniqueFolder(project, kBuildStem, built); !r.ok)
        return "File Error: " + r.error;
    // Held until build() returns, so that another workbench settling the project passes over this
    // folder instead of removing it.
    const HiddenFolderLock building(built);
    // Removes the half-built folder and adds the reason if that fails too. The folder may already
    // be gone when ReplaceFolder was the step that failed, hence the test.
    const auto fail = [&](const std::string& error) {
        const FileResult gone = PathExists(built) ? DeleteFolderTree(built) : FileResult{true, {}};
        return error + (gone.ok ? std::string() : "\n" + gone.error);
    };
    const std::string pest = JoinPath(built, kPestFolder);
    FileResult made = MakeDirectory(pest);
    if (!made.ok)
        return fail(made.error);
    for (const auto& r : records) {
        const std::string copy = JoinPath(built, r->CopyName());
        if (!(made = MakeDirectory(copy)).ok)
            return fail(made.error);
        // The suite would run the model on whatever part was copied.
        if (const FileResult copied = CopyScenarioFiles(JoinPath(m_projectDir, r->name), copy); !copied.ok)
            return fail("File Error: " + copied.error);
    }
    // Written after the scenario files, so that the re-pointed run-file lists and ".qvx" files are
    // the ones that stay in the copies.
    for (const auto& [relative, bytes] : files) {
        const FileResult written = WriteFileAtomic(JoinPath(built, relative), bytes);
        if (!written.ok)
            return fail("File Error: " + written.error);
    }
    // The script names the argument file by a relative path, so it works unchanged in a run folder
    // too. The argument file itself is written later, by WritePestArgs.
    const FileResult script = WriteModelScript(JoinPath(pest, kModelScriptName),
                                               ProgramPath(m_executableDir, "NIVOR2_PROJPEST_RUN.BAT"),
                                               "./pest/pestargs.txt");
    if (!script.ok)
        return fail("File Error: " + script.error);
    // Whole: it takes the earlier folder's place, which goes aside beside
    // it on file systems without a name exchange, and then goes.
    if (const FileResult replaced = ReplaceFolder(folder, built, built + ".earlier"); !replaced.ok)
        return fail("File Error: " + replaced.error);
    return {};
}

// Writes one quoted copy name per line, "Corn_1" then "Wheat", into the pest folder of `folder`,
// or of the project's folder when that is empty. The names come from the project's records or
// control file in both cases. `message` is set only on failure.
bool CProjectPestWriter::WritePestArgs(std::string& message, const std::string& folder) const
{
    // The model script runs the engine in the copies, by their folder names.
    const std::vector<std::string> names = RunCopies();
    if (names.empty()) {
        message = "No scenarios to run: write the PEST files first.";
        return false;
    }
    std::string text;
    for (const std::string& n : names)
        text += "\"" + n + "\"\n";
    const std::string pest = PestFolder(folder.empty() ? Folder() : folder);
    if (const FileResult made = MakeDirectory(pest); !made.ok) {
        message = made.error;
        return false;
    }
    const FileResult r = WriteFileAtomic(JoinPath(pest, "pestargs.txt"), text);
    if (!r.ok)
        message = r.error;
    return r.ok;
}

// Runs the model once with NOPTMAX 0, lets PWTADJ1 make a control file with new weights from that
// run, copies it over main.pst and puts the old NOPTMAX back. The order matters, since PWTADJ1
// works from the results of the run before it.
PestRunReport CProjectPestWriter::BalanceWeights(CPestRunner& runner, const std::string& in) const
{
    const std::string folder = in.empty() ? Folder() : in;
    const std::string newWeights = PestFile(folder, "newweights.pst");
    const std::string control = PestFile(folder, "main.pst");
    // Told by the files of the project's folder: a run's own folder is gone
    // by the time the user reads it.
    const std::string shownControl = PestFile(Folder(), "main.pst");
    // With 0 PEST runs the model once and stops without estimating, which is all PWTADJ1 needs.
    // Nothing has been changed if this fails, so it returns without finish().
    const std::string previous = SetNoptmax(folder, "0");
    if (previous.empty())
        return {false, "Error: NOPTMAX of " + shownControl + " could not be set.\nWrite the PEST files again (step 1)."};
    // Every return from here on goes through this, or the real run would stop after one model run.
    // On success it comes after the copy, because the new control file was made from one with
    // NOPTMAX 0. If the old value cannot be put back, that error replaces the report.
    const auto finish = [&](PestRunReport report) {
        if (SetNoptmax(folder, previous).empty())
            return PestRunReport{false, "Error: NOPTMAX " + previous + " could not be put back into " + shownControl +
                                            ".\nWrite the PEST files again (step 1)."};
        return report;
    };
    PestRunReport r = runner.RunPestNoCheck(1, "main", false, folder, -1, true);
    if (!r.ok)
        return finish(r);
    r = runner.RunPwtadj1(folder);
    if (!r.ok)
        return finish(r);
    const std::string written = FindPathNoCase(newWeights);
    // A missing or empty result must not be copied: it would wipe out the control file.
    if (written.empty() || FileSize(written) <= 0)
        return finish({false, "Error: PWTADJ1 wrote no newweights.pst; the weights of " + shownControl + " are kept."});
    const FileResult copied = CopyOneFile(written, control, true);
    if (!copied.ok)
        return finish({false, "Error: " + copied.error});
    return finish({true, ""});
}

} // namespace nivor
