/*
 * Reads the implement list and derives from an implement or a depth what a tillage row needs.
 * ReadTillTools finds and loads the file, and ParseTillTools walks its text with a Cursor that
 * counts lines for the error messages. An implement's place in the file ties everything together:
 * the same index picks its name in the combo list, its depth and its intensity in the two tables,
 * so none of these may be reordered or filtered alone.
 */
#include "management/tilltools.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <algorithm>
#include <array>

const char* const kTillageOperationList = "1-Primary Tillage\t2-Secondary Tillage\t3-Compaction Tillage\t";

namespace {

// Entries go by place, not by name: moving a line in the implement file gives that implement
// another intensity.
const std::array<float, kTillToolsEntries> kCornIntensity = {
    0.93f, 0.25f, 0.45f, 0.25f, 0.5f, 0.55f, 0.4f,  0.2f, 0.2f,  0.3f, 0.1f,  0.75f, 0.1f, 0.2f, 0.55f,
    0.1f,  0.08f, 0.15f, 0.2f,  0.4f, 0.15f, 0.15f, 0.25f, 0.25f, 0.15f, 0.5f, 0.15f, 0.6f, 0.5f, 0.0f};
const std::array<float, kTillToolsEntries> kSoybeanIntensity = {
    0.96f, 0.45f, 0.65f, 0.35f, 0.65f, 0.7f, 0.5f,  0.25f, 0.25f, 0.45f, 0.15f, 0.8f, 0.15f, 0.3f, 0.7f,
    0.1f,  0.11f, 0.18f, 0.3f,  0.5f,  0.15f, 0.15f, 0.3f, 0.3f,  0.2f,  0.55f, 0.2f, 0.75f, 0.7f, 0.0f};

// Keeps a reference to the text, which must outlive the cursor.
struct Cursor {
    const std::string& text;
    std::size_t pos = 0;
    int line = 1;

    bool AtEnd() const { return pos >= text.size(); }
    // The rest of the current line (without its CR), moving past its LF.
    std::string RestOfLine()
    {
        // Without a further LF, find gives npos and the min turns it into the end of the text; the
        // line count then stays where it is.
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string s = text.substr(pos, end - pos);
        if (!s.empty() && s.back() == '\r')
            s.pop_back();
        pos = end;
        if (pos < text.size()) {
            ++pos;
            ++line;
        }
        return s;
    }
    // Skips blanks and line ends; false at the end of the text.
    bool SkipSpace()
    {
        // Counts the line ends it passes, so blank lines between implements do not throw off the
        // line number in a message.
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r' || text[pos] == '\n')) {
            if (text[pos] == '\n')
                ++line;
            ++pos;
        }
        return pos < text.size();
    }
};

TillToolsRead Refuse(const std::string& name, int line, const std::string& what)
{
    TillToolsRead r;
    r.ok = false;
    r.error = name + ":" + std::to_string(line) + ": " + what;
    return r;
}

// A name is one combo entry: a tab would split it and shift every later
// implement against its depth.
std::string CleanName(std::string s)
{
    std::replace(s.begin(), s.end(), '\t', ' ');
    if (s.size() > kMaxTillToolName)
        s.resize(kMaxTillToolName);
    return s;
}

} // namespace

TillToolsRead ParseTillTools(const std::string& text, const std::string& name, TillTools& out)
{
    // Cleared first, so an early return does not leave the implements of an earlier read.
    out = TillTools{};
    Cursor c{text};
    const std::string first = c.RestOfLine();
    int count = 0;
    // A blank first line is no error: the result is ok with an empty list.
    if (nivor::Trim(first).empty())
        return {};
    if (const NumberStatus s = ParseLeadingInt(first, count); s != NumberStatus::Ok)
        return Refuse(name, 1, "the number of implements: " + DescribeNumberProblem(s, nivor::Trim(first)));
    // The cap keeps each listed implement within the intensity tables. A negative count passes
    // through, and the loop below then does not run.
    count = std::min(count, kTillToolsEntries);
    while (int(out.names.size()) < count && c.SkipSpace()) {
        // Taken before RestOfLine, which moves the cursor on to the next line.
        const int line = c.line;
        std::string rest = c.RestOfLine();
        int depth = 0;
        std::size_t used = 0;
        // `used` is where the number ends and the name begins. SkipSpace has already passed the
        // blanks before the number, so " 8 Row cultivator" is read from the 8, `used` is 1 and the
        // name is " Row cultivator".
        const NumberStatus s = ParseLeadingInt(rest, depth, &used);
        if (s != NumberStatus::Ok) {
            std::string word = nivor::Trim(rest);
            // Only the first word is quoted in the message; without a space, npos keeps the whole
            // text.
            word = word.substr(0, word.find(' '));
            return Refuse(name, line, "the depth of implement " + std::to_string(out.names.size() + 1) + ": " +
                                          DescribeNumberProblem(s, word));
        }
        if (depth < 0 || depth > kMaxTillToolDepth)
            return Refuse(name, line, "the depth " + std::to_string(depth) + " cm is outside 0-" +
                                          std::to_string(kMaxTillToolDepth) + " cm");
        // Both lists grow only after the checks, so they stay equally long even when a later line
        // is refused.
        out.depths.push_back(depth);
        out.names.push_back(CleanName(rest.substr(used)));
    }
    return {};
}

TillToolsRead ReadTillTools(const std::string& path, TillTools& out)
{
    out = TillTools{};
    const std::string found = nivor::FindPathNoCase(path);
    std::string text;
    if (found.empty() || !nivor::ReadFileBytes(found, text).ok) {
        TillToolsRead r;
        r.missing = true;
        return r;
    }
    // Messages carry the file name as found on disk, without its folder.
    return ParseTillTools(text, nivor::PathName(found), out);
}

std::string TillToolList(const TillTools& tools)
{
    // The names keep their order, so a combo index can be used directly on `depths` and the
    // tables.
    std::string list;
    for (const std::string& n : tools.names)
        list += n + "\t";
    return list;
}

ResidueKind ResidueKindOf(const std::string& cropText)
{
    // CORN and everything else share a table.
    return cropText.find("SOYBEAN") != std::string::npos ? ResidueKind::Soybean : ResidueKind::CornAndOther;
}

float ImplementIntensity(int index, ResidueKind kind)
{
    if (index < 0 || index >= kTillToolsEntries)
        return 0;
    return kind == ResidueKind::Soybean ? kSoybeanIntensity[std::size_t(index)] : kCornIntensity[std::size_t(index)];
}

int TillageOperationForDepth(double depthCm)
{
    // Compared as a real number, without rounding: 8 is secondary, 8.5 primary.
    return depthCm <= 8 ? kSecondaryTillage : kPrimaryTillage;
}
