// Cell values: reading, setting from code (kept as given), filling many
// rows, and checking and storing what the user types.

#include "platform/gridcore/gridstorage.h"
#include "shared/checkednumbers.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gridcore {

namespace {

// The wanted reading is tried first and the other is the fallback, with -1 when neither fits. With
// the list {"5", "2", "7"}, the text "2" gives index 2 when preferIndex is true, but 1, the entry
// that reads "2", when it is false.
int ComboIndex(const CellFormat& f, const std::string& text, bool preferIndex)
{
    std::string t = nivor::Trim(text);
    auto byIndex = [&]() -> int {
        int i = -1;
        // The limit counts leading zeros too, so "0000001" with its seven digits is no index.
        if (!AllDigits(t) || t.size() > 6 || ParseInt(t, i) != NumberStatus::Ok)
            return -1;
        // A format without items has no upper bound to check against, so an index of up to six
        // digits passes there.
        return (f.items.empty() || i < int(f.items.size())) ? i : -1;
    };
    auto byText = [&]() -> int {
        std::string lt = Lower(t);
        for (size_t i = 0; i < f.items.size(); ++i)
            if (Lower(nivor::Trim(f.items[i])) == lt)
                return int(i);
        return -1;
    };
    int i = preferIndex ? byIndex() : byText();
    if (i < 0)
        i = preferIndex ? byText() : byIndex();
    return i;
}

} // namespace

} // namespace gridcore

using namespace gridcore;

// Hands out a copy, because the view may point into scratch, which ends with this call. A column
// outside the grid or beyond the row's last field reads as empty.
std::string GridCore::value(int col, int row) const
{
    std::string scratch;
    const std::string_view text = rowText(row, scratch);
    size_t b, e;
    if (col < 1 || col > m_maxCols || !FindField(text, col, b, e))
        return {};
    return std::string(text.substr(b, e - b));
}

// Always leaves m_maxCols entries in out: with four columns the row "a\tb" gives "a", "b", "" and
// "". The strings are assigned in place, so a caller that passes the same vector again reuses
// their memory.
void GridCore::rowValues(int row, std::vector<std::string>& out) const
{
    std::string scratch;
    const std::string_view text = rowText(row, scratch);
    out.resize(size_t(m_maxCols));
    size_t pos = 0;
    for (int c = 0; c < m_maxCols; ++c) {
        // The test is > and not >=: after a trailing tab pos equals the size, and one last empty
        // field still starts there. The last field leaves pos at size + 1, and substr from there
        // would throw.
        if (pos > text.size()) {
            out[size_t(c)].clear();
            continue;
        }
        size_t t = text.find('\t', pos);
        if (t == std::string_view::npos)
            t = text.size();
        out[size_t(c)].assign(text.substr(pos, t - pos));
        pos = t + 1;
    }
}

// The views point into the row's own text or, for a pending row, into scratch. They hold only as
// long as the caller keeps scratch alive and unchanged and the row is not changed.
void GridCore::rowFields(int row, std::vector<std::string_view>& out, std::string& scratch) const
{
    const std::string_view text = rowText(row, scratch);
    out.assign(size_t(m_maxCols), std::string_view());
    // One pass over the row's few bytes, cell by cell.
    const char* p = text.data();
    const char* const end = p + text.size();
    const char* start = p;
    size_t c = 0;
    for (; p < end && c < out.size(); ++p) {
        if (*p == '\t') {
            out[c++] = std::string_view(start, size_t(p - start));
            start = p + 1;
        }
    }
    // The last field has no tab behind it, so the loop leaves it over: for "a\tb" it stores "a",
    // and "b" is stored here. When the columns are already full, c equals out.size() and the rest
    // of the text is dropped.
    if (c < out.size() && !text.empty())
        out[c] = std::string_view(start, size_t(end - start));
}

std::string_view GridCore::rowText(int row, std::string& scratch) const
{
    const Row* r = rowAt(row);
    return r ? rowText(*r, row, scratch) : std::string_view();
}

