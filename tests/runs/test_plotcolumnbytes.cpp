// The column files the plot views read must come out byte for byte as they
// always have: every odd value a plot file can hold (signs, lone points,
// exponents cut short, values beyond float range, text where a number
// belongs, short and long rows, CR LF line ends) against bytes recorded
// from the converter before it was made faster, and a long generated file
// against the plain definition: each field split off and read by StrToFloat.

#include "runs/plot3dbinfile.h"
#include "runs/plotbinfile.h"
#include "runs/plotfilecursor.h"
#include "runs/plotrequest.h"
#include "shared/convert.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reading the bytes as unsigned char matters: with a signed char a byte of 0x80 or more would give
// a negative index into digits. Each byte becomes two digits in file order, so 1.0f, stored low
// byte first, reads 0000803f.
std::string Hex(const std::string& bytes)
{
    static const char* const digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

const char* const kHeader2D = "NIVOR2-2D\n*****\n* Plot Definitions\n*****\n";

std::string File2D(int columns, const std::string& subplot, const std::string& data)
{
    std::string labels;
    for (int c = 0; c < columns; ++c)
        labels += "Column " + std::to_string(c) + "\n";
    return std::string(kHeader2D) + "  " + std::to_string(columns) + " 1\n*****\n* Subplot Definitions\n*****\n" +
           subplot + "*****\n* COLUMN LABELS\n*****\n" + labels + "****** DATA STARTS HERE ******\n" + data;
}

// One input text with the expected content of its column files; threeD picks the converter that
// reads it.
struct Golden {
    const char* name;
    bool threeD;
    std::string text;
    std::vector<std::string> columnHex; // PlotData0.pbn, PlotData1.pbn, ...
};

// Values every row of the first fixture tries, four to a row.
const std::string kOddValues2D =
    "1992\n"
    "1 0.25 +5 .5\n"
    "2\t5. 1e abc\r\n"
    "3   -0 1e-50 1e-40\n"
    "4 1e39 -1e39 inf\n"
    "5 nan 0x1A 1,5\n"
    "6 3.4028235e38 1.17549435e-38 -.e5\r\n"
    "7\n"
    "8 1 2 3 4 5\n"
    "\n"
    "9 +-5 -+5 1.5e+\n"
    "10 " + std::string(300, '7') + " 0.1 " + std::string(270, '0') + "1\n"
    "11 1e-45 1.4e-45 7e-46\n"
    "12 123456789012 0.30000001192092896 16777217\n"
    "13 1.1754942e-38 -1e-50 -0.0e-99\n"
    "14 \v7 1.5d3 -12.5e-1x\n"
    "15 5.e3 .5e1 -.5E-1\n"
    "16 -1.5e-3 2.5E2 1E+2";

// In the odd values, text that starts as a number gives the part that can be read: "1e" is 1 and
// "1.5d3" is 1.5. Values beyond float range such as 1e39 give 0, not infinity, and so do nan and
// inf. A short row is filled up with 0, surplus fields are dropped, and the empty line between 8
// and 9 still makes a row, so 16 numbered lines give 17 rows.
std::vector<Golden> Goldens()
{
    // Tabs part fields in the 2-D texts but not in the 3-D one, where blanks do. There
    // "maize<tab>late" is a single crop text with its tab kept, and "2<tab>9" is a single field
    // that reads as 2, leaving 7 for the Water column.
    return {
        {"odd values", false, File2D(4, "1\n0  3\n1 2 3\nTitle\nX\nY\n", kOddValues2D),
         {"0000803f0000004000004040000080400000a0400000c0400000e0400000004100000000000010410000204100003041"
          "0000404100005041000060410000704100008041",
          "0000803e0000a040000000800000000000000000ffff7f7f000000000000803f00000000000000000000000000000000"
          "c9f4e551000000000000e04000409c45a69bc4ba",
          "0000a0400000803f0000000000000000000000000000800000000000000000400000000000000000cdcccc3d00000000"
          "9a99993e000000000000c03f0000a04000007a43",
          "0000003f0000000000000000000000000000803f000000000000000000004040000000000000c03f0000000000000000"
          "0000804b000000800000a0bfcdcc4cbd0000c842"}},
        {"text date column", false,
         File2D(3, "11\n0  2\n1 2\nObserved and simulated\nDate\nYield\n",
                "-99\n5-25-1992    -99    3.5\r\n5-26-1992\t2.5\n\n 7-1-1992 x 1e2\n"),
         {"352d32352d3139393209352d32362d313939320909372d312d3139393209",
          "0000c6c2000020400000000000000000",
          "0000604000000000000000000000c842"}},
        {"three-D text columns", true,
         "NIVOR2-3D\n* c\n2 2\n* labels\nCrop\nMonth\nYield\nWater\n*** DATA\n"
         "maize\tlate Jan 1 0.5\r\nmaize Feb\t3 2\t9 7\n\nwheat  Jan 3\nwheat Feb",
         {"6d61697a65096c617465096d61697a650909776865617409776865617409",
          "4a616e09466562093309094a616e0946656209",
          "0000803f00000040000000000000404000000000",
          "0000003f0000e040000000000000000000000000"}},
    };
}

// The result is indexed by column number, starting at 0, in the same order as Golden::columnHex.
std::vector<std::string> ColumnFiles(const TempDir& dir, int columns)
{
    std::vector<std::string> out;
    for (int c = 0; c < columns; ++c)
        out.push_back(Hex(dir.read(PlotDataFileName(c))));
    return out;
}

} // namespace

