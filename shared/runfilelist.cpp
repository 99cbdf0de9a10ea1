#include "shared/runfilelist.h"

#include "shared/fileio.h"
#include "shared/filesteps.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/slavefolders.h"

#include <filesystem>

namespace nivor {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string resolved(const std::string& path)
{
    // Works on the name alone, so a missing path resolves too; a path ending in "/." or "/.."
    // keeps a trailing "/", which callers take off.
    return std::filesystem::path(path).lexically_normal().generic_string();
}

// A folder as places are compared: resolved, without a trailing "/".
std::string folderOf(const std::string& folder)
{
    return WithoutTrailingSlash(resolved(NativePath(folder)));
}

// The run's copy of the file `path` names, by the place that holds it most
// nearly; "" when no place does.
std::string inRun(const std::string& path, const std::vector<RunFileListPlace>& places)
{
    // The longest matching folder wins, and the first listed wins a tie: with places /p (whole
    // tree) and /p/pest, /p/pest/a.dat goes to the copy of /p/pest.
    std::string best;
    std::size_t bestLength = 0;
    for (const RunFileListPlace& place : places) {
        const std::string folder = folderOf(place.folder);
        const std::string rest = RunFileListBelow(path, folder);
        // A place without wholeTree has only its own files in the copy, so a rest such as
        // "sub/x.dat" must not be sent there.
        if (rest.empty() || (!place.wholeTree && rest.find('/') != std::string::npos) ||
            (!best.empty() && folder.size() <= bestLength))
            continue;
        best = WithoutTrailingSlash(NativePath(place.inRun)) + "/" + rest;
        bestLength = folder.size();
    }
    return best;
}

} // namespace

std::string RunFileListPath(std::string_view line, const std::string& workDir)
{
    std::size_t a = 0, n = line.size();
    while (n > 0 && isBlank(line[n - 1]))
        --n;
    while (a < n && isBlank(line[a]))
        ++a;
    if (a == n)
        return {};
    std::string path = NativePath(std::string(line.substr(a, n - a)));
    if (path.front() != '/' && !workDir.empty())
        path = WithoutTrailingSlash(NativePath(workDir)) + "/" + path;
    // A name that ends in a folder's "." or ".." names that folder.
    path = resolved(path);
    // "/p/a/.." resolves to "/p/" and becomes "/p"; the root "/" stays.
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string RunFileListBelow(const std::string& path, const std::string& folder)
{
    // The added "/" keeps folder /p/run from matching /p/run2/x.dat. An empty folder gives just
    // "/", which the size test refuses.
    const std::string f = WithoutTrailingSlash(folder) + "/";
    if (f.size() < 2 || path.size() <= f.size() || !EqualsNoCase(path.substr(0, f.size()), f))
        return {};
    // Resolved, a path has ".." only at its start.
    const std::string rest = path.substr(f.size());
    // With folder ".." and path "../../x", the rest "../x" lies above the folder, not below it.
    return rest == ".." || rest.rfind("../", 0) == 0 ? std::string() : rest;
}

RunFileListResult RunFileListForRun(const std::string& text, const RunFileListPlan& plan)
{
    RunFileListResult out;
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t nl = text.find('\n', start);
        const std::size_t end = nl == std::string::npos ? text.size() : nl + 1;
        const std::string line = text.substr(start, end - start);
        start = end;
        ++number;
        // n is the length without the line end: "a.dat\r\n" gives 5, and the two bytes after it
        // are appended again unchanged.
        std::size_t n = line.size();
        while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
            --n;
        std::string content = line.substr(0, n);
        if (number <= kRunFileListPathLines) {
            const std::string path = RunFileListPath(content, plan.workDir);
            const std::string copy = path.empty() ? std::string() : inRun(path, plan.places);
            // A blank first line has no copy either, so it is refused as well.
            if (number == 1 && plan.firstLineInPlace && copy.empty())
                return {false, text, plan.firstLineRefusal};
            if (path.empty()) {
                // A line of blanks names nothing: the engine refuses it.
            } else if (plan.analysisByName && (number == kRunFileListAnalysisLine || NamesAnalysisFile(content))) {
                // Tested before the copy, so the bare name is used even when a place holds the
                // file.
                content = PathName(path);
            } else if (!copy.empty()) {
                content = copy;
            } else if (number == kRunFileListAnalysisLine) {
                // With analysis folder /p/Analysis and analysisInRun /r/an, /p/Analysis/s.ana
                // becomes /r/an/s.ana; deeper subfolders are kept.
                const std::string below =
                    plan.analysisFolder.empty() ? std::string() : RunFileListBelow(path, folderOf(plan.analysisFolder));
                if (!below.empty())
                    content = WithoutTrailingSlash(NativePath(plan.analysisInRun)) + "/" + below;
                else if (!IsDirectory(PathFolder(path)))
                    content = JoinPath(plan.analysisNowhere, PathName(path));
                else
                    return {false, text,
                            "ipnames.dat:8: the daily analysis file " + path + " is in " + PathFolder(path) +
                                ", where the run does not write: its engine would write the file there directly. "
                                "Line 8 must name a file of the project's analysis folder, as the scenario's run "
                                "writes it."};
            }
        }
        // A name written back never ends in what the engine would take
        // for blanks or for the line's end.
        if (content.size() != n || content != line.substr(0, n))
            while (!content.empty() && isBlank(content.back()))
                content.pop_back();
        out.text += content + line.substr(n);
    }
    out.ok = true;
    return out;
}

std::string RunFileListAnalysisFolder(const std::string& text, const std::string& scenarioDir,
                                      const std::string& projectDir)
{
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.size() < kRunFileListAnalysisLine)
        return {};
    const std::string path = RunFileListPath(lines[kRunFileListAnalysisLine - 1], scenarioDir);
    // The project's "Analysis" folder (in any case), where the scenario's
    // run writes it; no other folder of the user's.
    const std::string folder = PathFolder(path);
    // The file must lie directly in the folder: for /p/Analysis/sub/s.ana the name compared is
    // "sub", which is refused.
    if (folder.empty() || !EqualsNoCase(PathName(folder), "Analysis") ||
        !EqualsNoCase(PathFolder(folder), folderOf(projectDir)) || !IsRealFolder(folder))
        return {};
    return folder;
}

} // namespace nivor