// A pending row is built anew from its source at each call and nothing is stored in the row, which
// keeps this const. The result then views scratch, so it must not outlive it. The source is asked
// by r.source, its own index, while the formats are looked up by the grid's row number.
std::string_view GridCore::rowText(const Row& r, int row, std::string& scratch) const
{
    if (!r.pending)
        return r.text.view();
    // Made as setRowValues keeps them: the same text a row set so holds.
    static thread_local std::vector<std::string> values;
    (*m_source)(r.source, values);
    keptRowText(row, values, scratch);
    return scratch;
}

// Turns a pending row into a stored one. The flag is cleared last, because rowText looks at it to
// decide whether to ask the source. r.source stays, so rowOrigin can still tell where the row came
// from.
void GridCore::makeText(Row& r, int row)
{
    if (!r.pending)
        return;
    std::string text;
    rowText(r, row, text);
    r.text.assign(text);
    r.pending = false;
}

void GridCore::makeAllTexts()
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        makeText(m_rows[i], int(i) + 1);
    // Trimming waits until the loop is over, so that m_rows keeps its length while it is being
    // indexed.
    trimRows();
}

GridCore::RowOrigin GridCore::rowOrigin(int row) const
{
    const Row* r = rowAt(row);
    if (!r || r->source < 0)
        return {};
    return {r->source, r->pending};
}

// Turns the stored value into what the user sees and leaves the stored text untouched. A number
// that is already in the cell's form, or that does not parse, is shown as it stands; others are
// rounded for display only.
std::string GridCore::displayText(int col, int row) const
{
    std::string v = value(col, row);
    const CellFormat& f = format(col, row);
    switch (f.kind) {
    case CellKind::Date:
        return DateDisplay(v, f.dateForm);
    case CellKind::Combo: {
        int i = -1;
        // The stored value is a position in the list, so "2" shows the third entry. A code that
        // kept() let through without an entry, such as "-1", fails here or at the size check below
        // and shows as blank.
        if (!AllDigits(v) || ParseInt(v, i) != NumberStatus::Ok)
            return {};
        return size_t(i) < f.items.size() ? f.items[size_t(i)] : std::string();
    }
    case CellKind::Button:
        return f.buttonText;
    case CellKind::Integer: {
        double d;
        // llround needs a result that fits a long long, whose maximum is about 9.22e18. Larger
        // numbers are shown as stored.
        if (v.empty() || CanonicalNumber(v, 0) || !ParseNumber(v, d) || std::fabs(d) > 9.2e18)
            return v;
        return std::to_string(std::llround(d));
    }
    case CellKind::Float: {
        double d;
        if (v.empty() || CanonicalNumber(v, f.decimals) || !ParseNumber(v, d))
            return v;
        return FormatFixed(d, f.decimals);
    }
    case CellKind::Text:
    case CellKind::Static:
        return SixDigits(v);
    default:
        return v;
    }
}

// The lenient reading, for values set from code: it never gives a reason, and text the cell's type
// cannot read becomes an empty value. The tab check comes first because a tab inside a value would
// split it into two fields of the row.
std::string GridCore::kept(const CellFormat& f, const std::string& text) const
{
    // Texts without tabs, nearly all, are read where they are.
    if (text.find('\t') != std::string::npos)
        return kept(f, Sanitise(text));
    const std::string& t = text;
    double d;
    switch (f.kind) {
    case CellKind::Text:
    case CellKind::Static:
    case CellKind::Button:
        return t;
    case CellKind::Integer:
    case CellKind::Float:
        // The text itself is returned, not the parsed number, so "0.123456" in a cell with two
        // decimals keeps its six digits and displayText does the rounding.
        return PlainDecimal(t) || ParseNumber(t, d) ? t : std::string();
    case CellKind::Combo: {
        int i = ComboIndex(f, t, true);
        if (i >= 0)
            return std::to_string(i);
        // A code the list has no entry for (a record's 0 shown as -1, a
        // position beyond a shorter list) shows as no choice and reads back
        // as given, so that a cell nobody picked in keeps its code.
        const std::string n = nivor::Trim(t);
        // One leading minus is set aside so that the digit test can run on the rest: "-1" leaves
        // "1" and is kept as "-1", while "abc" becomes empty. The view points into n, which must
        // live as long as digits is used.
        const std::string_view digits = !n.empty() && n[0] == '-' ? std::string_view(n).substr(1) : n;
        int code = 0;
        return !digits.empty() && digits.size() <= 6 && AllDigits(digits) && ParseInt(n, code) == NumberStatus::Ok
                   ? n
                   : std::string();
    }
    case CellKind::Date:
        return DateValue(t, f.dateForm);
    case CellKind::Check:
        if (!ParseNumber(t, d))
            return {};
        return d != 0 ? "1" : "0";
    }
    return t;
}