TEST(PlotColumnBytes, OddValuesGiveTheRecordedBytes)
{
    for (const Golden& g : Goldens()) {
        SCOPED_TRACE(g.name);
        TempDir dir;
        const std::string path = dir.write("in.plt", g.text);
        std::vector<std::string> got;
        if (g.threeD) {
            CPlot3DBinFile f;
            ASSERT_TRUE(f.Convert(path, dir.path())) << f.m_strError;
            got = ColumnFiles(dir, f.m_nColumns);
        } else {
            CPlotBinFile f;
            ASSERT_TRUE(f.Convert(path, dir.path())) << f.m_strError;
            got = ColumnFiles(dir, f.m_nColumns);
        }
        // The sizes must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(got.size(), g.columnHex.size());
        for (size_t c = 0; c < got.size(); ++c)
            EXPECT_EQ(got[c], g.columnHex[c]) << "column " << c;
    }
}

TEST(PlotColumnBytes, LongFileMatchesFieldByFieldReading)
{
    // Numbers in the shapes engines print them, with full-length mantissas
    // that stress rounding to float, and a few values of no number at all.
    uint64_t seed = 0x9e3779b97f4a7c15ull;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    constexpr int kColumns = 12, kRows = 4000;
    std::string data = "1970\n";
    std::vector<std::vector<std::string>> fields(kRows);
    char buf[64];
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Keeps a random sign and all 52 mantissa bits and sets the exponent field to 1016
            // through 1045. With the bias of 1023 this gives magnitudes from 2^-7 up to just below
            // 2^23, never an infinity or a NaN.
            const double v = std::bit_cast<double>((next() & 0x800fffffffffffffull) | (uint64_t(1016 + next() % 30) << 52));
            switch (next() % 7) {
            case 0: std::snprintf(buf, sizeof buf, "%.4f", v); break;
            case 1: std::snprintf(buf, sizeof buf, "%.17g", v); break;
            case 2: std::snprintf(buf, sizeof buf, "%.9e", v * 1e-30); break;
            // The cast to int comes before the subtraction; in unsigned arithmetic 5 - 100000
            // would wrap to a huge value. The range is -100000 to 99999.
            case 3: std::snprintf(buf, sizeof buf, "%d", int(next() % 200000) - 100000); break;
            case 4: std::snprintf(buf, sizeof buf, "%.8G", v); break;
            case 5: std::snprintf(buf, sizeof buf, "%.3f", v * 1e7); break;
            // A lone "-" is the field that holds no number.
            default: std::snprintf(buf, sizeof buf, "%s", next() % 2 ? "-99" : "-"); break;
            }
            fields[r].push_back(buf);
            // The field is stored without its separator, so StrToFloat later sees exactly the text
            // between separators. The first field of a row has none before it; the others get a
            // blank or a tab followed by a blank.
            data += (c ? (next() % 3 ? " " : "\t ") : "") + fields[r].back();
        }
        // Rows 0, 5, 10 and so on end in CR LF, which must not spoil the last field.
        data += r % 5 ? "\n" : "\r\n";
    }
    // One type 1 sub-plot with x column 0 and the 11 remaining columns as its series.
    std::string subplot = "1\n0  " + std::to_string(kColumns - 1) + "\n";
    for (int c = 1; c < kColumns; ++c)
        subplot += std::to_string(c) + (c + 1 < kColumns ? " " : "\n");
    subplot += "Title\nX\nY\n";

    TempDir dir;
    CPlotBinFile f;
    ASSERT_TRUE(f.Convert(dir.write("long.plt", File2D(kColumns, subplot, data)), dir.path())) << f.m_strError;
    ASSERT_EQ(f.m_nRows, kRows);
    for (int c = 0; c < kColumns; ++c) {
        const std::string bytes = dir.read(PlotDataFileName(c));
        // Four bytes a row; this must hold before the loop below copies from the buffer by offset.
        ASSERT_EQ(bytes.size(), size_t(kRows) * 4);
        for (int r = 0; r < kRows; ++r) {
            const float want = StrToFloat(fields[r][c]);
            float got;
            // The file stores the low byte first, so copying straight into a float takes a
            // little-endian machine for granted.
            std::memcpy(&got, bytes.data() + 4 * r, 4);
            // The bits are compared rather than the values, because 0.0f == -0.0f would hide a
            // lost sign.
            ASSERT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want))
                << "row " << r << " column " << c << ": \"" << fields[r][c] << "\"";
        }
    }
}
