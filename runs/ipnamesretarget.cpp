/*
 * Rewrites the paths in an "ipnames.dat" list so that they point to another folder.
 * RewriteIpnamesForBatch reads the scenario's list, passes it through RetargetIpnamesText and
 * writes it back in place. IpnamesForRunFolder instead returns a new text for a separate run
 * folder, made by RunFileListForRun from a plan of folder replacements.
 */
#include "runs/ipnamesretarget.h"

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"

#include <vector>

namespace {

// The text up to the last separator ("/" or the Windows "\" of lists
// written elsewhere); "" when there is none.
std::string FolderOf(const std::string& path)
{
    const std::size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? std::string() : path.substr(0, at);
}

constexpr int kAnalysisLine = 8; // 1-based

} // namespace

std::string RetargetIpnamesText(const std::string& text, const std::string& scenarioDir)
{
    // Lines with their own ends, so CR LF lists stay CR LF.
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t nl = text.find('\n', start);
        const std::size_t end = nl == std::string::npos ? text.size() : nl + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    if (lines.empty())
        return text;
    auto body = [](const std::string& line) {
        std::size_t n = line.size();
        while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
            --n;
        return n;
    };
    const std::string first = lines[0].substr(0, body(lines[0]));
    const std::string oldScenario = FolderOf(first);
    const std::string oldProject = FolderOf(oldScenario);
    const std::string newProject = nivor::PathFolder(scenarioDir);
    const std::string scenarioName = nivor::PathName(scenarioDir);

    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        const std::size_t n = body(line);
        const std::string end = line.substr(n);
        std::string content = line.substr(0, n);
        if (static_cast<int>(i) + 1 == kAnalysisLine) {
            // The scenario is tried before the project because its path contains the project's;
            // the other way round, lines would keep the old scenario name. The tests for empty
            // matter because find matches an empty string at 0, which would put the new folder in
            // front of the line.
            content = nivor::JoinPath(nivor::JoinPath(newProject, "Analysis"), scenarioName + ".ana");
        } else if (!oldScenario.empty() && content.find(oldScenario) != std::string::npos) {
            content.replace(content.find(oldScenario), oldScenario.size(), scenarioDir);
        } else if (!oldProject.empty() && content.find(oldProject) != std::string::npos) {
            content.replace(content.find(oldProject), oldProject.size(), newProject);
        }
        out += content + end;
    }
    return out;
}

RetargetResult RewriteIpnamesForBatch(const std::string& scenarioDir)
{
    const std::string path = nivor::JoinPath(scenarioDir, "ipnames.dat");
    std::string text;
    if (!nivor::ReadFileBytes(path, text).ok)
        return {false, "Error: Ipnames.dat could not be opened!"};
    // A failed write gives the same message as a failed read, so callers cannot tell them apart.
    if (!nivor::WriteFileAtomic(path, RetargetIpnamesText(text, scenarioDir)).ok)
        return {false, "Error: Ipnames.dat could not be opened!"};
    return {true, {}};
}

nivor::RunFileListResult IpnamesForRunFolder(const std::string& text, const std::string& scenarioDir,
                                             const std::string& runDir, const std::string& analysisFolder,
                                             const std::string& analysisInRun)
{
    nivor::RunFileListPlan plan;
    plan.workDir = scenarioDir;
    plan.places = {{scenarioDir, runDir}};
    plan.analysisFolder = analysisFolder;
    plan.analysisInRun = analysisInRun;
    plan.analysisNowhere = nivor::JoinPath(analysisInRun, "none");
    return nivor::RunFileListForRun(text, plan);
}