// Brings a number into the cell's own form, where kept() would leave the text as given. Halves
// round away from zero in an integer cell: "2.5" becomes "3" and "-2.5" becomes "-3".
std::string GridCore::typed(const CellFormat& f, const std::string& text) const
{
    double d;
    switch (f.kind) {
    case CellKind::Integer:
        if (CanonicalNumber(text, 0))
            return text;
        if (!ParseNumber(text, d) || std::fabs(d) > 9.2e18)
            return {};
        return std::to_string(std::llround(d));
    case CellKind::Float:
        if (CanonicalNumber(text, f.decimals))
            return text;
        return ParseNumber(text, d) ? FormatFixed(d, f.decimals) : std::string();
    default:
        return kept(f, text);
    }
}

// Expects a value already passed through kept() or checkEdit and a cell inside the grid; neither
// is checked here. It does not recalculate formulas or announce the change, so callers do both
// afterwards.
void GridCore::storeValue(int col, int row, const std::string& v)
{
    Row* r = rowAt(row);
    if (!r) {
        // Clearing a cell in a row that does not exist changes nothing, so no row is made for it.
        if (v.empty())
            return;
        r = &ensureRow(row);
    }
    int before = 0, after = 0;
    r->text.setField(col, v, before, after);
    noteRowWidth(before, after);
    if (r->empty() && row == int(m_rows.size()))
        trimRows();
}

// Keeps m_dataCols, the widest row's field count, without a rescan where possible; -1 means not
// known. With 5 stored, a row going from 3 fields to 6 makes it 6, one going from 4 to 3 leaves
// it, and one going from 5 to 3 resets it to -1.
void GridCore::noteRowWidth(int before, int after)
{
    if (m_dataCols < 0)
        return;
    if (after >= m_dataCols)
        m_dataCols = after;
    else if (before >= m_dataCols)
        m_dataCols = -1; // the widest row may have shrunk: count again when asked
}

void GridCore::setValue(int col, int row, const std::string& text)
{
    if (col < 1 || col > m_maxCols || row < 1 || row > m_maxRows)
        return;
    storeValue(col, row, kept(format(col, row), text));
    if (m_hasFormula)
        recalcRow(row);
    // With formulas the notice runs on to the last column, because recalcRow can change more than
    // the cell that was set.
    changed(col, row, m_hasFormula ? m_maxCols : col, row);
}

std::string GridCore::keptValue(int col, int row, const std::string& text) const
{
    if (col < 1 || col > m_maxCols || row < 1 || row > m_maxRows)
        return {};
    return kept(format(col, row), text);
}

// Replaces the row's first values and leaves the ones behind them: {"x"} set on the row "a\tb\tc"
// gives "x\tb\tc". Values beyond the column count are ignored, and the row is recalculated and
// announced once, not cell by cell.
void GridCore::setRowValues(int row, const std::vector<std::string>& values)
{
    if (row < 1 || row > m_maxRows)
        return;
    const size_t n = std::min(values.size(), size_t(m_maxCols));
    Row* r = rowAt(row);
    // One buffer for every row of a fill: a long grid is filled row by row.
    static thread_local std::string text;
    text.clear();
    if (!r || r->text.empty()) {
        keptRowText(row, values, text);
    } else {
        // Values beyond the given ones stay.
        std::vector<std::string> all = SplitTabs(r->text.view());
        if (all.size() < n)
            all.resize(n);
        for (size_t i = 0; i < n; ++i)
            all[i] = kept(format(int(i) + 1, row), values[i]);
        text = JoinTabs(all);
    }
    if (!r && text.empty())
        return;
    if (!r)
        r = &ensureRow(row);
    // Must come before the assign below, as it needs the width of the old text.
    noteRowWidth(FieldCount(r->text.view()), FieldCount(text));
    r->text.assign(text);
    // trimRows may drop the row r points to, so r is not used after this.
    if (r->empty())
        trimRows();
    if (m_hasFormula)
        recalcRow(row);
    changed(1, row, m_maxCols, row);
}

