#include "app/projectfile.h"

#include "shared/fileio.h"
#include "shared/paths.h"

#include <algorithm>

namespace nivor {

namespace {
// Appends `text` as OneLineDescription gives it.
void appendOneLine(std::string& out, const std::string& text)
{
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
}
} // namespace

std::string OneLineDescription(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    appendOneLine(out, text);
    return out;
}

std::string ProjectFileText(const std::string& description, const std::vector<CScenInfo>* scenarios)
{
    // Made in one string: the project window compares it with the file at
    // every refresh, a line per scenario.
    std::size_t size = 64 + description.size();
    if (scenarios)
        for (const CScenInfo& s : *scenarios)
            size += s.name.size() + s.description.size() + 2;
    std::string out;
    out.reserve(size);
    out += "=================\n== Description ==\n=================\n";
    appendOneLine(out, description);
    out += '\n';
    if (scenarios) {
        out += "======================\n== Active Scenarios ==\n======================\n";
        for (const CScenInfo& s : *scenarios) {
            appendOneLine(out, s.name);
            out += '=';
            appendOneLine(out, s.description);
            out += '\n';
        }
    }
    return out;
}

FileResult WriteProjectFile(const std::string& projectDir, const std::string& description,
                            const std::vector<CScenInfo>& scenarios)
{
    const std::string path = ResolvePathNoCase(JoinPath(projectDir, kProjectFileName));
    std::string text = ProjectFileText(description, &scenarios);
    // A file with CR LF line ends (written on Windows) keeps them, so that
    // a refresh with nothing changed leaves it byte for byte.
    std::string old;
    if (ReadFileBytes(path, old).ok) {
        const std::size_t nl = old.find('\n');
        if (nl != std::string::npos && nl > 0 && old[nl - 1] == '\r')
            text = JoinLines(SplitLines(text), LineEnd::CRLF);
    }
    // Rewritten at every refresh of the project window, yet rarely changed.
    return WriteFileIfChanged(path, text);
}

FileResult WriteProjectHeader(const std::string& projectDir, const std::string& description)
{
    return WriteFileAtomic(ResolvePathNoCase(JoinPath(projectDir, kProjectFileName)),
                           ProjectFileText(description, nullptr));
}

namespace {
// The bytes of projectDir's "Project.qvp" (found without regard to case).
bool readProjectBytes(const std::string& projectDir, std::string& bytes)
{
    const std::string path = FindPathNoCase(JoinPath(projectDir, kProjectFileName));
    return !path.empty() && ReadFileBytes(path, bytes).ok;
}

// Line 4, as ReadTextLines would split it (past three line feeds, without
// its CR), found without splitting the scenario lines after it. Read whole:
// the project window writes it back, and a cut would lose the rest.
std::string descriptionOf(const std::string& bytes)
{
    std::size_t start = 0;
    for (int k = 0; k < 3 && start != std::string::npos; ++k) {
        const std::size_t nl = bytes.find('\n', start);
        start = nl == std::string::npos ? nl : nl + 1;
    }
    if (start == std::string::npos)
        return {};
    std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    if (end > start && bytes[end - 1] == '\r')
        --end;
    return bytes.substr(start, end - start);
}
} // namespace

bool ReadProjectDescription(const std::string& projectDir, std::string& description)
{
    std::string bytes;
    const bool read = readProjectBytes(projectDir, bytes);
    description = read ? descriptionOf(bytes) : std::string();
    return read;
}

bool ReadProjectFile(const std::string& projectDir, ProjectFileData& data)
{
    data = ProjectFileData{};
    std::string bytes;
    if (!readProjectBytes(projectDir, bytes))
        return false;
    data.description = descriptionOf(bytes);
    const std::vector<std::string> lines = SplitLines(bytes);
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
