/*
 * Cuts one input into six parts, runs the control file reader and the two re-pointing steps of the
 * run-file list on them, and returns the first broken rule as text, or "" when all hold. The
 * control file is read twice, the second time with CR LF line ends, and both readings must compare
 * equal. The run-file list and scenario folder go to two separate checks, one for the run's folder
 * and one for an agent's copy; each starts from the original text, not from the other's result.
 * Nothing here touches the disk itself: folders are only path strings.
 */
#include "estimation/fuzz/calibrationrunfuzzharness.h"

#include "estimation/calibrationrunfolder.h"
#include "estimation/controlfileinputs.h"
#include "shared/fuzz/fuzzinput.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/runfilelist.h"
#include "shared/slavefolders.h"
#include "shared/stepjournal.h"

#include <algorithm>
#include <vector>

namespace estimation {

namespace {

// A name the callers join to a folder: one plain component on either
// system, nothing of the line's quoting left.
bool plainName(const std::string& name)
{
    return nivor::IsPlainName(name) && name.find_first_of("\\\"") == std::string::npos;
}

bool endsWithCul(const std::string& name)
{
    // The size test comes first so that substr cannot start before the name, and it also turns
    // away a bare ".cul": "a.cul" passes with five characters, ".cul" with four does not.
    return name.size() > 4 && nivor::EqualsNoCase(name.substr(name.size() - 4), ".cul");
}

// Every LF gains a CR, even one that already has it, so "a\r\n" becomes "a\r\r\n". The second
// reading therefore also covers doubled CRs.
std::string withCrLf(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Hands the result back through read, so that the caller can compare two readings after both have
// passed.
std::string checkControlFileInputs(const std::string& control, const std::vector<std::string>& derivations,
                                   nivor::ControlFileInputs& read)
{
    std::vector<std::string> asked;
    // The callback answers by order of asking, not by name: the first request gets the first text,
    // the second the next.
    read = nivor::ReadControlFileInputs(control, [&](const std::string& name, std::string& text) {
        asked.push_back(name);
        // The name is recorded before this test, so a refused request counts as asked too. With
        // two texts the third request makes asked three long and gets false.
        if (asked.size() > derivations.size())
            return false;
        text = derivations[asked.size() - 1];
        return true;
    });
    // Duplicates are looked for within one list at a time, without regard to case; a name that
    // stands in two different lists is not reported.
    for (const std::vector<std::string>* list : {&read.ownFolder, &read.derivationInputs, &read.cultivarFiles})
        for (std::size_t k = 0; k < list->size(); ++k) {
            if (!plainName((*list)[k]))
                return "a model input that is not a plain name: \"" + (*list)[k] + "\"";
            for (std::size_t j = 0; j < k; ++j)
                if (nivor::EqualsNoCase((*list)[j], (*list)[k]))
                    return "a model input named twice: " + (*list)[k];
        }
    for (const std::string& name : read.cultivarFiles)
        if (!endsWithCul(name))
            return "a cultivar file that is no \".cul\": " + name;
    // Compares order as well as content. Together with the duplicate test above, equality means
    // that no name was asked for a second time.
    if (asked != read.derivationInputs)
        return "the derivation inputs asked for are not those the control file names, each once";
    // A cultivar file may only come from a derivation text that was really handed over: three
    // requests with two texts allow at most two.
    if (read.cultivarFiles.size() > std::min(asked.size(), derivations.size()))
        return "more cultivar files than derivation inputs read";
    return {};
}

struct Line {
    std::string content, end;  // the end: the line's closing run of CR and LF
};

// Splits without losing a byte, so joining every content and end gives the text back. "a\r\n\nb"
// becomes "a" with end "\r\n", an empty line with end "\n", and "b" with an empty end.
std::vector<Line> linesOf(const std::string& text)
{
    std::vector<Line> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t nl = text.find('\n', start);
        const std::size_t stop = nl == std::string::npos ? text.size() : nl + 1;
        std::size_t n = stop;
        // Takes the whole closing run, so "a\r\r\n" has the end "\r\r\n". A CR in the middle of a
        // line stays in its content.
        while (n > start && (text[n - 1] == '\n' || text[n - 1] == '\r'))
            --n;
        lines.push_back({text.substr(start, n - start), text.substr(n, stop - n)});
        start = stop;
    }
    return lines;
}

// A folder path as a line of the list could name it: no line break in it.
std::string folderPath(std::string part, const char* otherwise)
{
    // The removal comes before the test for empty, so a part made only of line breaks also falls
    // back to the default.
    part.erase(std::remove(part.begin(), part.end(), '\n'), part.end());
    return part.empty() ? otherwise : part;
}

std::string checkIpnames(const std::string& text, const std::string& scenarioDir, const std::string& analysisDir)
{
    // As RunFolder names the run's folder: a hidden sibling of the scenario.
    const std::string runDir = nivor::WithoutTrailingSlash(nivor::PathFolder(scenarioDir)) + "/.~" +
                               nivor::PathName(scenarioDir) + ".run.ab12CD";
    // The text is re-pointed in memory; the run folder's name is made up with a fixed ending, so
    // the same input gives the same result each time.
    const nivor::RunFileListResult result = nivor::IpnamesInRunFolder(text, scenarioDir, runDir, analysisDir, {"pest"});
    if (!result.ok)
        return result.error.rfind("ipnames.dat:8: ", 0) == 0 ? std::string()
                                                              : "refused without naming line 8: " + result.error;
    const std::string& out = result.text;
    const std::vector<Line> before = linesOf(text), after = linesOf(out);
    // Must stand before the loop, which uses one index for both lists.
    if (after.size() != before.size())
        return "the list has " + std::to_string(after.size()) + " lines instead of " + std::to_string(before.size());
    const std::string inRun = nivor::WithoutTrailingSlash(runDir) + "/";
    for (std::size_t k = 0; k < before.size(); ++k) {
        const std::string where = "line " + std::to_string(k + 1) + ": ";
        if (after[k].end != before[k].end)
            return where + "its line end changed";
        if (after[k].content == before[k].content) {
            // Read as the engine reads it, a line left as it was names no
            // file of the scenario itself or of its calibration folder, and
            // the analysis line names nothing at all.
            const std::string path = nivor::RunFileListPath(before[k].content, scenarioDir);
            if (k < 8 && !path.empty()) {
                const std::string own = nivor::RunFileListBelow(path, nivor::WithoutTrailingSlash(scenarioDir));
                const std::string inPest = nivor::RunFileListBelow(path, nivor::JoinPath(scenarioDir, "pest"));
                // Only a file directly in the folder counts. A remainder with a slash, such as
                // "sub/x.dat", lies deeper and may stay as it was.
                if ((!own.empty() && own.find('/') == std::string::npos) ||
                    (!inPest.empty() && inPest.find('/') == std::string::npos))
                    return where + "left naming the scenario's own file: " + before[k].content;
                if (k == 7 && nivor::RunFileListBelow(path, runDir).empty())
                    return where + "the analysis file left where the user's list names it: " + before[k].content;
            }
            continue;
        }
        if (k >= 8)
            return where + "a line past the eighth changed";
        // inRun ends in a slash, so a sibling whose name merely starts like the run's folder does
        // not match.
        if (after[k].content.compare(0, inRun.size(), inRun) != 0)
            return where + "re-pointed elsewhere than into the run's folder: " + after[k].content;
        // Below the run's folder, and not out of it again.
        const std::string rest = after[k].content.substr(inRun.size()) + "/";
        // Compares whole components; the slash added to rest closes the last one. "pest/.." is
        // caught at its second component, while "..a" is an ordinary name.
        for (std::size_t at = 0, slash; (slash = rest.find('/', at)) != std::string::npos; at = slash + 1)
            if (rest.compare(at, slash - at, "..") == 0)
                return where + "re-pointed out of the run's folder: " + after[k].content;
    }
    return {};
}

// An agent's copy of the list, re-pointed from the run's folder into the
// agent's copy: as many lines, each naming the agent's copy where it named
// the run's folder, an analysis file by its name alone, none broken.
std::string checkAgentsIpnames(const std::string& text, const std::string& scenarioDir)
{
    const std::string runDir = nivor::WithoutTrailingSlash(nivor::PathFolder(scenarioDir)) + "/.~" +
                               nivor::PathName(scenarioDir) + ".run.ab12CD";
    // Nested in the run's folder, so a path into the agent's copy also begins with the run's
    // folder.
    const std::string agentDir = runDir + "/.~agents-ab12cd/~slave1/" + nivor::PathName(scenarioDir);
    const std::vector<std::string> before = nivor::SplitLines(text);
    std::vector<std::string> lines = before;
    std::string message;
    // The lines are changed in place, so the untouched copy in before is what shows whether a
    // refusal left them alone. A refusal must also give a message.
    if (!nivor::RetargetSlaveIpnamesLines(lines, runDir, agentDir, &message)) {
        if (lines != before)
            return "a refused list was changed";
        return message.empty() ? "refused without a word" : std::string();
    }
    if (lines.size() != before.size())
        return "the list has " + std::to_string(lines.size()) + " lines instead of " + std::to_string(before.size());
    // An LF inside an element would turn into an extra line once the list is written out, which
    // the count above could not show.
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k].find('\n') != std::string::npos)
            return "line " + std::to_string(k + 1) + ": a line break came into it";
    // The engine of the agent writes its analysis file where it works.
    if (lines.size() >= 8 && lines[7] != before[7] && lines[7].find('/') != std::string::npos)
        return "line 8: the analysis file is named by more than its name: " + lines[7];
    return {};
}

} // namespace

