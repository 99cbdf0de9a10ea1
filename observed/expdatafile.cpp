/*
 * Reads the observed-data text in one forward pass: optional depths block, banner, layer flags and
 * sections, then the daily legend, flags and sections. The flag lines steer the pass, since each
 * set flag demands one section at the current line. The first problem ends it with a message
 * naming the line, and the sections completed before it stay in the result. Every row number is
 * checked during the pass but not stored; the sections keep views into the shared text, from which
 * their row methods parse the values again on request.
 */
#include "observed/expdatafile.h"

#include "observed/expdatasections.h"
#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/textlines.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

namespace observed {

namespace {

// Header and legend lines are recognised by a "=" anywhere in them, so a count line or flag line
// must not hold one.
bool HasEq(std::string_view line)
{
    return line.find('=') != std::string_view::npos;
}

// The separators of a data row's words.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads the words of a data row where they stand, each handed to `take`
// with its number; the first that is not a number stops with its status.
template <class Take>
NumberStatus ReadRowWords(std::string_view line, Take take)
{
    std::size_t p = 0;
    while (p < line.size()) {
        while (p < line.size() && IsBlank(line[p]))
            ++p;
        const std::size_t start = p;
        while (p < line.size() && !IsBlank(line[p]))
            ++p;
        // Trailing blanks end here: for "5 " the second round skips to p = 2, start equals p, and
        // no empty word reaches ParseDouble.
        if (start == p)
            break;
        const std::string_view word(line.data() + start, p - start);
        double v = 0;
        const NumberStatus status = ParseDouble(word, v);
        // Called before the status is tested, so that the caller also sees the refused word and
        // can quote it.
        take(word, status, v);
        if (status != NumberStatus::Ok)
            return status;
    }
    return NumberStatus::Ok;
}

// One use per text: the line position and the result are not reset between runs. The bool helpers
// record their failure through Fail and return false, after which Run returns m_result.
class Parser {
public:
    Parser(std::string text, const std::string& name)
        : m_text(std::make_shared<const std::string>(std::move(text))), m_lines(*m_text), m_name(name)
    {
    }

    ExpDataRead Run(ExpData& out)
    {
        out = ExpData{};
        // Set before anything can fail, because sections read before a refusal still view this
        // text after the parser is gone.
        out.text = m_text;
        if (!m_lines.Has(1))
            return Fail(int(m_lines.CountAtEnd()) + 1, "the file ends before its banner");
        // The second line decides the layout: it is the depths title when the file has the block,
        // and the scenario folder line when it starts with the banner.
        if (m_lines.Line(1).find("=   Horizon.out") != std::string::npos) {
            out.hasDepthsBlock = true;
            if (!m_lines.Has(3))
                return Fail(int(m_lines.CountAtEnd()) + 1, "the file ends inside the depths block");
            for (const std::string& word : SplitExpDataLine(std::string(m_lines.Line(3)), " \t")) {
                float depth = 0;
                const NumberStatus s = ParseFloat(word, depth);
                if (s != NumberStatus::Ok)
                    return Fail(4, "output depth: " + DescribeNumberProblem(s, word));
                out.depths.push_back(depth);
            }
        }
        // The banner's first two lines (after the block: its rule line too)
        // are passed over whatever they hold, as the editor's finder does.
        m_next = out.hasDepthsBlock ? 5 : 2;
        if (!m_lines.Has(m_next - 1))
            return Fail(int(m_lines.CountAtEnd()) + 1, "the file ends before its banner");
        if (!SkipHeader("the layer flag line is missing"))
            return m_result;
        if (!Flags(kLayerPart, out.layer.data(), kLayerTokenCount))
            return m_result;
        // Sections are assigned by order alone: with only flags 0 and 6 set, the first section
        // becomes token 0 and the next token 6. The header text is not compared with the token's
        // title.
        for (int i = 0; i < kLayerTokenCount; ++i)
            if (out.layer[i] && !Section(kLayerPart, i, out))
                return m_result;
        // A file that ends after its layer sections is complete; hasDailyPart then stays false.
        if (!m_lines.Has(m_next))
            return m_result;

        // The daily legend, then the daily flag line.
        bool legend = false;
        // Kept because the loop moves m_next past the "=" lines, while the message should name
        // where the legend was expected. A further layer section without a set flag is refused
        // here too, as its header lacks the legend text.
        const std::size_t legendLine = m_next;
        for (; m_lines.Has(m_next) && HasEq(m_lines.Line(m_next)); ++m_next)
            if (m_lines.Line(m_next).find("MEASURED DAILY RESULTS") != std::string::npos)
                legend = true;
        if (!legend)
            return Fail(int(legendLine) + 1, "expected the daily legend (\"MEASURED DAILY RESULTS\")");
        if (!m_lines.Has(m_next))
            return Fail(int(m_next) + 1, "the daily flag line is missing");
        out.hasDailyPart = true;
        if (!Flags(kDailyPart, out.daily.data(), kDailyTokenCount))
            return m_result;
        for (int i = 0; i < kDailyTokenCount; ++i)
            if (out.daily[i] && !Section(kDailyPart, i, out))
                return m_result;
        // Row reading stops only at a line beginning with "=" or at the end of the text, so after
        // a daily section a leftover line is the start of a section that no flag announced.
        if (m_lines.Has(m_next))
            return Fail(int(m_next) + 1, "unexpected line after the last section");
        return m_result;
    }

private:
    ExpDataRead Fail(int line, const std::string& what)
    {
        m_result = {false, m_name + ":" + std::to_string(line) + ": " + what};
        return m_result;
    }

