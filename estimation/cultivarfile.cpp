#include "estimation/cultivarfile.h"

#include "estimation/cultivarlines.h"

#include "shared/checkednumbers.h"
#include "shared/cultivarlists.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/words.h"

#include <sstream>

namespace {

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

} // namespace

bool IsLineOfCultivar(const std::string& line, const std::string& key)
{
    const auto words = SplitWords(line, " \t");
    return !key.empty() && !words.empty() && words[0] == key;
}

CultivarReadResult ReadCultivarCoefficients(const std::vector<std::string>& lines, const std::string& key, int type)
{
    CultivarReadResult r;
    if (key.empty()) {
        r.status = CultivarReadStatus::NoKey;
        return r;
    }
    size_t i = 0;
    while (i < lines.size() && !lines[i].empty() && (lines[i][0] == '!' || lines[i][0] == '*'))
        ++i;
    if (i >= lines.size() || lines[i].empty()) {
        r.status = CultivarReadStatus::NoDataLines;
        r.line = int(i) + 1;
        return r;
    }
    // The cultivar's line: the one whose first word is the key. None, or
    // more than one, leaves the coefficients unknown rather than guessed.
    std::size_t found = lines.size();
    for (; i < lines.size(); ++i) {
        if (!IsLineOfCultivar(lines[i], key))
            continue;
        if (found != lines.size()) {
            r.status = CultivarReadStatus::SeveralLines;
            r.line = int(found) + 1;
            r.otherLine = int(i) + 1;
            return r;
        }
        found = i;
    }
    if (found == lines.size()) {
        r.status = CultivarReadStatus::NoLine;
        return r;
    }
    r.line = int(found) + 1;
    if (type < 1 || type > 6) {
        r.status = CultivarReadStatus::BadType;
        return r;
    }
    const std::string& line = lines[found];
    const std::vector<int>& columns = CultivarLineColumns(type);
    const std::vector<std::string> words = Words(line.size() > 30 ? line.substr(30) : std::string());
    for (size_t k = 0; k < words.size() && k < columns.size(); ++k) {
        double value = 0;
        if (ParseDouble(words[k], value) != NumberStatus::Ok)
            break; // the rest of the line is not taken
        r.values[columns[k]] = value;
        r.read[columns[k]] = true;
    }
    return r;
}

std::string CultivarKey(const std::string& cropLine)
{
    const std::vector<std::string> words = Words(cropLine);
    return words.size() >= 3 ? words[2] : std::string();
}

std::string CropTabLabel(const std::string& cropLine)
{
    const std::vector<std::string> words = Words(cropLine);
    return (words.size() >= 2 ? words[1] : std::string()) + " " + (words.size() >= 4 ? words[3] : std::string());
}

std::string CropListFromSelection(const std::vector<std::string>& lines)
{
    int count = 0;
    if (lines.empty() || ParseLeadingInt(lines[0], count) != NumberStatus::Ok)
        return {};
    std::string list;
    for (size_t i = 1; i < lines.size() && int(i) <= count; ++i)
        list += lines[i] + "\t";
    return list;
}

std::string ReadCropSelectionList(const std::string& scenarioDir)
{
    const std::string path =
        nivor::FindPathNoCase(scenarioDir.empty() ? std::string("QVCropSel.qvq") : scenarioDir + "/QVCropSel.qvq");
    std::vector<std::string> lines;
    if (path.empty() || !nivor::ReadTextLines(path, lines).ok)
        return {};
    return CropListFromSelection(lines);
}

std::string CultivarFileForCrop(const std::string& cropLine)
{
    const std::vector<std::string>& names = DefaultCropNames();
    const std::vector<std::string>& files = DefaultCultivarFiles();
    for (size_t i = 0; i < names.size() && i < files.size(); ++i)
        if (!names[i].empty() && cropLine.find(names[i]) != std::string::npos)
            return files[i];
    return {};
}