std::string CheckCalibrationRunReaders(const uint8_t* data, std::size_t size)
{
    const std::vector<std::string> parts = nivor::fuzz::SplitInput(data, size, 6);
    nivor::ControlFileInputs read, readCrLf;
    if (std::string problem = checkControlFileInputs(parts[0], {parts[1], parts[2]}, read); !problem.empty())
        return "main.pst: " + problem;
    // All three texts are converted, since the derivation texts decide the cultivar files as much
    // as the control file does.
    if (std::string problem = checkControlFileInputs(withCrLf(parts[0]), {withCrLf(parts[1]), withCrLf(parts[2])},
                                                     readCrLf);
        !problem.empty())
        return "main.pst with CR LF: " + problem;
    // Needs both readings to have passed; otherwise the more exact message of the single check is
    // returned first.
    if (!(readCrLf == read))
        return "main.pst: CR LF line ends change the model inputs read";
    if (std::string problem =
            checkIpnames(parts[3], folderPath(parts[4], "/p/Loam"), folderPath(parts[5], "/p/Analysis"));
        !problem.empty())
        return "ipnames.dat: " + problem;
    // Gets the same list and the same fallback folder as the check before it, so both build the
    // same run folder name.
    if (std::string problem = checkAgentsIpnames(parts[3], folderPath(parts[4], "/p/Loam")); !problem.empty())
        return "an agent's ipnames.dat: " + problem;
    return {};
}

} // namespace estimation
