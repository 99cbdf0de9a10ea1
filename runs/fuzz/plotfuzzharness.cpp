/*
 * Converts one input and compares the column files with a second, simpler reading of the same
 * text. CheckPlotConversion picks the reader, CheckTable runs the conversion and fetches each
 * column file, and Expected rebuilds its bytes from the split rows. All inputs of a process share
 * one temporary folder, so CheckTable clears old column files before each conversion.
 */
#include "runs/fuzz/plotfuzzharness.h"

#include "runs/plot3dbinfile.h"
#include "runs/plotbinfile.h"
#include "runs/plotfilecursor.h"
#include "runs/plotrequest.h"
#include "shared/convert.h"
#include "shared/fileio.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace plotfuzz {
namespace {

// One folder for the whole run, removed at exit.
const std::string& WorkDir()
{
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "nivor_plotfuzz_XXXXXX").string();
        std::vector<char> name(tmpl.begin(), tmpl.end());
        name.push_back('\0');
        // mkdtemp writes the final name over the X's in place, hence the writable, NUL-terminated
        // copy.
        if (!mkdtemp(name.data()))
            std::abort();
        return std::string(name.data());
    }();
    // Built after dir, so destroyed before it, which keeps the path valid in the destructor. An
    // abort skips static destructors and leaves the folder behind.
    static const struct Remover {
        ~Remover()
        {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } remover;
    return dir;
}

// Text fields each end in a tab, numbers are four raw float bytes in the machine's order. A row
// too short for the column still adds an entry: text column 1 of "a b" and "c" gives "b", tab,
// tab.
std::string Expected(const std::vector<std::string>& rows, const char* separators, int column, bool text)
{
    std::string bytes;
    for (const std::string& row : rows) {
        const std::vector<std::string> fields = SplitFields(row, separators);
        const std::string field = column < int(fields.size()) ? fields[size_t(column)] : std::string();
        if (text) {
            bytes += field;
            bytes += '\t';
        } else {
            const float v = StrToFloat(field);
            char b[4];
            std::memcpy(b, &v, 4);
            bytes.append(b, 4);
        }
    }
    return bytes;
}

std::string CheckTable(CPlotTableFile& file, bool threeD, const std::string& text)
{
    const std::string& dir = WorkDir();
    const std::string path = dir + "/in.plt";
    // A file left by an earlier input could otherwise pass for one this conversion failed to
    // write.
    for (int c = 0; c <= kMaxPlotColumns2D + 20; ++c)
        std::filesystem::remove(dir + "/" + PlotDataFileName(c));
    if (!nivor::WriteFileAtomic(path, text, nivor::FileSync::NoSync).ok)
        return "cannot write the input";
    if (!file.Convert(path, dir)) {
        if (file.m_strError.empty())
            return "a refusal without a message";
        if (!file.m_bNotPlotFile && file.m_strError.rfind(path + ":", 0) != 0)
            return "a refusal without file and line: " + file.m_strError;
        return {};
    }
    const std::vector<std::string> lines = nivor::SplitLines(text);
    // Also guards the subtraction below, which would step before the first line if the count were
    // too large.
    if (file.m_nRows < 0 || size_t(file.m_nRows) > lines.size())
        return "more rows than lines";
    const std::vector<std::string> rows(lines.end() - file.m_nRows, lines.end());
    const char* separators = threeD ? " " : " \t";
    for (int c = 0; c < file.m_nColumns; ++c) {
        // Text columns are the first two of a 3-D file of type 2, and the first of a 2-D file of
        // type 10 or 11; the rest are compared as floats.
        const bool textColumn = threeD ? c < 2 && file.m_nLastPlotType == 2
                                       : c == 0 && (file.m_nLastPlotType == 10 || file.m_nLastPlotType == 11);
        std::string got;
        if (!nivor::ReadFileBytes(dir + "/" + PlotDataFileName(c), got).ok)
            return "column file " + std::to_string(c) + " missing";
        if (got != Expected(rows, separators, c, textColumn))
            return "column file " + std::to_string(c) + " differs from the plain reading";
    }
    return {};
}

} // namespace

std::string CheckPlotConversion(const uint8_t* data, size_t size)
{
    if (size == 0)
        return {};
    const bool threeD = (data[0] & 1) != 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (threeD) {
        CPlot3DBinFile file;
        return CheckTable(file, true, text);
    }
    CPlotBinFile file;
    return CheckTable(file, false, text);
}

} // namespace plotfuzz