void GridCore::keptRowText(int row, const std::vector<std::string>& values, std::string& text) const
{
    // Built at once; a plain decimal in a number cell is kept as given, as
    // kept() keeps it, without a copy of its own.
    text.clear();
    const size_t n = std::min(values.size(), size_t(m_maxCols));
    for (size_t i = 0; i < n; ++i) {
        // Tabs go in by position, so an empty value still holds its column: {"a", "", "c"} becomes
        // "a\t\tc". Only the tabs at the end are cut afterwards, and a row of empty values ends as
        // empty text.
        if (i)
            text += '\t';
        const CellFormat& f = format(int(i) + 1, row);
        const std::string& v = values[i];
        if ((f.kind == CellKind::Float || f.kind == CellKind::Integer) && PlainDecimal(v))
            text += v;
        else
            text += kept(f, v);
    }
    TrimTrailingTabs(text);
}

// Fills rows from a callback that, without formulas, is mostly not run until a row's text is asked
// for. The callback gets 0-based offsets from firstRow and must stay callable as long as rows are
// pending, since m_source keeps it.
void GridCore::viewRows(int firstRow, int count, RowMaker make)
{
    const int first = std::max(firstRow, 1);
    // Clipping to the grid does not shift the offsets: firstRow -1 with count 5 fills rows 1 to 3
    // from offsets 2 to 4.
    const int last = std::min(firstRow + count - 1, m_maxRows);
    std::vector<std::string> values;
    if (m_hasFormula) {
        // Formulas recalculate row by row as the rows come.
        for (int row = first; row <= last; ++row) {
            make(row - firstRow, values);
            setRowValues(row, values);
        }
        return;
    }
    // Rows an earlier source keeps are made while it is still there; what
    // they were made from means nothing beside the new source.
    makeAllTexts();
    for (Row& r : m_rows)
        r.source = -1;
    if (first > last)
        return;
    m_source = std::make_shared<const RowMaker>(std::move(make));
    if (int(m_rows.size()) < last)
        m_rows.resize(size_t(last));
    // Rows that hold values already keep the values beyond the given ones,
    // as setRowValues keeps them: those are set now.
    std::vector<int> occupied;
    for (int row = first; row <= last; ++row) {
        Row& r = m_rows[size_t(row - 1)];
        if (!r.empty()) {
            occupied.push_back(row);
            continue;
        }
        r.source = row - firstRow;
        r.pending = true;
    }
    // Reset before the occupied rows are set, so that noteRowWidth leaves it unknown instead of
    // counting from a stale width.
    m_dataCols = -1; // counted from the made texts when asked
    for (int row : occupied) {
        (*m_source)(row - firstRow, values);
        setRowValues(row, values);
    }
    trimRows();
    changed(1, first, m_maxCols, last);
}

// Tests an edit without storing it. Both pointers may be null, and stored is written only when the
// edit is accepted.
bool GridCore::checkEdit(int col, int row, const std::string& text, std::string* stored,
                         std::string* reason) const
{
    if (col < 1 || col > m_maxCols || row < 1 || row > m_maxRows) {
        if (reason)
            *reason = "outside the grid";
        return false;
    }
    if (isLocked(col, row)) {
        if (reason)
            *reason = "the cell is locked";
        return false;
    }
    std::string out;
    if (!checkTyped(format(col, row), text, out, reason))
        return false;
    if (stored)
        *stored = std::move(out);
    return true;
}

