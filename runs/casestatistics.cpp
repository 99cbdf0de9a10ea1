#include "runs/casestatistics.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

using nivor::StrFormat;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// One case file's header: its lines up to where the data begin, the byte
// offset of the first data line and the number of data lines.
struct CaseLayout {
    std::vector<std::string> header; // without line ends
    std::int64_t dataStart = 0;
    int dataRows = 0;
};

// Reads the file's lines; `isDataStart(lines so far)` tells after which
// header line the data begin (its index), -1 while not yet.
bool ReadLayout(const std::string& path, const std::function<int(const std::vector<std::string>&)>& headerEnd,
                CaseLayout& layout, std::string& error)
{
    std::string text;
    if (!nivor::ReadFileBytes(path, text).ok) {
        error = path + ": the file cannot be read";
        return false;
    }
    layout = {};
    std::vector<std::string> lines;
    std::vector<std::int64_t> starts;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t nl = text.find('\n', start);
        const std::size_t end = nl == std::string::npos ? text.size() : nl + 1;
        std::string line = text.substr(start, (nl == std::string::npos ? text.size() : nl) - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        starts.push_back(static_cast<std::int64_t>(start));
        lines.push_back(std::move(line));
        start = end;
    }
    const int last = headerEnd(lines);
    if (last < 0) {
        error = path + ": the header does not end where the case files' headers end";
        return false;
    }
    layout.header.assign(lines.begin(), lines.begin() + last + 1);
    layout.dataStart = static_cast<std::size_t>(last + 1) < starts.size() ? starts[static_cast<std::size_t>(last + 1)]
                                                                          : static_cast<std::int64_t>(text.size());
    // Blank lines hold no row, as the analysis reader takes them (an editor's
    // line end after the last row).
    for (std::size_t i = static_cast<std::size_t>(last + 1); i < lines.size(); ++i)
        if (!Words(lines[i]).empty())
            ++layout.dataRows;
    return true;
}

// The analysis file's header: up to its first empty line, the column-number
// line, the separator line and, when the line after the separator is not a
// data line, the column titles.
int AnaHeaderEnd(const std::vector<std::string>& lines)
{
    // The empty line is empty: a header line of blanks is a header line.
    std::size_t i = 0;
    while (i < lines.size() && !lines[i].empty())
        ++i;
    i += 2; // the empty line, the column numbers
    if (i >= lines.size())
        return -1;
    // i: the separator line
    if (i + 1 < lines.size()) {
        const std::vector<std::string_view> w = Words(lines[i + 1]);
        double v = 0;
        if (!w.empty() && ParseDouble(w[0], v) != NumberStatus::Ok)
            return static_cast<int>(i + 1); // the titles
    }
    return static_cast<int>(i);
}

