#include "runs/plottablefile.h"

#include "runs/plotcolumnfile.h"
#include "runs/plotfilecursor.h"
#include "runs/plotrequest.h"
#include "shared/checkednumbers.h"
#include "shared/convert.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

using nivor::StrFormat;

bool CPlotTableFile::refuse(int line, const std::string& what)
{
    m_bValid = false;
    m_strError = line > 0 ? StrFormat("%s:%d: %s", m_strPath.c_str(), line, what.c_str())
                          : StrFormat("%s: %s", m_strPath.c_str(), what.c_str());
    return false;
}

bool CPlotTableFile::refuseNotPlotFile(const char* text)
{
    m_bValid = false;
    m_bNotPlotFile = true;
    m_strError = text;
    return false;
}

void CPlotTableFile::AddColumnLabel(const std::string& label)
{
    m_astrLabels.push_back(nivor::Trim(label));
}

namespace {

bool HasNonZeroDigit(std::string_view mantissaAndMore)
{
    for (char ch : mantissaAndMore) {
        if (ch == 'e' || ch == 'E')
            return false;
        if (ch >= '1' && ch <= '9')
            return true;
    }
    return false;
}

constexpr size_t kStrToFloatChars = 259; // StrToFloat reads no further

// The number at the start of `text` when it can be taken as read, with the
// characters it used; false for the cases ColumnValue settles.
bool PlainLeadingValue(std::string_view text, float& v, size_t& used)
{
    // A field that starts with a digit, a point or a minus before one is
    // where ParseLeadingFloat would hand it to from_chars anyway (nothing
    // to skip): go there at once, the common case of a long file.
    const char* const first = text.data();
    const size_t n = text.size();
    const auto decimal = [](char ch) { return (ch >= '0' && ch <= '9') || ch == '.'; };
    if (n > 0 && (decimal(first[0]) || (first[0] == '-' && n > 1 && decimal(first[1])))) {
        const auto [ptr, ec] = std::from_chars(first, first + n, v, std::chars_format::general);
        if (ec != std::errc())
            return false; // no number, or beyond float range: ColumnValue decides
        used = static_cast<size_t>(ptr - first);
    } else if (ParseLeadingFloat(text, v, &used) != NumberStatus::Ok) {
        return false;
    }
    if (used > kStrToFloatChars)
        return false;
    // A written zero keeps its sign; at the edge of underflow StrToFloat's
    // answer turns on the C library's range error.
    return std::fabs(v) > std::numeric_limits<float>::min() || (v == 0 && !HasNonZeroDigit(text.substr(0, used)));
}

// The value of a number field: its leading number as StrToFloat reads it,
// 0 for no number and for a value beyond float range (the column files
// have always held these). Read with the checked conversion; texts longer
// than StrToFloat reads and values at the edge of underflow go to it.
float ColumnValue(std::string_view field)
{
    float v = 0;
    size_t used = 0;
    if (PlainLeadingValue(field, v, used))
        return v;
    if (field.size() <= kStrToFloatChars && ParseLeadingFloat(field, v, &used) != NumberStatus::Ok)
        return 0.0f;
    return StrToFloat(std::string(field));
}

} // namespace

int CPlotTableFile::CountRows(const PlotFileCursor& c) const
{
    return static_cast<int>(c.lineCount() - std::min(c.lineIndex(), c.lineCount()));
}

void CPlotTableFile::ReadRows(PlotFileCursor& c)
{
    bool separator[256] = {};
    for (const char* s = m_rowSeparators; *s; ++s)
        separator[static_cast<unsigned char>(*s)] = true;
    const size_t columns = static_cast<size_t>(std::max(m_nColumns, 0));
    const size_t rows = static_cast<size_t>(std::max(m_nRows, 0));
    m_columnValues.assign(columns, {});
    m_columnTexts.assign(columns, {});
    std::vector<char> isText(columns);
    for (size_t k = 0; k < columns; ++k) {
        isText[k] = IsTextColumn(static_cast<int>(k));
        if (isText[k])
            m_columnTexts[k].reserve(rows);
        else
            m_columnValues[k].reserve(rows);
    }
    // Runs of separators part two fields; a field missing at the end of a
    // row is empty (0 in a number column).
    std::string_view line;
    for (size_t r = 0; r < rows && c.readLineView(line); ++r) {
        const char* const text = line.data();
        const size_t n = line.size();
        size_t p = 0;
        for (size_t k = 0; k < columns; ++k) {
            while (p < n && separator[static_cast<unsigned char>(text[p])])
                ++p;
            const size_t begin = p;
            while (p < n && !separator[static_cast<unsigned char>(text[p])])
                ++p;
            const std::string_view field(text + begin, p - begin);
            if (isText[k])
                m_columnTexts[k].emplace_back(field);
            else
                m_columnValues[k].push_back(ColumnValue(field));
        }
    }
}

bool CPlotTableFile::WriteColumnFile(const std::string& outDir, int column)
{
    const std::string path = nivor::JoinPath(outDir, PlotDataFileName(column));
    // A column no rows were read for (outside Convert) gives an empty file.
    const size_t k = static_cast<size_t>(column);
    const nivor::FileResult r =
        IsTextColumn(column)
            ? WritePlotColumnTexts(path, k < m_columnTexts.size() ? m_columnTexts[k] : std::vector<std::string>{})
            : WritePlotColumnFloats(path, k < m_columnValues.size() ? m_columnValues[k] : std::vector<float>{});
    if (!r.ok) {
        m_strError = "Unable to open write binary file " + path + "\n" + r.error;
        return false;
    }
    return true;
}

bool CPlotTableFile::WriteColumnFiles(const std::string& outDir)
{
    for (int col = 0; col < m_nColumns; ++col)
        if (!WriteColumnFile(outDir, col))
            return false;
    return true;
}

bool CPlotTableFile::Convert(const std::string& path, const std::string& outDir)
{
    m_strPath = path;
    m_astrLabels.clear();
    m_subPlots.clear();
    // A file that cannot be read is refused like one without the identification.
    std::string text;
    nivor::ReadFileBytes(path, text);
    PlotFileCursor cursor(std::move(text));
    if (!ReadHeader(cursor))
        return false;
    m_nRows = CountRows(cursor);
    ReadRows(cursor);
    const bool ok = WriteColumnFiles(outDir);
    m_columnValues = {};
    m_columnTexts = {};
    return ok;
}
