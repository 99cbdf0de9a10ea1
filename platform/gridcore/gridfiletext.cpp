// Grid files: the whole grid (or its data only) as text, and read back.

#include "platform/gridcore/gridstorage.h"
#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Grid file, version 1: text, LF line ends (CR LF accepted), fields
// separated by tabs. Texts inside a field escape "\" as "\\", tab as "\t",
// line feed as "\n" and carriage return as "\r". Lines:
//   NIVOR2 grid file 1                       always first
//   size <maxCols> <maxRows>
//   formats                                  only when formats follow (not data-only)
//   col <c> <lock> <colour> <align> <width> <header> <formula> <format...>   c = 0..maxCols
//   rowheader <r> <text>
//   formatrun <c> <r> <hasformat> <format...>  from row r on (to the next run
//   lockrun <c> <r> <lock>                     line of that kind and column)
//   colorrun <c> <r> <colour>                  the cells' own setting
//   row <r> <value c1> <value c2> ...        rows holding values
//   end
// <format...> = kind, maxLength, decimals, min ("" none), max ("" none),
// spin, date form, date min, date max, button caption, combo entries
// (joined by tabs, then escaped). Kinds: text integer float combo date
// check button static. Hasformat 0, lock -1 and colour -1 in a run line =
// the column's own setting; colours are Windows 0x00BBGGRR in decimal.
// Example:
//   NIVOR2 grid file 1
//   size	2	200
//   row	1	01051990	12.50
//   end
namespace gridcore {

namespace {

const char* const kGridFileMagic = "NIVOR2 grid file";

constexpr int kGridFileVersion = 1;

const char* const kKindNames[] = {"text", "integer", "float", "combo", "date", "check", "button", "static"};

std::string FormatToFields(const CellFormat& f)
{
    std::string items;
    for (size_t i = 0; i < f.items.size(); ++i)
        items += (i ? "\t" : "") + f.items[i];
    return std::string(kKindNames[int(f.kind)]) + '\t' + std::to_string(f.maxLength) + '\t' +
           std::to_string(f.decimals) + '\t' + (f.hasMin ? FormatShortest(f.min) : "") + '\t' +
           (f.hasMax ? FormatShortest(f.max) : "") + '\t' + (f.spin ? "1" : "0") + '\t' +
           std::to_string(int(f.dateForm)) + '\t' + f.dateMin + '\t' + f.dateMax + '\t' +
           Escape(f.buttonText) + '\t' + Escape(items);
}

constexpr size_t kFormatFields = 11;

bool FieldsToFormat(const std::vector<std::string>& v, size_t at, CellFormat& f, std::string& why)
{
    if (v.size() < at + kFormatFields) {
        why = "missing format fields";
        return false;
    }
    f = CellFormat();
    int kind = -1;
    for (int k = 0; k < 8; ++k)
        if (v[at] == kKindNames[k])
            kind = k;
    if (kind < 0) {
        why = "unknown cell type \"" + v[at] + "\"";
        return false;
    }
    f.kind = CellKind(kind);
    int form = 0;
    if (ParseIntInRange(v[at + 1], f.maxLength, 0, kMaxGridTextLength) != NumberStatus::Ok ||
        ParseIntInRange(v[at + 2], f.decimals, 0, kMaxGridDecimals) != NumberStatus::Ok ||
        ParseInt(v[at + 6], form) != NumberStatus::Ok) {
        why = "bad number in format";
        return false;
    }
    f.hasMin = !v[at + 3].empty();
    f.hasMax = !v[at + 4].empty();
    if ((f.hasMin && !ParseNumber(v[at + 3], f.min)) || (f.hasMax && !ParseNumber(v[at + 4], f.max))) {
        why = "bad limit in format";
        return false;
    }
    f.spin = v[at + 5] == "1";
    if (form < 0 || form > 2) {
        why = "bad date form";
        return false;
    }
    f.dateForm = DateForm(form);
    f.dateMin = v[at + 7];
    f.dateMax = v[at + 8];
    std::string items;
    if (!Unescape(v[at + 9], f.buttonText) || !Unescape(v[at + 10], items)) {
        why = "bad escape in format";
        return false;
    }
    if (!items.empty() || f.kind == CellKind::Combo)
        f.items = SplitTabs(items);
    return true;
}

} // namespace

} // namespace gridcore

