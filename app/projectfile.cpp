#include "app/projectfile.h"

#include "shared/paths.h"

namespace nivor {

namespace {
constexpr std::size_t kMaxText = 259;
}

std::string OneLineDescription(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c == '\r' || c == '\n') {
            // CR LF is one line break, one blank.
            if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n')
                ++k;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string ProjectFileText(const std::string& description, const std::vector<CScenInfo>* scenarios)
{
    std::vector<std::string> lines = {"=================", "== Description ==", "=================",
                                      OneLineDescription(description)};
    if (scenarios) {
        lines.push_back("======================");
        lines.push_back("== Active Scenarios ==");
        lines.push_back("======================");
        for (const CScenInfo& s : *scenarios)
            lines.push_back(OneLineDescription(s.name) + "=" + OneLineDescription(s.description));
    }
    return JoinLines(lines, LineEnd::LF);
}

FileResult WriteProjectFile(const std::string& projectDir, const std::string& description,
                            const std::vector<CScenInfo>& scenarios)
{
    // Rewritten at every refresh of the project window, yet rarely changed.
    return WriteFileIfChanged(ResolvePathNoCase(JoinPath(projectDir, kProjectFileName)),
                              ProjectFileText(description, &scenarios));
}

FileResult WriteProjectHeader(const std::string& projectDir, const std::string& description)
{
    return WriteFileAtomic(ResolvePathNoCase(JoinPath(projectDir, kProjectFileName)),
                           ProjectFileText(description, nullptr));
}

bool ReadProjectFile(const std::string& projectDir, ProjectFileData& data)
{
    data = ProjectFileData{};
    const std::string path = FindPathNoCase(JoinPath(projectDir, kProjectFileName));
    std::vector<std::string> lines;
    if (path.empty() || !ReadTextLines(path, lines).ok)
        return false;
    if (lines.size() >= 4)
        data.description = lines[3].substr(0, kMaxText);
    for (std::size_t k = 7; k < lines.size(); ++k) {
        const std::size_t eq = lines[k].find('=');
        CScenInfo s;
        s.name = lines[k].substr(0, eq);
        if (eq != std::string::npos)
            s.description = lines[k].substr(eq + 1);
        data.scenarios.push_back(s);
    }
    return true;
}

} // namespace nivor