// The strict reading, for what a user types: it refuses with a reason where kept() would silently
// give an empty value. Blank text is accepted in number, list, date and check cells and clears
// them, as out is emptied first.
bool GridCore::checkTyped(const CellFormat& f, std::string_view text, std::string& out, std::string* reason) const
{
    // A tab cannot be part of a value (it separates cells): typed, it is a blank.
    if (text.find('\t') != std::string_view::npos)
        return checkTyped(f, Sanitise(std::string(text)), out, reason);
    auto refuse = [&](const std::string& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const std::string_view t = text;
    const std::string_view tt = TrimView(t);
    out.clear();
    double d = 0;
    switch (f.kind) {
    case CellKind::Static:
    case CellKind::Button:
        return refuse("the cell cannot be edited");
    case CellKind::Text:
        if (f.maxLength > 0 && int(t.size()) > f.maxLength)
            return refuse(nivor::StrFormat("longer than %d characters", f.maxLength));
        out.assign(t);
        break;
    case CellKind::Integer: {
        if (tt.empty())
            break;
        const std::string_view digits = (tt[0] == '-' || tt[0] == '+') ? tt.substr(1) : tt;
        long long whole = 0;
        if (!AllDigits(digits) || digits.size() > 15 || ParseLong(digits, whole) != NumberStatus::Ok)
            return refuse("not a whole number");
        d = double(whole) * (tt[0] == '-' ? -1 : 1); // up to 15 digits: exact
        if ((f.hasMin && d < f.min) || (f.hasMax && d > f.max))
            return refuse("out of range");
        out = typed(f, std::string(tt));
        break;
    }
    case CellKind::Float: {
        if (tt.empty())
            break;
        if (PaddedDecimal(tt, f.decimals, out, d)) {
            if ((f.hasMin && d < f.min) || (f.hasMax && d > f.max))
                return refuse("out of range");
            break;
        }
        // The sign is set aside and the rest split at the first point. ".5" and "5." pass, "." has
        // no digits on either side, and a second point or an exponent fails the digit test.
        const std::string_view num = (tt[0] == '-' || tt[0] == '+') ? tt.substr(1) : tt;
        const size_t dot = num.find('.');
        const std::string_view ip = num.substr(0, dot);
        const std::string_view fp = dot == std::string_view::npos ? std::string_view() : num.substr(dot + 1);
        if ((ip.empty() && fp.empty()) || (!ip.empty() && !AllDigits(ip)) || (!fp.empty() && !AllDigits(fp)))
            return refuse("not a number");
        // Leading zeros do not count towards the limit: "0012345678" has eight digits and passes,
        // "123456789" has nine and is refused.
        const size_t first = ip.find_first_not_of('0');
        if (first != std::string_view::npos && ip.size() - first > 8)
            return refuse("more than 8 digits before the point");
        if (!ParseNumber(tt, d))
            return refuse("not a number");
        out = FormatFixed(d, f.decimals);
        // The rounded text is read back so that the limits apply to what will be stored: with two
        // decimals and a maximum of 1, "1.004" becomes "1.00" and is accepted.
        ParseNumber(out, d);
        if ((f.hasMin && d < f.min) || (f.hasMax && d > f.max))
            return refuse("out of range");
        break;
    }
    case CellKind::Combo: {
        if (tt.empty())
            break;
        // Entry text goes before position here, since the user types what the list shows; kept()
        // tries them the other way round.
        int i = ComboIndex(f, std::string(tt), false);
        if (i < 0 || (!f.items.empty() && i >= int(f.items.size())))
            return refuse("not an entry of the list");
        out = std::to_string(i);
        break;
    }
    case CellKind::Date: {
        if (tt.empty())
            break;
        out = DateValue(std::string(t), f.dateForm);
        if (out.empty())
            return refuse("not a date");
        long k = DateKey(out);
        // Both date limits are themselves accepted, and an empty limit is not applied.
        if ((!f.dateMin.empty() && k < DateKey(f.dateMin)) || (!f.dateMax.empty() && k > DateKey(f.dateMax)))
            return refuse("outside the accepted dates");
        break;
    }
    case CellKind::Check:
        if (!tt.empty() && tt != "0" && tt != "1")
            return refuse("not a check box state");
        out.assign(tt);
        break;
    }
    return true;
}

// A refused edit leaves the grid as it was. An accepted one is stored, then recalculated, then
// announced, so that whoever is told finds the formula results already in place.
bool GridCore::commitEdit(int col, int row, const std::string& text, std::string* reason)
{
    std::string v;
    if (!checkEdit(col, row, text, &v, reason))
        return false;
    storeValue(col, row, v);
    if (m_hasFormula)
        recalcRow(row);
    changed(col, row, m_hasFormula ? m_maxCols : col, row);
    return true;
}