using namespace gridcore;

std::string GridCore::tabText() const
{
    int rows = dataRowCount(), cols = dataColCount();
    std::string out;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            if (c > 1)
                out += '\t';
            out += displayText(c, r);
        }
        out += '\n';
    }
    return out;
}

std::string GridCore::gridFileText(bool dataOnly) const
{
    std::string out = nivor::StrFormat("%s %d\n", kGridFileMagic, kGridFileVersion);
    out += nivor::StrFormat("size\t%d\t%d\n", m_maxCols, m_maxRows);
    if (!dataOnly) {
        out += "formats\n";
        for (int c = 0; c <= m_maxCols; ++c) {
            const Column& k = m_cols[size_t(c)];
            out += nivor::StrFormat("col\t%d\t%d\t%u\t%d\t", c, k.lock ? 1 : 0, unsigned(k.color), int(k.align)) +
                   FormatShortest(k.width) + '\t' + Escape(k.header) + '\t' + Escape(k.formula) + '\t' +
                   FormatToFields(*k.format) + '\n';
        }
        for (const auto& [r, t] : m_rowHeaders)
            out += nivor::StrFormat("rowheader\t%d\t", r) + Escape(t) + '\n';
        for (int c = 1; c <= m_maxCols; ++c) {
            const Column& k = m_cols[size_t(c)];
            for (const auto& [r, f] : k.formats.runs())
                if (r <= m_maxRows)
                    out += nivor::StrFormat("formatrun\t%d\t%d\t%d\t", c, r, f ? 1 : 0) +
                           FormatToFields(f ? *f : CellFormat()) + '\n';
            for (const auto& [r, l] : k.locks.runs())
                if (r <= m_maxRows)
                    out += nivor::StrFormat("lockrun\t%d\t%d\t%d\n", c, r, int(l));
            for (const auto& [r, v] : k.colors.runs())
                if (r <= m_maxRows)
                    out += nivor::StrFormat("colorrun\t%d\t%d\t%lld\n", c, r, (long long)v);
        }
    }
    std::string scratch;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const std::string_view text = rowText(m_rows[i], int(i) + 1, scratch);
        if (text.empty())
            continue;
        out += nivor::StrFormat("row\t%d", int(i) + 1);
        for (const std::string& v : SplitTabs(text))
            out += '\t' + Escape(v);
        out += '\n';
    }
    out += "end\n";
    return out;
}

// What a grid file holds, gathered line by line before the grid is touched,
// so that a damaged file changes nothing. Each read... function takes one
// line's fields and gives "" or what is wrong with the line.
struct GridCore::FileReader {
    // Runs of per-cell settings: kind (0 format, 1 lock, 2 colour), column, first row.
    struct PendingRun {
        int kind, col, row;
        FormatPtr format;
        int64_t value = 0;
    };

    int cols = -1, rows = -1;
    bool formats = false, ended = false;
    std::vector<Column> newCols;
    std::vector<bool> declared; // the columns a "col" line sets
    std::map<int, std::string> rowHeaders;
    std::vector<PendingRun> runs;
    std::vector<std::pair<int, std::string>> rowTexts;
    std::set<int> rowsGiven;

    // Integers of the file: an optional minus and digits, nothing else.
    static bool toInt(const std::string& s, int& v)
    {
        const std::string t = !s.empty() && s[0] == '-' ? s.substr(1) : s;
        return AllDigits(t) && ParseInt(s, v) == NumberStatus::Ok;
    }

    static std::string readHeader(const std::string& line)
    {
        const std::string magic = kGridFileMagic;
        if (line.compare(0, magic.size() + 1, magic + " ") != 0)
            return "not a NIVOR2 grid file";
        long long version = 0;
        std::string vtext = line.substr(magic.size() + 1);
        if (!AllDigits(vtext) || ParseLong(vtext, version) == NumberStatus::NotANumber || version < 1)
            return "not a NIVOR2 grid file";
        if (version > kGridFileVersion)
            return "grid file version " + vtext.substr(0, 20) + " is newer than this program reads (" +
                   std::to_string(kGridFileVersion) + ")";
        return {};
    }

