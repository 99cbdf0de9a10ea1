#include "estimation/controlfileinputs.h"

#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/stepjournal.h"

#include <algorithm>

namespace nivor {

namespace {

// The words of a line: blanks part them, but not inside double quotes,
// which are dropped (an unclosed one runs to the line's end, less the
// blanks and carriage returns that end it, as a file of either system has).
std::vector<std::string> wordsOf(const std::string& text)
{
    const std::string line = text.substr(0, text.find_last_not_of(" \t\r") + 1);
    std::vector<std::string> words;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string::npos)
            return words;
        std::string word;
        bool quoted = false;
        for (; at < line.size() && (quoted || (line[at] != ' ' && line[at] != '\t' && line[at] != '\r')); ++at) {
            if (line[at] == '"')
                quoted = !quoted;
            else
                word += line[at];
        }
        words.push_back(std::move(word));
    }
}

bool endsWithNoCase(const std::string& s, const std::string& tail)
{
    return s.size() > tail.size() && EqualsNoCase(s.substr(s.size() - tail.size()), tail);
}

// Where a name the suite is given lies, relative to the folder it runs in.
enum class Place { Elsewhere, Own, Calibration };

Place placeOf(const std::string& written, std::string& name)
{
    std::string path = NativePath(written);
    while (path.rfind("./", 0) == 0)
        path.erase(0, 2);
    const std::size_t slash = path.find('/');
    Place place = Place::Own;
    if (slash != std::string::npos) {
        if (!EqualsNoCase(path.substr(0, slash), kPestFolder))
            return Place::Elsewhere;
        path.erase(0, slash + 1);
        place = Place::Calibration;
    }
    if (!IsPlainName(path))
        return Place::Elsewhere;
    name = path;
    return place;
}

void addOnce(std::vector<std::string>& names, const std::string& name)
{
    if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return EqualsNoCase(n, name); }))
        names.push_back(name);
}

// The cultivar file a derivation input's text names as the model input it
// writes: the second name of the line after its first "* template and
// model input" line ("files" for a cultivar's, "data" for par2par's own).
std::string cultivarFileOf(const std::string& derivationText)
{
    const std::vector<std::string> lines = SplitLines(derivationText);
    for (std::size_t j = 0; j < lines.size(); ++j) {
        if (lines[j].find("* template and model input") == std::string::npos)
            continue;
        const std::vector<std::string> pair = j + 1 < lines.size() ? wordsOf(lines[j + 1]) : std::vector<std::string>{};
        std::string name;
        if (pair.size() >= 2 && placeOf(pair[1], name) == Place::Own && endsWithNoCase(name, ".cul"))
            return name;
        return {};
    }
    return {};
}

// A file's text, when it is a regular file (no link followed).
bool readText(const std::string& path, std::string& text)
{
    const std::string found = FindPathNoCase(path);
    return !found.empty() && ReadFileBytes(found, text, {static_cast<std::size_t>(-1), ReadLinks::Refuse}).ok;
}

} // namespace

ControlFileInputs ReadControlFileInputs(const std::string& controlText, const DerivationText& derivation)
{
    ControlFileInputs inputs;
    const std::vector<std::string> lines = SplitLines(controlText);
    std::size_t k = 0;
    while (k < lines.size() && lines[k].find("* model input/output") == std::string::npos)
        ++k;
    for (++k; k < lines.size(); ++k) {
        const std::size_t first = lines[k].find_first_not_of(" \t");
        if (first != std::string::npos && lines[k][first] == '*')
            break;
        const std::vector<std::string> pair = wordsOf(lines[k]);
        // An instruction file reads a model output: no input of the model.
        if (pair.size() < 2 || endsWithNoCase(pair[0], ".ins"))
            continue;
        std::string name;
        switch (placeOf(pair[1], name)) {
        case Place::Own:
            addOnce(inputs.ownFolder, name);
            break;
        case Place::Calibration:
            addOnce(inputs.derivationInputs, name);
            break;
        case Place::Elsewhere:
            break;
        }
    }
    for (const std::string& name : inputs.derivationInputs) {
        std::string text;
        if (!derivation || !derivation(name, text))
            continue;
        if (const std::string cultivar = cultivarFileOf(text); !cultivar.empty())
            addOnce(inputs.cultivarFiles, cultivar);
    }
    return inputs;
}

ControlFileInputs ControlFileInputsIn(const std::string& folder)
{
    std::string control;
    if (!readText(PestFile(folder, "main.pst"), control))
        return {};
    return ReadControlFileInputs(control, [&folder](const std::string& name, std::string& text) {
        return readText(PestFile(folder, name), text);
    });
}

} // namespace nivor