int PltHeaderEnd(const std::vector<std::string>& lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("DATA STARTS HERE") != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

// A plot file's comment line: its first or second character is "*".
bool IsPlotComment(const std::string& line) { return line.find('*') < 2; }

// The columns a plot file's header names: its column labels, one a line
// between the last comment line and the data-start line. Both header forms
// (2-D with its sub-plot definitions, 3-D with its counts line) end so, and
// the line counts before the labels differ between them and between writers.
int PltColumns(const std::vector<std::string>& header)
{
    int columns = 0;
    for (std::size_t i = header.size() - 1; i > 0 && !IsPlotComment(header[i - 1]); --i)
        ++columns;
    return columns;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A value as the results show it: every NaN as "nan" (a NaN made of
// infinities carries a sign that printf would show as "-nan").
float Cell(float v) { return std::isnan(v) ? kNaN : v; }

// Case files of the folder matching the pattern, in search order.
std::vector<std::string> CaseFiles(const std::string& folder, const char* pattern)
{
    std::vector<std::string> paths;
    for (const std::string& name : nivor::FindFilesToList(folder, pattern, nivor::FindKind::Files))
        paths.push_back(nivor::JoinPath(folder, name));
    return paths;
}

// The three results' headers, then their rows.
struct Outputs {
    std::string range, mean, stddev;
};

// Reads every case in lock step and writes the statistics rows after the
// headers in `out`, each row as it is made, into the three results (their
// names in `paths`); a result is put in place only when all are written, and
// nothing is when a case cannot be read.
CaseStatsResult StatisticsRows(const std::vector<std::string>& files, const CaseLayout& first, int columns,
                               int leading, const std::function<std::string(const std::vector<float>&)>& leadingText,
                               const Outputs& out, const std::string (&paths)[3])
{
    std::vector<std::unique_ptr<CChunkTableReader>> readers;
    for (const std::string& f : files) {
        readers.push_back(std::make_unique<CChunkTableReader>(f, first.dataStart));
        readers.back()->SetStart(first.dataStart, columns, static_cast<int>(first.header.size()) + 1);
    }
    std::vector<std::unique_ptr<nivor::StreamedFileWriter>> writers;
    for (const std::string& path : paths)
        writers.push_back(std::make_unique<nivor::StreamedFileWriter>(path));
    nivor::StreamedFileWriter& range = *writers[0];
    nivor::StreamedFileWriter& mean = *writers[1];
    nivor::StreamedFileWriter& stddev = *writers[2];
    range.Append(out.range);
    mean.Append(out.mean);
    stddev.Append(out.stddev);
    const float n = static_cast<float>(readers.size());
    std::string rangeRow, meanRow, stddevRow;
    for (;;) {
        if (!readers[0]->ReadChunk() && readers[0]->Error().empty())
            break;
        for (std::size_t k = 1; k < readers.size(); ++k)
            readers[k]->ReadChunk();
        for (const auto& r : readers)
            if (!r->Error().empty())
                return {false, r->Error()};
        const int rows = readers[0]->GetRowCount();
        for (int r = 0; r < rows; ++r) {
            const std::string lead = leadingText(readers[0]->Row(r));
            rangeRow = lead;
            meanRow = lead;
            stddevRow = lead;
            for (int c = leading; c < columns; ++c) {
                float mn = 0, mx = 0, sum = 0;
                bool nan = false;
                for (std::size_t k = 0; k < readers.size(); ++k) {
                    const float v = readers[k]->Row(r)[static_cast<std::size_t>(c)];
                    nan = nan || std::isnan(v);
                    mn = k == 0 ? v : std::min(mn, v);
                    mx = k == 0 ? v : std::max(mx, v);
                    sum += v;
                }
                // A NaN has no order: min and max would drop or keep it by
                // where it stands among the cases.
                if (nan)
                    mn = mx = kNaN;
                const float average = sum / n;
                float squares = 0;
                for (const auto& reader : readers) {
                    const float d = reader->Row(r)[static_cast<std::size_t>(c)] - average;
                    squares += d * d;
                }
                const float sd = std::sqrt(squares / n);
                rangeRow += StrFormat("%13.7g,%-13.7g ", Cell(mn), Cell(mx));
                meanRow += StrFormat("%14.7g ", Cell(average));
                stddevRow += StrFormat("%14.7g ", Cell(sd));
            }
            range.Append(rangeRow += "\n");
            mean.Append(meanRow += "\n");
            stddev.Append(stddevRow += "\n");
        }
    }
    for (const auto& w : writers)
        if (const nivor::FileResult r = w->Commit(); !r.ok)
            return {false, r.error};
    CaseStatsResult done{true, {}};
    for (std::size_t k = 0; k < readers.size(); ++k)
        if (readers[k]->HeldNonFinite())
            done.nonFinite.push_back(files[k]);
    return done;
}

// Reads every case's layout and refuses cases that do not match the first.
bool CheckLayouts(const std::vector<std::string>& files,
                  const std::function<int(const std::vector<std::string>&)>& headerEnd, CaseLayout& first,
                  std::string& error)
{
    if (!ReadLayout(files[0], headerEnd, first, error))
        return false;
    for (std::size_t k = 1; k < files.size(); ++k) {
        CaseLayout other;
        if (!ReadLayout(files[k], headerEnd, other, error))
            return false;
        if (other.dataStart != first.dataStart || other.header.size() != first.header.size()) {
            error = files[k] + ": its header differs in length from " + nivor::PathName(files[0]) + "'s";
            return false;
        }
        if (other.dataRows != first.dataRows) {
            error = StrFormat("%s: %d data rows, but %s has %d", files[k].c_str(), other.dataRows,
                              nivor::PathName(files[0]).c_str(), first.dataRows);
            return false;
        }
    }
    return true;
}

} // namespace

CChunkTableReader::CChunkTableReader(std::string fileName, std::int64_t start)
    : m_rows(kChunkRows), m_fileName(std::move(fileName)), m_position(start)
{
}

void CChunkTableReader::SetStart(std::int64_t position, int columnCount, int firstLine)
{
    m_position = position;
    m_columnCount = columnCount;
    m_lineNumber = firstLine - 1;
}

bool CChunkTableReader::ReadChunk()
{
    m_rowsRead = 0;
    if (m_position < 0)
        return false;
    std::ifstream in;
    if (!nivor::OpenFileStream(m_fileName, in).ok || !in.seekg(m_position)) {
        m_error = m_fileName + ": the file cannot be read";
        return false;
    }
    std::string line;
    while (m_rowsRead < kChunkRows && std::getline(in, line)) {
        ++m_lineNumber;
        const std::vector<std::string_view> words = Words(line);
        if (words.empty())
            continue; // no row, as ReadLayout counts them
        std::vector<float>& row = m_rows[static_cast<std::size_t>(m_rowsRead)];
        row.assign(static_cast<std::size_t>(m_columnCount), 0.0f);
        // A line short of the header's columns holds no values for the
        // rest, and one beyond them values that no column takes: the count
        // is wrong, or the file is not a case file.
        if (words.size() != row.size()) {
            m_error = StrFormat("%s:%d: %zu values, but the header gives %d columns", m_fileName.c_str(),
                                m_lineNumber, words.size(), m_columnCount);
            return false;
        }
        for (std::size_t c = 0; c < row.size(); ++c) {
            // An engine may write NaN or an infinity where its model fails;
            // the statistics carry them (and name the file) rather than
            // refusing every case for one value.
            const NumberStatus s = ParseFloat(words[c], row[c], NonFinite::Accept);
            if (s != NumberStatus::Ok) {
                m_error = StrFormat("%s:%d: %s", m_fileName.c_str(), m_lineNumber,
                                    DescribeNumberProblem(s, words[c]).c_str());
                return false;
            }
            if (!std::isfinite(row[c]))
                m_nonFinite = true;
        }
        ++m_rowsRead;
    }
    if (in.eof())
        m_position = -1;
    else
        m_position = static_cast<std::int64_t>(in.tellg());
    return true;
}

CaseStatsResult CCaseStatistics::WriteCaseAnaStatistics(const std::string& folder, const std::string& prefix)
{
    const std::vector<std::string> files = CaseFiles(folder, "case*.ana");
    if (files.empty())
        return {};
    CaseLayout first;
    std::string error;
    if (!CheckLayouts(files, AnaHeaderEnd, first, error))
        return {false, error};
    // Up to the first empty line, then an empty line.
    std::size_t i = 0;
    std::string head;
    while (i < first.header.size() && !first.header[i].empty())
        head += first.header[i++] + "\n";
    head += "\n";
    // The column numbers: N is the last of them ("(139)" gives 139).
    const std::string numbers = i + 1 < first.header.size() ? first.header[i + 1] : std::string();
    int columns = 0;
    {
        std::string last;
        for (std::string_view w : Words(numbers))
            last = std::string(w);
        while (!last.empty() && last.front() == '(')
            last.erase(0, 1);
        if (ParseLeadingInt(last, columns) != NumberStatus::Ok || columns < 1 || columns > 100000)
            return {false, files[0] + ": the column-number line names no last column"};
    }
    Outputs out{head, head, head};
    out.range += "    (  1)  ";
    out.mean += "    (  1)  ";
    out.stddev += "    (  1)  ";
    for (int c = 2; c <= columns; ++c) {
        out.range += StrFormat("           (%3d)            ", c);
        out.mean += StrFormat("       (%3d)   ", c);
        out.stddev += StrFormat("       (%3d)   ", c);
    }
    out.range += "\n============";
    out.mean += "\n============";
    out.stddev += "\n============";
    for (int c = 2; c <= columns; ++c) {
        out.range += "============================";
        out.mean += "===============";
        out.stddev += "===============";
    }
    out.range += "\n";
    out.mean += "\n";
    out.stddev += "\n";
    // The column titles after the separator stay, so the results read as
    // analysis files.
    for (std::size_t t = i + 3; t < first.header.size(); ++t) {
        out.range += first.header[t] + "\n";
        out.mean += first.header[t] + "\n";
        out.stddev += first.header[t] + "\n";
    }
    const std::string paths[3] = {nivor::JoinPath(folder, prefix + "ANALYSIS_RANGE.ana"),
                                  nivor::JoinPath(folder, prefix + "ANALYSIS_MEAN.ana"),
                                  nivor::JoinPath(folder, prefix + "ANALYSIS_STDDEV.ana")};
    return StatisticsRows(files, first, columns, 1,
                          [](const std::vector<float>& row) { return StrFormat("%10.3f", row[0]); }, out, paths);
}

CaseStatsResult CCaseStatistics::WriteCasePltStatistics(const std::string& folder, const std::string& prefix)
{
    const std::vector<std::string> files = CaseFiles(folder, "CASE*.PLT");
    if (files.empty())
        return {};
    CaseLayout first;
    std::string error;
    if (!CheckLayouts(files, PltHeaderEnd, first, error))
        return {false, error};
    const int columns = PltColumns(first.header);
    if (columns < 2)
        return {false, files[0] + ": the header labels fewer than two columns"};
    std::string head;
    for (const std::string& line : first.header)
        head += line + "\n";
    Outputs out{head, head, head};
    const std::string paths[3] = {nivor::JoinPath(folder, prefix + "LAYER_RANGE.plt"),
                                  nivor::JoinPath(folder, prefix + "LAYER_MEAN.plt"),
                                  nivor::JoinPath(folder, prefix + "LAYER_STDDEV.plt")};
    return StatisticsRows(files, first, columns, 2,
                          [](const std::vector<float>& row) { return StrFormat("%10.7g%10.7g", row[0], row[1]); },
                          out, paths);
}