    std::string readSize(const std::vector<std::string>& f)
    {
        // A second size would leave rows already read outside the grid.
        if (cols >= 0)
            return "more than one \"size\" line";
        if (f.size() != 3 || !toInt(f[1], cols) || !toInt(f[2], rows) || cols < 0 || rows < 0)
            return "bad size line";
        if (cols > kMaxGridCols || rows > kMaxGridRows)
            return nivor::StrFormat("a grid of %d columns and %d rows is larger than this program "
                                    "holds (%d columns, %d rows)",
                                    cols, rows, kMaxGridCols, kMaxGridRows);
        newCols.assign(size_t(cols) + 1, Column());
        declared.assign(size_t(cols) + 1, false);
        return {};
    }

    std::string readCol(const std::vector<std::string>& f)
    {
        int c, lock, align;
        long long color = 0;
        std::string why;
        CellFormat fmt;
        Column k;
        if (f.size() != 8 + kFormatFields || !toInt(f[1], c) || c < 0 || c > cols || !toInt(f[2], lock) ||
            !toInt(f[4], align) || align < 0 || align > 3 || !AllDigits(f[3]) ||
            ParseLong(f[3], color) != NumberStatus::Ok || color > 0xFFFFFFFFLL || !ParseNumber(f[5], k.width) ||
            k.width < 0 || k.width > kMaxGridColWidth || !Unescape(f[6], k.header) || !Unescape(f[7], k.formula))
            return "bad column line";
        if (!FieldsToFormat(f, 8, fmt, why))
            return why;
        k.lock = lock == 1;
        k.color = WinColor(color);
        k.align = CellAlign(align);
        k.format = std::make_shared<const CellFormat>(fmt);
        if (!k.formula.empty() && !Tokenise(k.formula, k.tokens))
            return "bad formula \"" + k.formula.substr(0, 40) + (k.formula.size() > 40 ? "...\"" : "\"");
        newCols[size_t(c)] = std::move(k);
        declared[size_t(c)] = true;
        return {};
    }

    std::string readRowHeader(const std::vector<std::string>& f)
    {
        int r;
        std::string t;
        if (f.size() != 3 || !toInt(f[1], r) || !Unescape(f[2], t))
            return "bad row header line";
        rowHeaders[r] = t;
        return {};
    }

    std::string readRun(const std::vector<std::string>& f)
    {
        const std::string& tag = f[0];
        PendingRun p;
        p.kind = tag == "formatrun" ? 0 : tag == "lockrun" ? 1 : 2;
        const size_t want = p.kind == 0 ? 4 + kFormatFields : 4;
        long long v = 0;
        int has = 0;
        if (f.size() != want || !toInt(f[1], p.col) || !toInt(f[2], p.row) || p.col < 1 || p.col > cols ||
            p.row < 1 || p.row > rows)
            return "bad " + tag + " line";
        if (p.kind == 0) {
            CellFormat fmt;
            std::string why;
            if (!toInt(f[3], has) || has < 0 || has > 1)
                return "bad " + tag + " line";
            if (!FieldsToFormat(f, 4, fmt, why))
                return why;
            if (has)
                p.format = std::make_shared<const CellFormat>(fmt);
        } else {
            const std::string& t = f[3];
            const std::string digits = !t.empty() && t[0] == '-' ? t.substr(1) : t;
            if (!AllDigits(digits) || ParseLong(t, v) != NumberStatus::Ok)
                return "bad " + tag + " line";
            if ((p.kind == 1 && (v < -1 || v > 1)) || (p.kind == 2 && (v < -1 || v > 0xFFFFFF)))
                return "bad " + tag + " line";
            p.value = v;
        }
        runs.push_back(std::move(p));
        return {};
    }