    // Passes the banner (lines holding "=") up to the next line.
    bool SkipHeader(const char* missing)
    {
        while (m_lines.Has(m_next) && HasEq(m_lines.Line(m_next)))
            ++m_next;
        if (!m_lines.Has(m_next)) {
            Fail(int(m_next) + 1, missing);
            return false;
        }
        return true;
    }

    bool Flags(int part, bool* flags, int n)
    {
        // Taken before m_next moves on, so both messages below name the flag line itself.
        const int lineNo = int(m_next) + 1;
        const std::vector<std::string> tokens = SplitExpDataLine(std::string(m_lines.Line(m_next++)), " \t");
        const char* which = part == kLayerPart ? "layer" : "daily";
        if (int(tokens.size()) != n) {
            Fail(lineNo, std::string("the ") + which + " flag line holds " + std::to_string(tokens.size()) +
                             " flags instead of " + std::to_string(n));
            return false;
        }
        for (int i = 0; i < n; ++i) {
            if (tokens[std::size_t(i)] != "0" && tokens[std::size_t(i)] != "1") {
                const char* token = part == kLayerPart ? kLayerTokens[std::size_t(i)].token
                                                       : kDailyTokens[std::size_t(i)].token;
                Fail(lineNo, std::string("the flag of ") + token + " is \"" + tokens[std::size_t(i)].substr(0, 20) +
                                 "\", expected 0 or 1");
                return false;
            }
            flags[i] = tokens[std::size_t(i)] == "1";
        }
        return true;
    }

    // Reads header, count line and rows from m_next on, and leaves m_next at the next line
    // beginning with "=" or at the end. The section is added to out only when all of it has been
    // read, so a refused one leaves no partial entry.
    bool Section(int part, int index, ExpData& out)
    {
        const char* token = part == kLayerPart ? kLayerTokens[std::size_t(index)].token
                                               : kDailyTokens[std::size_t(index)].token;
        ExpDataSection s;
        s.part = part;
        s.flagIndex = index;
        s.firstLine = int(m_next) + 1;
        while (m_lines.Has(m_next) && HasEq(m_lines.Line(m_next)))
            s.header.emplace_back(m_lines.Line(m_next++));
        if (s.header.empty()) {
            Fail(s.firstLine, std::string("the section of ") + token + " is missing");
            return false;
        }
        if (!m_lines.Has(m_next)) {
            Fail(int(m_next) + 1, std::string("the count line of ") + token + " is missing");
            return false;
        }
        s.countLine = std::string(m_lines.Line(m_next++));
        const std::vector<std::string> fields = SplitExpDataLine(s.countLine, " \t,");
        const std::string first = fields.empty() ? std::string() : fields[0];
        // Only the first field is read as the count. It is the file's own figure and is kept apart
        // from rowCount, which is counted from the rows below.
        const NumberStatus st = ParseIntInRange(first, s.count, 0, 2147483647);
        if (st != NumberStatus::Ok) {
            // No + 1 here: the count line has been consumed, so m_next already equals its 1-based
            // number. The same holds for the data rows below.
            Fail(int(m_next), std::string("count of ") + token + ": " + DescribeNumberProblem(st, first));
            return false;
        }
        // Every number of every row is read here; the rows themselves stay
        // in the text.
        std::size_t rowsBegin = 0, rowsEnd = 0;
        while (m_lines.Has(m_next) && (m_lines.Line(m_next).empty() || m_lines.Line(m_next)[0] != '=')) {
            const std::string_view line = m_lines.Line(m_next++);
            // rowsEnd is still 0 only before the first row, so rowsBegin is fixed once. The
            // subtraction needs line to point into m_text's own buffer. Without rows both stay 0
            // and rowsText is empty.
            if (rowsEnd == 0)
                rowsBegin = std::size_t(line.data() - m_text->data());
            rowsEnd = m_lines.After();
            bool any = false;
            const NumberStatus vs = ReadRowWords(line, [&](std::string_view word, NumberStatus status, double) {
                any = true;
                if (status != NumberStatus::Ok)
                    Fail(int(m_next), std::string("data row of ") + token + ": " + DescribeNumberProblem(status, word));
            });
            if (vs != NumberStatus::Ok)
                return false;
            if (any)
                ++s.rowCount; // a blank line carries no measurement
        }
        // With each row's line end, so that the rows split again as here.
        s.rowsText = std::string_view(*m_text).substr(rowsBegin, rowsEnd - rowsBegin);
        out.sections.push_back(std::move(s));
        return true;
    }

