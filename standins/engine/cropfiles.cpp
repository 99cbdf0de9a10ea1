/*
 * Checks the layout of the crop files and counts their entries; the values themselves are not
 * handed back. ReadScenarioCropFiles finds the files and gives each text to its parser, which
 * wraps it in a Lines cursor and walks it forward once. The helpers share that cursor: they test
 * the current line, move past it when it is good, and otherwise report through Lines::Fail, which
 * names the line the cursor stands on. A parser sets its count only on success, and the first
 * failure ends the whole read.
 */
#include "standins/engine/cropfiles.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <cctype>
#include <cmath>

namespace nivor::standin {

namespace {

// Section s takes entry s - 1, so a row of section 12 must hold exactly 9 numbers. The loop over
// the sections in ParseGenericCropFile must match this length.
constexpr int kGenericRowValues[18] = {5, 8, 7, 3, 2, 2, 4, 4, 3, 6, 3, 9, 3, 5, 6, 5, 5, 13};
// Includes section 1, the crop list, which is read apart; the loop over the rows starts at section
// 2.
constexpr int kHermesSections = 26;
constexpr int kMaxPhases = 999;
constexpr int kMaxCuttings = 6;
constexpr int kMaxRootLayers = 300;

bool IsBlank(const std::string& line)
{
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

// The non-blank lines of a file with their line numbers, read one by one.
class Lines {
public:
    Lines(const std::string& text, const std::string& name) : m_name(name)
    {
        int number = 0;
        for (std::string line : SplitLines(text)) {
            ++number;
            // Numbers and Tokens do not split at '\r', so one left here would become part of the
            // line's last word.
            while (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!IsBlank(line))
                m_lines.push_back({number, line});
        }
        // Blank lines count too, so a message at the end of the file points at its real last line.
        m_last = number;
    }
    bool AtEnd() const { return m_pos >= m_lines.size(); }
    // Must not be called at the end: there is no check, and m_pos would index past m_lines.
    // Numbers and Count inherit this rule.
    const std::string& Line() const { return m_lines[m_pos].text; }
    // An "=" anywhere in the line makes it a comment, not only at its start.
    bool IsComment() const { return !AtEnd() && Line().find('=') != std::string::npos; }
    bool CommentStarts(char c) const { return !AtEnd() && !Line().empty() && Line()[0] == c; }
    void Next() { ++m_pos; }
    // Skips "=" lines; false when there was none.
    bool SkipComments()
    {
        const std::size_t start = m_pos;
        while (IsComment())
            ++m_pos;
        return m_pos > start;
    }
    bool Fail(std::string& error, const std::string& what) const
    {
        // The cursor has no line at the end, so the last one is named; the lower bound of 1 covers
        // a text without lines. Returning false lets callers write "return Fail(...)".
        const int line = AtEnd() ? std::max(m_last, 1) : m_lines[m_pos].number;
        error = StrFormat("%s:%d: %s", m_name.c_str(), line, what.c_str());
        return false;
    }
    // The current line as numbers; false (error set) when a word is none.
    bool Numbers(std::vector<double>& out, std::string& error, const char* separators = " \t") const
    {
        out.clear();
        const std::string& line = Line();
        std::size_t i = 0;
        while ((i = line.find_first_not_of(separators, i)) != std::string::npos) {
            const std::size_t end = line.find_first_of(separators, i);
            const std::string word = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
            double v = 0;
            if (ParseDouble(word, v) != NumberStatus::Ok || !std::isfinite(v))
                return Fail(error, "\"" + word + "\" is not a number");
            out.push_back(v);
            // For the last word end is npos, and the next search from npos finds nothing, which
            // ends the loop. With "12 7.5" the passes take "12" up to column 2, then "7.5" to the
            // end.
            i = end;
        }
        return true;
    }
    // A line holding one whole number from lo to hi.
    bool Count(int& n, int lo, int hi, const char* what, std::string& error) const
    {
        std::vector<double> v;
        if (!Numbers(v, error))
            return false;
        // The range is tested before the cast below, because converting a double that does not fit
        // an int is undefined. "3.5" fails the floor test, and 1e12 fails against hi.
        if (v.size() != 1 || v[0] != std::floor(v[0]) || v[0] < lo || v[0] > hi)
            return Fail(error, StrFormat("expected %s (a whole number from %d to %d)", what, lo, hi));
        n = int(v[0]);
        return true;
    }

private:
    struct Numbered {
        // Counted from 1 in the whole text, blank lines included, while m_pos is an index into the
        // kept lines.
        int number;
        std::string text;
    };
    std::string m_name;
    std::vector<Numbered> m_lines;
    std::size_t m_pos = 0;
    int m_last = 0;
};

// The current line as a row of lo to hi numbers; moves past it unless
// `stay` (the caller checks the values first).
bool Row(Lines& in, int lo, int hi, const std::string& what, std::string& error, std::vector<double>* values = nullptr,
         bool stay = false)
{
    if (in.AtEnd())
        return in.Fail(error, "the file ends before " + what);
    if (in.IsComment())
        return in.Fail(error, "expected " + what + ", found a comment line");
    std::vector<double> v;
    if (!in.Numbers(v, error))
        return false;
    if (int(v.size()) < lo || int(v.size()) > hi)
        return in.Fail(error, lo == hi ? StrFormat("%s holds %zu numbers, expected %d", what.c_str(), v.size(), lo)
                                       : StrFormat("%s holds %zu numbers, expected %d to %d", what.c_str(),
                                                   v.size(), lo, hi));
    if (values)
        *values = v;
    // A caller that passes `stay` must call Next() itself; until then Fail still names this row.
    if (!stay)
        in.Next();
    return true;
}

bool Header(Lines& in, const std::string& what, std::string& error)
{
    if (!in.SkipComments())
        return in.Fail(error, "expected the comment lines of " + what);
    return true;
}

bool IdLine(Lines& in, const std::string& what, std::string& error)
{
    if (in.AtEnd())
        return in.Fail(error, "the file ends before " + what);
    if (in.IsComment())
        return in.Fail(error, "expected " + what + ", found a comment line");
    int id = 0;
    // Only the front of the line matters; nothing here checks what follows the id.
    if (ParseLeadingInt(in.Line(), id) != NumberStatus::Ok || id < 0)
        return in.Fail(error, what + " does not begin with a crop id");
    in.Next();
    return true;
}

// Skips the "=" lines, then reads the line of a count from 0 to hi.
bool LeadingCount(Lines& in, int hi, const char* what, int& n, std::string& error)
{
    in.SkipComments();
    if (in.AtEnd())
        return in.Fail(error, StrFormat("%s is missing", what));
    // Count leaves the cursor in place, so a bad count is reported on its own line; the step past
    // it comes afterwards.
    if (!in.Count(n, 0, hi, what, error))
        return false;
    in.Next();
    return true;
}

bool IdLines(Lines& in, int n, std::string& error)
{
    for (int i = 1; i <= n; ++i)
        if (!IdLine(in, StrFormat("the line of crop %d of %d", i, n), error))
            return false;
    return true;
}

bool IsYesNo(const std::string& w)
{
    return w == "Y" || w == "N" || w == "y" || w == "n";
}

std::vector<std::string> Tokens(const std::string& line)
{
    // Unlike Lines::Numbers this also splits at commas and keeps the words as text. A run of
    // separators counts as one, so "1,,2" gives two words and no empty one.
    std::vector<std::string> out;
    std::size_t i = 0;
    while ((i = line.find_first_not_of(" \t,", i)) != std::string::npos) {
        const std::size_t end = line.find_first_of(" \t,", i);
        out.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
        i = end;
    }
    return out;
}

bool IsNumber(const std::string& w)
{
    double v = 0;
    // Infinities and NaN are refused as well, as in Lines::Numbers.
    return ParseDouble(w, v) == NumberStatus::Ok && std::isfinite(v);
}

bool IsWholeNumber(const std::string& w)
{
    int v = 0;
    return ParseInt(w, v) == NumberStatus::Ok;
}

bool ReadFile(const std::string& path, std::string& text, std::string& error)
{
    const FileResult r = ReadFileBytes(path, text);
    if (!r.ok)
        error = r.error;
    return r.ok;
}

} // namespace

bool ParseGenericCropFile(const std::string& text, const std::string& name, int& crops, std::string& error)
{
    Lines in(text, name);
    int n = 0;
    if (!LeadingCount(in, 9999, "the number of crops", n, error))
        return false;
    // Exactly one separator is taken here. A second "=" line would be refused by IdLine when crops
    // follow.
    if (!in.IsComment())
        return in.Fail(error, "expected the separator line after the number of crops");
    in.Next();
    if (!IdLines(in, n, error))
        return false;
    // With crops, all 18 sections are required. With none, no rows part the comment groups, so the
    // first Header call takes every "=" line up to the end and the loop stops; any other line left
    // over is an error.
    for (int s = 1; s <= 18 && (n > 0 || !in.AtEnd()); ++s) {
        if (!Header(in, StrFormat("section %d", s), error))
            return false;
        for (int i = 1; i <= n; ++i)
            if (!Row(in, kGenericRowValues[s - 1], kGenericRowValues[s - 1],
                     StrFormat("the row of crop %d in section %d", i, s), error))
                return false;
    }
    crops = n;
    return true;
}

bool ParseCultivarFile(const std::string& text, const std::string& name, int& cultivars, std::string& error)
{
    Lines in(text, name);
    int n = 0;
    for (; !in.AtEnd(); in.Next()) {
        // Comments are known here by their first character, so an "=" has no special meaning in
        // this file.
        if (in.CommentStarts('*') || in.CommentStarts('!') || in.CommentStarts('@'))
            continue;
        const std::string& line = in.Line();
        // The fields go by position: substr(30) below starts at column 31, and a line of exactly
        // 30 characters has no coefficients.
        if (line.size() <= 30)
            return in.Fail(error, "a cultivar line needs a name (columns 1-24), an ecotype (25-30) and coefficients");
        std::vector<std::string> words = Tokens(line.substr(30));
        // The whole word holding the "!" is dropped with all that follow: "12 3.5 !note 7" leaves
        // two coefficients. A line left with none is refused below.
        for (std::size_t k = 0; k < words.size(); ++k)
            if (words[k].find('!') != std::string::npos) { // a comment ends the coefficients
                words.resize(k);
                break;
            }
        if (words.empty() || words.size() > 15)
            return in.Fail(error, StrFormat("a cultivar holds 1 to 15 coefficients, this one %zu", words.size()));
        for (const std::string& w : words)
            if (!IsNumber(w))
                return in.Fail(error, "coefficient \"" + w + "\" is not a number");
        ++n;
    }
    cultivars = n;
    return true;
}

bool ParseDssatControlFile(const std::string& text, const std::string& name, std::string& error)
{
    Lines in(text, name);
    // Steps to the next data line, which makes "=" lines optional before each block. After it
    // returns true, in.Line() may be read.
    const auto data = [&](const char* what) {
        in.SkipComments();
        if (in.AtEnd())
            return in.Fail(error, StrFormat("the file ends before %s", what));
        return true;
    };
    if (!data("the soil factors"))
        return false;
    std::vector<std::string> w = Tokens(in.Line());
    if (w.size() != 4 || !IsNumber(w[0]) || !IsNumber(w[1]) || !IsNumber(w[2]) || !IsNumber(w[3]))
        return in.Fail(error, "expected four soil factors");
    in.Next();
    if (!data("the simulation switches"))
        return false;
    w = Tokens(in.Line());
    // The size test must come first: it guards w[7] here and, through ok, the indexing in the
    // loop.
    bool ok = w.size() == 8 && (w[7] == "C" || w[7] == "L");
    for (std::size_t k = 0; ok && k < 7; ++k)
        ok = IsYesNo(w[k]);
    if (!ok)
        return in.Fail(error, "expected seven Y/N switches and C or L");
    in.Next();
    if (!data("the output choices"))
        return false;
    w = Tokens(in.Line());
    ok = w.size() == 12 && IsWholeNumber(w[3]) && IsWholeNumber(w[11]);
    // Words 3 and 11, the frequency and the treatment, were tested as whole numbers above; these
    // are the other ten. The leading ok keeps a short line from being indexed.
    for (std::size_t k : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10})
        ok = ok && IsYesNo(w[k]);
    if (!ok)
        return in.Fail(error, "expected the output choices: Y/N three times, a frequency, Y/N seven times, a treatment");
    in.Next();
    if (!data("the root layout"))
        return false;
    w = Tokens(in.Line());
    int layers = 0;
    // The size is tested before w[0] is read, and layers is bounded before it drives the loop
    // below.
    if (w.size() != 3 || ParseInt(w[0], layers) != NumberStatus::Ok || layers < 0 || layers > kMaxRootLayers ||
        !IsNumber(w[1]) || !IsNumber(w[2]))
        return in.Fail(error, "expected the number of root layers, the maximum root depth and the exponent");
    in.Next();
    for (int i = 1; i <= layers; ++i) {
        if (!data("a root growth factor"))
            return false;
        w = Tokens(in.Line());
        if (w.size() != 1 || !IsNumber(w[0]))
            return in.Fail(error, StrFormat("expected the growth factor of root layer %d", i));
        in.Next();
    }
    in.SkipComments();
    // The closing block is all or nothing: a file may stop here, but once the database folder is
    // given, the scenario folder and the file count must follow.
    if (in.AtEnd())
        return true; // the workbench adds the database locations before a run
    in.Next(); // the database folder
    in.SkipComments();
    if (in.AtEnd())
        return in.Fail(error, "the database locations end before the scenario folder");
    in.Next();
    in.SkipComments();
    if (in.AtEnd())
        return in.Fail(error, "the database locations end before the number of cultivar files");
    int files = 0;
    if (!in.Count(files, 0, 99, "the number of cultivar files", error))
        return false;
    in.Next();
    // Only the presence of each name is checked, not its text, and "=" lines are not skipped. With
    // a count of 2 and one line left, the second pass reports "cultivar file 2 of 2".
    for (int i = 1; i <= files; ++i, in.Next())
        if (in.AtEnd())
            return in.Fail(error, StrFormat("the file ends before cultivar file %d of %d", i, files));
    return true;
}

bool ParseHermesFile(const std::string& text, const std::string& name, int& crops, std::string& error)
{
    Lines in(text, name);
    if (!Header(in, "section 1", error))
        return false;
    int n = 0;
    if (!LeadingCount(in, 9999, "the number of crops", n, error))
        return false;
    int listed = 0;
    // Reads up to the next "=" line rather than n lines, so that a wrong count is reported as such
    // and not as a broken section further on.
    for (; !in.AtEnd() && !in.IsComment(); in.Next(), ++listed) {
        const std::string& line = in.Line();
        const std::size_t open = line.find('(');
        if (open == std::string::npos || line.find(')', open) == std::string::npos)
            return in.Fail(error, "a crop line is \"type (name)\"");
    }
    // From here on n equals the number of lines really present, so it is fit to size the vector
    // below.
    if (listed != n)
        return in.Fail(error, StrFormat("the count says %d crops, %d crop lines follow", n, listed));
    std::vector<int> phases(std::size_t(n), 0);
    for (int s = 2; s <= kHermesSections; ++s) {
        if (!Header(in, StrFormat("section %d", s), error))
            return false;
        for (int i = 0; i < n; ++i) {
            const std::string what = StrFormat("the line of crop %d in section %d", i + 1, s);
            std::vector<double> v;
            // From section 6 on the row length differs by crop: one whose section 2 row gave 6
            // phases needs exactly 6 numbers in each later section. Section 2 must therefore be
            // read first.
            const int count = s == 2 ? 14 : s == 3 ? 10 : s <= 5 ? 5 : phases[std::size_t(i)];
            if (!Row(in, count, count, what, error, &v, s == 2))
                return false;
            if (s == 2) {
                // Row has made sure of 14 values, so v[9] exists. It was told to stay, so an error
                // names this row; the range test also comes before the cast to int.
                if (v[9] != std::floor(v[9]) || v[9] < 0 || v[9] > kMaxPhases)
                    return in.Fail(error, StrFormat("the number of development phases of crop %d is not 0 to %d",
                                                    i + 1, kMaxPhases));
                phases[std::size_t(i)] = int(v[9]);
                in.Next();
            }
        }
    }
    crops = n;
    return true;
}

bool ParseQuickCropFile(const std::string& text, const std::string& name, int& crops, std::string& error)
{
    Lines in(text, name);
    int n = 0;
    if (!LeadingCount(in, 499, "the number of crops", n, error) || !IdLines(in, n, error))
        return false;
    // The comment group between ids and values is required only when there are values. The rows
    // after it must follow each other directly, since Row refuses an "=" line.
    if (n > 0 && !Header(in, "the values", error))
        return false;
    in.SkipComments();
    for (int i = 1; i <= n; ++i)
        if (!Row(in, 8, 14, StrFormat("the values of crop %d", i), error))
            return false;
    crops = n;
    return true;
}

bool ParseQuickTurfFile(const std::string& text, const std::string& name, int& cuttings, std::string& error)
{
    Lines in(text, name);
    in.SkipComments();
    if (!Row(in, 5, 5, "the five turf values", error))
        return false;
    if (!Header(in, "the cuttings", error))
        return false;
    int n = 0;
    // Header has already taken the "=" lines, so the count must be the very next line.
    if (!LeadingCount(in, kMaxCuttings, "the number of cuttings", n, error))
        return false;
    for (int i = 1; i <= n; ++i)
        if (!Row(in, 6, 8, StrFormat("cutting %d", i), error))
            return false;
    cuttings = n;
    return true;
}

bool ReadScenarioCropFiles(const std::string& folder, const std::string& genericPath, CropFilesRead& read,
                           std::string& error)
{
    std::string text;
    int n = 0;
    // A file that does not exist is passed over without an error; one that exists but cannot be
    // read or parsed ends the read. Entries added to read.files before that stay there.
    if (const std::string path = FindPathNoCase(genericPath); !path.empty()) {
        const std::string name = PathName(path);
        if (!ReadFile(path, text, error) || !ParseGenericCropFile(text, name, n, error))
            return false;
        read.files.push_back(StrFormat("%s: %d generic crops", name.c_str(), n));
    }
    for (const std::string& cul : FindFilesToList(folder, "*.cul", FindKind::Files)) {
        if (!ReadFile(JoinPath(folder, cul), text, error) || !ParseCultivarFile(text, cul, n, error))
            return false;
        read.files.push_back(StrFormat("%s: %d cultivars", cul.c_str(), n));
        // "MZCER040.CUL" leads to "mzdssat.qvx", looked up without regard to case. Two cultivar
        // files of one species read and list the same control file twice.
        const std::string control = FindPathNoCase(JoinPath(folder, ToLowerAscii(cul.substr(0, 2)) + "dssat.qvx"));
        if (control.empty())
            continue;
        if (!ReadFile(control, text, error) || !ParseDssatControlFile(text, PathName(control), error))
            return false;
        read.files.push_back(PathName(control) + ": control file");
    }
    // The parsers share one signature so that a table can drive them; plants and trees have the
    // same layout and use the same one.
    struct Quick {
        const char* file;
        bool (*parse)(const std::string&, const std::string&, int&, std::string&);
        const char* what;
    };
    const Quick files[] = {{"HERMES.dat", ParseHermesFile, "HERMES crops"},
                           {"qckplnt.dat", ParseQuickCropFile, "quick plants"},
                           {"qcktree.dat", ParseQuickCropFile, "quick trees"},
                           {"qckturf.dat", ParseQuickTurfFile, "turf cuttings"}};
    for (const Quick& q : files) {
        const std::string path = FindPathNoCase(JoinPath(folder, q.file));
        if (path.empty())
            continue;
        if (!ReadFile(path, text, error) || !q.parse(text, PathName(path), n, error))
            return false;
        read.files.push_back(StrFormat("%s: %d %s", PathName(path).c_str(), n, q.what));
    }
    return true;
}

} // namespace nivor::standin
