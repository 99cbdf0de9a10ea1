/*
 * Finds one cultivar in the lines of a cultivar file and turns the numbers on its line into
 * coefficients. The path starts at a crop-selection line: its third word is the key, the crop it
 * names gives the file, and the caller supplies the file's lines and the crop model type to the
 * reader. Failures travel as a status with line numbers, and CultivarReadProblem turns that status
 * into the user's text. No state is kept between calls.
 */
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

// Compares whole words, so key "IB0001" does not match a line beginning "IB00012", nor one that
// holds IB0001 further along.
bool IsLineOfCultivar(const std::string& line, const std::string& key)
{
    const auto words = SplitWords(line, " \t");
    return !key.empty() && !words.empty() && words[0] == key;
}

// The checks run in a fixed order, and the first that fails sets the status: key, header, search,
// type. A bad type is thus reported only when the cultivar's line was found.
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
    // An empty line right after the header ends the read, whereas one further down merely fails to
    // match the key. When the file runs out, the line reported is one past its last.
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
        // The search goes on to the end of the file after a hit, since only that can show a second
        // line with the same key.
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
    // The size test is needed because substr throws when its start lies beyond the end. A short
    // line gives no words, so the status stays Ok with nothing marked as read.
    const std::vector<std::string> words = Words(line.size() > 30 ? line.substr(30) : std::string());
    // The k-th number goes to the page coefficient named by columns[k]. Surplus words are ignored,
    // and after "200 0.3 x 700" only the first two are marked as read.
    for (size_t k = 0; k < words.size() && k < columns.size(); ++k) {
        double value = 0;
        if (ParseDouble(words[k], value) != NumberStatus::Ok)
            break; // the rest of the line is not taken
        r.values[columns[k]] = value;
        r.read[columns[k]] = true;
    }
    return r;
}

std::string CultivarReadProblem(const CultivarReadResult& r, const std::string& fileName,
                                const std::string& cropLine)
{
    switch (r.status) {
    case CultivarReadStatus::Ok:
        return "";
    case CultivarReadStatus::NoKey:
        return "Error: \"" + cropLine + "\" names no cultivar.\nChoose another crop.";
    case CultivarReadStatus::NoDataLines:
        return fileName + ":" + std::to_string(r.line) + ": no cultivar line before the end of the header";
    case CultivarReadStatus::NoLine:
        return "Error: " + fileName + ": no line begins with the cultivar code " + CultivarKey(cropLine) +
               ".\nNo coefficients were read; choose another crop, or add the cultivar with the DSSAT "
               "cultivar editor (Crops).";
    case CultivarReadStatus::SeveralLines:
        return "Error: " + fileName + ":" + std::to_string(r.line) + " and line " + std::to_string(r.otherLine) +
               " both begin with the cultivar code " + CultivarKey(cropLine) +
               ".\nNo coefficients were read: which line is meant is not known. Keep one line per cultivar in "
               "the file.";
    case CultivarReadStatus::BadType:
        return "Error: " + fileName + ": Bad Crop Type: its name gives no crop model.\n"
               "Use the scenario's cultivar file of the species as the crop editor names it.";
    }
    // Reached only by a value that is not one of the enumerators.
    return "";
}

// "7001 maize IB0001 PIO" gives "IB0001"; with fewer than three words the empty result makes the
// reader report NoKey.
std::string CultivarKey(const std::string& cropLine)
{
    const std::vector<std::string> words = Words(cropLine);
    return words.size() >= 3 ? words[2] : std::string();
}

// The same line gives "maize PIO". The space between is kept even when a word is missing.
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
    // Both limits are needed: a count of 5 with three lines present gives three, and a count of 2
    // gives the first two. A zero or negative count gives an empty list.
    for (size_t i = 1; i < lines.size() && int(i) <= count; ++i)
        list += lines[i] + "\t";
    return list;
}

std::string ReadCropSelectionList(const std::string& scenarioDir)
{
    // Without a scenario folder the name is taken relative to the current directory.
    const std::string path =
        nivor::FindPathNoCase(scenarioDir.empty() ? std::string("QVCropSel.qvq") : scenarioDir + "/QVCropSel.qvq");
    std::vector<std::string> lines;
    if (path.empty() || !nivor::ReadTextLines(path, lines).ok)
        return {};
    return CropListFromSelection(lines);
}

std::string CultivarFileForCrop(const std::string& cropLine)
{
    const CropCultivarFile* f = CultivarFileOfCropLine(cropLine);
    return f ? f->file : std::string();
}