    // Must stay declared before m_lines: members are initialised in declaration order, and m_lines
    // is built on *m_text.
    std::shared_ptr<const std::string> m_text;
    nivor::LineCursor m_lines;
    std::string m_name;
    // 0-based index of the next line to read; messages count from 1.
    std::size_t m_next = 0;
    ExpDataRead m_result;
};

} // namespace

std::vector<std::string_view> ExpDataSection::RowLines() const
{
    std::vector<std::string_view> out;
    out.reserve(rowCount);
    nivor::LineCursor lines(rowsText);
    // Leaves out the same blank lines that the parser did not count, so the result has rowCount
    // entries and entry k belongs to row k of Rows(). The views are valid as long as the text is
    // held.
    for (std::size_t i = 0; lines.Has(i); ++i)
        if (lines.Line(i).find_first_not_of(" \t") != std::string_view::npos)
            out.push_back(lines.Line(i));
    return out;
}

// Parses the text anew on each call, so a caller that loops should keep the result.
ExpDataValues ExpDataSection::Rows() const
{
    ExpDataValues out;
    nivor::LineCursor lines(rowsText);
    for (std::size_t i = 0; lines.Has(i); ++i) {
        ReadRowWords(lines.Line(i), [&](std::string_view, NumberStatus, double v) { out.Add(v); });
        // EndRow adds nothing for a blank line: the lines "1 0.25", "" and "2 0.31" give two rows,
        // with ends 2 and 4.
        out.EndRow();
    }
    return out;
}

// The pointer refers to an element of sections and is valid only until that vector changes.
const ExpDataSection* ExpData::Find(int part, int flagIndex) const
{
    for (const ExpDataSection& s : sections)
        if (s.part == part && s.flagIndex == flagIndex)
            return &s;
    return nullptr;
}

ExpDataRead ParseExpData(std::string text, const std::string& name, ExpData& out)
{
    return Parser(std::move(text), name).Run(out);
}

ExpDataRead ReadExpData(const std::string& path, ExpData& out)
{
    // Cleared first, so that a file that cannot be read does not leave the caller with earlier
    // data.
    out = ExpData{};
    std::string text;
    const nivor::FileResult r = nivor::ReadFileBytes(path, text);
    if (!r.ok)
        return {false, r.error};
    return Parser(std::move(text), nivor::PathName(path)).Run(out);
}

ExpDataToEdit ReadExpDataToEdit(const std::string& folder)
{
    ExpDataToEdit out;
    const std::string path = ExpDataFileToLoad(folder);
    if (path.empty())
        return out;
    out.unread.file = nivor::PathName(path);
    std::string text;
    if (const nivor::FileResult r = nivor::ReadFileBytes(path, text); !r.ok) {
        out.unread.count = nivor::kWholeFileUnread;
        out.unread.error = r.error;
        return out;
    }
    // Text of nothing but blanks and line ends counts as an empty file. The parser would refuse it
    // for its missing banner, and the sheet would then report unread data.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return out;
    // On a refusal out.data keeps the flags and sections read so far, while the file is still
    // counted as wholly unread.
    if (const ExpDataRead r = ParseExpData(std::move(text), out.unread.file, out.data); !r.ok) {
        out.unread.count = nivor::kWholeFileUnread;
        out.unread.error = r.error;
    }
    return out;
}

} // namespace observed
