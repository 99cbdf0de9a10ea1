/*
 * Reads, checks and writes the text files behind the quick crop and quick turf editors. Lines
 * starting with "=" are comments, and the parsers skip them just at fixed places: before the
 * counts and before the value lines of the crop file. LineValues turns a line into numbers for all
 * value parsers, filling gaps with defaults or 0 and adding a warning that starts with "file:line:
 * ", which LinesWithWarnings later counts by line. The writers take the old text, keep its header
 * comments and replace the data. RunQuickEditorInAddMode wraps an editor run with copying the
 * template and removing it again.
 */
#include "crops/quickcrops.h"

#include "crops/cropids.h"
#include "crops/customcrop.h"
#include "shared/checkednumbers.h"
#include "shared/convert.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <algorithm>
#include <limits>

namespace {

// The "=" must be the very first character. A blank or indented line is data and therefore ends a
// comment block.
bool IsComment(const std::string& line) { return !line.empty() && line[0] == '='; }

// Runs of separators count as one, so "1,,2" gives the two words "1" and "2": an empty field does
// not hold a place, and later values move up.
std::vector<std::string> Tokens(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    for (char ch : line) {
        if (ch == ' ' || ch == '\t' || ch == ',' || ch == '\r') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else
            word += ch;
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Trims the end alone; leading blanks stay in the text.
std::string RightTrim(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.pop_back();
    return s;
}

// `count` reals of a value line. Values past the line take `defaults` (the
// trailing ones); values short of those read 0 and are reported. A word
// that is not a number ends the line the same way.
std::vector<float> LineValues(const std::string& line, const std::string& where, std::size_t count,
                              const std::vector<float>& defaults, std::vector<std::string>& warnings)
{
    // Example for a cutting line, count 8 and defaults {0, 50}: places 6 and 7 start as 0 and 50,
    // and 6 values are needed. "120 40 5" fills places 0 to 2, leaves 3 to 5 at 0, keeps the
    // defaults and warns "3 of 6 values". Words beyond `count` are ignored without a warning.
    std::vector<float> values(count, 0.0f);
    for (std::size_t i = 0; i < defaults.size() && i < count; ++i)
        values[count - defaults.size() + i] = defaults[i];
    const std::vector<std::string> words = Tokens(line);
    std::size_t read = 0;
    for (; read < count && read < words.size(); ++read) {
        float v = 0;
        const NumberStatus status = ParseFloat(words[read], v);
        if (status != NumberStatus::Ok) {
            // A bad word among the needed values leads to a second warning below for the same
            // line; LinesWithWarnings counts the two as one.
            warnings.push_back(where + ": " + DescribeNumberProblem(status, words[read]));
            break;
        }
        values[read] = v;
    }
    const std::size_t needed = count - std::min(count, defaults.size());
    for (std::size_t i = read; i < needed; ++i)
        values[i] = 0;
    if (read < needed)
        warnings.push_back(nivor::StrFormat("%s: %zu of %zu values; the missing ones read 0", where.c_str(), read,
                                            needed));
    return values;
}

std::string Where(const std::string& fileName, std::size_t lineIndex)
{
    // Indexes count from 0, reported lines from 1. LinesWithWarnings relies on the callers putting
    // ": " right after this text.
    return fileName + ":" + std::to_string(lineIndex + 1);
}

// Lines after the last one the counts take are not read: each is a warning,
// so that the editor counts it unread and asks before a save drops it.
void WarnLinesLeft(const std::vector<std::string>& lines, std::size_t from, const std::string& fileName,
                   const char* what, std::vector<std::string>& warnings)
{
    // Leftover comments and blank lines hold no data and give no warning.
    for (std::size_t i = from; i < lines.size(); ++i)
        if (!IsComment(lines[i]) && !RightTrim(lines[i]).empty())
            warnings.push_back(Where(fileName, i) + ": " + what);
}

// A header line as it is copied: stray CRs at its end would otherwise turn
// into line ends of a file read back.
std::string Copied(std::string line)
{
    while (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

int TruncatedInt(float value)
{
    int n = 0;
    CheckedFloatToInt(value, n);
    return n;
}

} // namespace

// The order is that of the values on the file's turf line and of the dialog's kFieldIds, so
// reordering one without the others would put values under the wrong label. The numbers are the
// lowest and highest value CheckTurfValues accepts.
const std::array<TurfField, kTurfValues> kTurfFields{{
    {"Height of the turf after cutting (cm)", 0, 999},
    {"Initial Height of the turf for simulation (cm)", 0, 999},
    {"Leaf area index of turf after cutting", 0, 99},
    {"Earliest day of the year (DOY) emerging from dormancy ", 1, 366},
    {"Maximum depth of root structure (cm)", 0, 300},
}};

std::string QuickReal(float value)
{
    return FloatToRoundTripStr(value);
}

std::vector<QuickPreset> ParseQuickPresets(const std::string& text)
{
    const std::vector<std::string> lines = nivor::SplitLines(text);
    std::size_t i = 0;
    while (i < lines.size() && IsComment(lines[i]))
        ++i;
    std::vector<QuickPreset> presets;
    for (; i < lines.size(); i += 2) {
        if (RightTrim(lines[i]).empty())
            continue;
        QuickPreset p;
        p.idLine = RightTrim(lines[i]);
        // An id on the last line gets an empty value line, which later reads as zeros and defaults
        // with a warning.
        p.valueLine = i + 1 < lines.size() ? lines[i + 1] : std::string();
        p.valueLineNumber = static_cast<int>(i + 2);
        presets.push_back(std::move(p));
    }
    return presets;
}

// Returns the first preset with the id when several share it. The pointer goes into `presets` and
// holds only while that vector is unchanged.
const QuickPreset* FindPreset(const std::vector<QuickPreset>& presets, int id)
{
    for (const QuickPreset& p : presets)
        if (CropId(p.idLine) == id)
            return &p;
    return nullptr;
}

QuickCrop ParseQuickValues(const std::string& line, const std::string& where, std::vector<std::string>& warnings)
{
    // The six defaults belong to the last six columns: root mass 0, C:N 50, initial LAI 0, final
    // LAI 4, initial height 0 and peak N 0.7. Lines that end before these columns are complete
    // without a warning.
    const std::vector<float> v =
        LineValues(line, where, 1 + kQuickPlantReals, {0, 50, 0, 4.0f, 0, 0.7f}, warnings);
    QuickCrop crop;
    crop.seasonDays = TruncatedInt(v[0]);
    std::copy(v.begin() + 1, v.end(), crop.values.begin());
    return crop;
}

// Counts distinct "file:line" prefixes, so two warnings that both start with "x.dat:7: " make one
// line.
int LinesWithWarnings(const std::vector<std::string>& warnings)
{
    std::vector<std::string> lines;
    for (const std::string& w : warnings) {
        // "file:line: what"
        const std::string where = w.substr(0, w.find(": "));
        if (std::find(lines.begin(), lines.end(), where) == lines.end())
            lines.push_back(where);
    }
    return int(lines.size());
}

bool ParseQuickCropFile(const std::string& text, const std::string& fileName, QuickCropFile& file,
                        std::string& error, std::vector<std::string>& warnings)
{
    const std::vector<std::string> lines = nivor::SplitLines(text);
    std::size_t i = 0;
    // Expected layout: comments, the count, that many id lines, comments, then one value line per
    // crop in the order of the ids.
    while (i < lines.size() && IsComment(lines[i]))
        ++i;
    int count = 0;
    const NumberStatus status =
        i < lines.size() ? ParseLeadingInt(lines[i], count) : NumberStatus::NotANumber;
    // The upper limit keeps a damaged count from driving the loop below. A bad count or a missing
    // id line is an error, while missing values merely warn.
    if (status != NumberStatus::Ok || count < 0 || count > 10000) {
        error = Where(fileName, i) + ": expected the number of crops";
        return false;
    }
    ++i;
    file.crops.clear();
    for (int k = 0; k < count; ++k, ++i) {
        // A comment among the ids means the count is too high; reading on would take header text
        // for a crop.
        if (i >= lines.size() || IsComment(lines[i])) {
            error = Where(fileName, i) + nivor::StrFormat(": expected the entry of crop %d of %d", k + 1, count);
            return false;
        }
        QuickCrop crop;
        crop.idLine = RightTrim(lines[i]);
        file.crops.push_back(std::move(crop));
    }
    while (i < lines.size() && IsComment(lines[i]))
        ++i;
    for (QuickCrop& crop : file.crops) {
        // Past the end an empty line is parsed instead. Since i still advances, each crop without
        // values gets its own line number and counts as a separate unread line.
        const std::string line = i < lines.size() ? lines[i] : std::string();
        // Parsed into a second object because assigning it whole would wipe the id line read
        // above.
        QuickCrop values = ParseQuickValues(line, Where(fileName, i), warnings);
        crop.seasonDays = values.seasonDays;
        crop.values = values.values;
        ++i;
    }
    WarnLinesLeft(lines, i, fileName, "a value line beyond the crops the file counts is not read", warnings);
    return true;
}

// Keeps the comment blocks above the count and above the values; count, ids and values come from
// `crops`. With an empty old text there are no comments to keep and the standard column line is
// added.
std::string WriteQuickFile(const std::string& oldText, const std::vector<QuickCrop>& crops)
{
    const std::vector<std::string> old = nivor::SplitLines(oldText);
    std::vector<std::string> out;
    std::size_t i = 0;
    for (; i < old.size() && IsComment(old[i]); ++i)
        out.push_back(Copied(old[i]));
    ++i; // the old count
    out.push_back(std::to_string(crops.size()));
    for (const QuickCrop& c : crops)
        out.push_back(c.idLine);
    // Passes over the old ids to reach the second comment block. Reaching the end instead means
    // there was none.
    while (i < old.size() && !IsComment(old[i]))
        ++i;
    if (i >= old.size())
        out.push_back("= Season  N uptake  Height  LAI  Stover  C:N  Recovery  Root depth  Root mass  C:N  "
                      "LAI init  LAI final  Height init  Peak N");
    for (; i < old.size() && IsComment(old[i]); ++i)
        out.push_back(Copied(old[i]));
    for (const QuickCrop& c : crops) {
        std::string line = "  " + std::to_string(c.seasonDays) + "  ";
        for (float v : c.values)
            line += QuickReal(v) + "  ";
        out.push_back(line);
    }
    return nivor::JoinLines(out, nivor::LineEnd::LF);
}

std::array<float, kCuttingValues> ParseCuttingLine(const std::string& line, const std::string& where,
                                                   std::vector<std::string>& warnings)
{
    // The defaults are for the last two values, dead roots 0 and their C:N ratio 50, so six values
    // make a complete line.
    const std::vector<float> v = LineValues(line, where, kCuttingValues, {0, 50}, warnings);
    std::array<float, kCuttingValues> row{};
    std::copy(v.begin(), v.end(), row.begin());
    // The cut day goes through an int, so it is a whole number however the file wrote it.
    row[0] = static_cast<float>(TruncatedInt(row[0]));
    return row;
}

// A preset line holds the 5 turf values and then 7 cutting values without a day. Places 5 to 11 go
// to places 1 to 7 of the row, and the day is set to 1. Earlier cuttings in `turf` are replaced,
// while `chosen` is not touched.
void ParseTurfPreset(const std::string& line, const std::string& where, QuickTurf& turf,
                     std::vector<std::string>& warnings)
{
    const std::vector<float> v = LineValues(line, where, kTurfValues + 7, {0, 50}, warnings);
    std::copy(v.begin(), v.begin() + kTurfValues, turf.turf.begin());
    std::array<float, kCuttingValues> row{};
    row[0] = 1;
    std::copy(v.begin() + kTurfValues, v.end(), row.begin() + 1);
    turf.cuttings.assign(1, row);
}

bool ParseQuickTurfFile(const std::string& text, const std::string& fileName, QuickTurf& turf, std::string& error,
                        std::vector<std::string>& warnings)
{
    const std::vector<std::string> lines = nivor::SplitLines(text);
    turf = QuickTurf{};
    std::size_t i = 0;
    for (; i < lines.size() && IsComment(lines[i]); ++i) {
        // The entry is looked for from the second line on, and the last match wins. "=*  Some turf
        // " gives "Some turf"; "=*" with nothing after it gives an empty entry.
        if (i > 0 && lines[i].size() > 1 && lines[i][1] == '*') {
            // The text after the line's first word ("=*").
            const std::string& l = lines[i];
            std::size_t p = l.find_first_of(" \t");
            p = p == std::string::npos ? l.size() : l.find_first_not_of(" \t", p);
            turf.chosen = p == std::string::npos ? std::string() : RightTrim(l.substr(p));
        }
    }
    if (i >= lines.size()) {
        error = Where(fileName, i) + ": expected the turf values";
        return false;
    }
    // No defaults here: all five values are needed, and missing ones read 0 with a warning.
    const std::vector<float> v = LineValues(lines[i], Where(fileName, i), kTurfValues, {}, warnings);
    std::copy(v.begin(), v.end(), turf.turf.begin());
    ++i;
    while (i < lines.size() && IsComment(lines[i]))
        ++i;
    int count = 0;
    const NumberStatus status =
        i < lines.size() ? ParseLeadingInt(lines[i], count) : NumberStatus::NotANumber;
    if (status != NumberStatus::Ok || count < 0 || count > 1000) {
        error = Where(fileName, i) + ": expected the number of cuttings";
        return false;
    }
    ++i;
    // Cuttings the file counts but does not hold are read from an empty line, which warns, so
    // `cuttings` has exactly `count` rows.
    for (int k = 0; k < count; ++k, ++i)
        turf.cuttings.push_back(
            ParseCuttingLine(i < lines.size() ? lines[i] : std::string(), Where(fileName, i), warnings));
    WarnLinesLeft(lines, i, fileName, "a cutting line beyond the cuttings the file counts is not read", warnings);
    return true;
}

// Returns the message for the first value out of range, or an empty string when all pass. Values
// that are not finite are refused too.
std::string CheckTurfValues(const std::array<float, kTurfValues>& values)
{
    for (std::size_t k = 0; k < kTurfValues; ++k)
        if (!IsFiniteInRange(values[k], kTurfFields[k].lo, kTurfFields[k].hi))
            return nivor::StrFormat("%s: please enter a number from %g to %g.", RightTrim(kTurfFields[k].label).c_str(),
                                    static_cast<double>(kTurfFields[k].lo), static_cast<double>(kTurfFields[k].hi));
    return {};
}

std::string WriteQuickTurfFile(const std::string& oldText, const std::string& chosenEntry, const QuickTurf& turf)
{
    const std::vector<std::string> old = nivor::SplitLines(oldText);
    std::vector<std::string> out;
    std::size_t i = 0;
    for (; i < old.size() && IsComment(old[i]); ++i) {
        if (old[i].size() > 1 && old[i][1] == '*') {
            // The old entry line and the comment after it are dropped, as new ones are written
            // below. If no comment follows, i already stands on the turf values, and the loop must
            // stop there so that the step after it skips exactly that line.
            ++i; // and its separator
            if (i >= old.size() || !IsComment(old[i]))
                break;
            continue;
        }
        out.push_back(Copied(old[i]));
    }
    ++i; // the old turf values
    // Blanks are trimmed at both ends, so the entry reads back as the same text.
    std::string chosen = chosenEntry;
    const std::size_t first = chosen.find_first_not_of(" \t");
    chosen = first == std::string::npos ? std::string() : RightTrim(chosen.substr(first));
    out.push_back("=* " + chosen);
    out.push_back(kTurfSeparator);
    std::string values;
    for (std::size_t k = 0; k < kTurfValues; ++k)
        values += (k > 0 ? "  " : "") + QuickReal(turf.turf[k]);
    out.push_back(values);
    bool second = false;
    // Copies the column comments above the old cuttings and stops at the old count, which is
    // written anew with its lines.
    for (; i < old.size() && IsComment(old[i]); ++i) {
        out.push_back(Copied(old[i]));
        second = true;
    }
    if (!second)
        out.push_back("= Cut day  N uptake  Height  LAI  Stover  C:N  Dead roots  C:N");
    out.push_back(std::to_string(turf.cuttings.size()));
    for (const auto& row : turf.cuttings) {
        std::string line;
        for (float v : row)
            line += QuickReal(v) + "  ";
        out.push_back(line);
    }
    return nivor::JoinLines(out, nivor::LineEnd::LF);
}

void SortCuttings(std::vector<std::vector<std::string>>& rows)
{
    // Days compare as numbers, so 90 comes before 200, which text order would reverse. A blank or
    // unreadable day counts as infinity and goes last: "200", "", "90" becomes "90", "200", "".
    // The stable sort leaves rows with equal days in their order.
    const auto key = [](const std::vector<std::string>& row) {
        float day = 0;
        if (row.empty() || ParseFloat(row[0], day) != NumberStatus::Ok)
            return std::numeric_limits<float>::infinity();
        return day;
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const std::vector<std::string>& a, const std::vector<std::string>& b) { return key(a) < key(b); });
}

// Turf ids run from kFirstQuickTurfId up to, but not including, kFirstQuickPlantId. The last
// matching entry wins; with none the result is empty.
std::string TurfFromPlname(const std::vector<std::string>& entries)
{
    std::string found;
    for (const std::string& e : entries) {
        const int id = CropId(e);
        if (id >= kFirstQuickTurfId && id < kFirstQuickPlantId)
            found = RightTrim(e);
    }
    return found;
}

int RunQuickEditorInAddMode(const QuickFamily& family, const std::string& scenarioFolder,
                            const std::string& startupFolder, int okResult, const std::function<int(bool)>& run,
                            std::string& problem)
{
    problem.clear();
    const std::string path = nivor::JoinPath(scenarioFolder, family.dataFile);
    // A missing data file is what makes this an addition. It has to be tested before the template
    // is copied, since afterwards the file exists either way.
    const bool addMode = !nivor::PathExists(nivor::ResolvePathNoCase(path));
    // Without the template the editor would save a file of headers alone.
    if (addMode)
        if (const nivor::FileResult r = nivor::CopyOneFile(nivor::JoinPath(startupFolder, family.templateFile), path, false);
            !r.ok) {
            problem = "The editor was not opened: its template could not be copied.\n" + r.error;
            // The caller must not take this for a save, so the value differs from okResult:
            // normally 0, and -1 when okResult is itself 0.
            return okResult == 0 ? -1 : 0;
        }
    const int result = run(addMode);
    // Only a file copied in by this call is removed; one that was there before stays after a
    // cancel. A failed removal is reported in `problem`, and the editor's result is still
    // returned.
    if (result != okResult && addMode)
        if (const nivor::FileResult r = nivor::DeleteOneFile(path); !r.ok)
            problem = "The template copied for the cancelled addition could not be removed again:\n" + r.error;
    return result;
}