    std::string readRow(const std::vector<std::string>& f)
    {
        int r;
        if (f.size() < 2 || !toInt(f[1], r) || r < 1 || r > rows)
            return "bad row line";
        if (f.size() - 2 > size_t(cols))
            return "more values than columns";
        // Each row is written once: a second line of the same row would
        // hide the first one's values.
        if (!rowsGiven.insert(r).second)
            return "row " + std::to_string(r) + " is given twice";
        std::vector<std::string> vals;
        for (size_t i = 2; i < f.size(); ++i) {
            std::string v;
            if (!Unescape(f[i], v))
                return "bad escape in value";
            vals.push_back(Sanitise(v));
        }
        rowTexts.emplace_back(r, JoinTabs(vals));
        return {};
    }

    // One line after the first; "" when it reads.
    std::string readLine(const std::string& line)
    {
        if (ended)
            return line.empty() ? std::string() : "text after \"end\"";
        std::vector<std::string> f = SplitTabs(line);
        if (f.empty())
            return "empty line";
        const std::string& tag = f[0];
        if (tag == "end") {
            ended = true;
            return {};
        }
        if (tag == "size")
            return readSize(f);
        if (cols < 0)
            return "\"size\" must come first";
        if (tag == "formats") {
            formats = true;
            return {};
        }
        if (tag == "col")
            return readCol(f);
        if (tag == "rowheader")
            return readRowHeader(f);
        if (tag == "formatrun" || tag == "lockrun" || tag == "colorrun")
            return readRun(f);
        if (tag == "row")
            return readRow(f);
        return "unknown line \"" + tag + "\"";
    }

    // Everything read: replaces the grid's shape, settings and values.
    void replace(GridCore& g)
    {
        // A file sets formats only for the columns it declares: the others
        // keep the page's lists, places, limits and locks.
        g.m_cols.resize(size_t(cols) + 1);
        if (formats) {
            for (size_t c = 0; c < declared.size(); ++c)
                if (declared[c])
                    g.m_cols[c] = std::move(newCols[c]);
            g.m_rowHeaders = std::move(rowHeaders);
        }
        g.m_rows.clear();
        g.m_source.reset();
        g.m_maxCols = cols;
        g.m_maxRows = rows;
        for (Column& c : g.m_cols) {
            c.formats = RunMap<FormatPtr>();
            c.locks = RunMap<int8_t>();
            c.colors = RunMap<int64_t>();
        }
        std::stable_sort(runs.begin(), runs.end(), [](const PendingRun& x, const PendingRun& y) { return x.row < y.row; });
        for (PendingRun& p : runs) {
            Column& c = g.m_cols[size_t(p.col)];
            if (p.kind == 0)
                c.formats.set(p.row, g.m_maxRows, p.format, nullptr);
            else if (p.kind == 1)
                c.locks.set(p.row, g.m_maxRows, int8_t(p.value), kNoLock);
            else
                c.colors.set(p.row, g.m_maxRows, p.value, kNoColor);
        }
        for (auto& [r, t] : rowTexts)
            g.ensureRow(r).text.assign(t);
    }
};

GridResult GridCore::loadGridFileText(const std::string& text, const std::string& name)
{
    m_dataCols = -1;
    GridResult res;
    std::vector<std::string> lines = nivor::SplitLines(text);
    auto fail = [&](size_t line, const std::string& why) {
        res.ok = false;
        res.error = nivor::StrFormat("%s:%zu: ", name.c_str(), line) + why;
        return res;
    };
    if (lines.empty())
        return fail(1, "not a NIVOR2 grid file");
    if (std::string why = FileReader::readHeader(lines[0]); !why.empty())
        return fail(1, why);
    FileReader read;
    for (size_t li = 1; li < lines.size(); ++li)
        if (std::string why = read.readLine(lines[li]); !why.empty())
            return fail(li + 1, why);
    if (read.cols < 0)
        return fail(lines.size(), "no \"size\" line");
    if (!read.ended)
        return fail(lines.size(), "the file ends early (no \"end\" line)");

    read.replace(*this);
    trimRows();
    m_sortOrder.clear();
    m_hasFormula = std::any_of(m_cols.begin(), m_cols.end(), [](const Column& c) { return !c.tokens.empty(); });
    ++m_generation;
    if (m_observer)
        m_observer->gridReset();
    return res;
}
