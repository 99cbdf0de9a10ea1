// Breakpoint rainfall files: the example file's byte-exact round trip, every
// writer's layout read back, and the reading rules with their refusals.

#include "weather/brkfile.h"

#include "shared/fileio.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const std::string kRule(79, '=');

std::string Body(const std::string& storms) { return kRule + "\r\n=\r\n1\r\n" + storms; }

// Without a result pointer the text is expected to read cleanly, and a failure is reported here.
// With one, the caller judges the outcome, and the storms read before a fault are still returned.
std::vector<BrkPointStorms> Read(const std::string& text, BrkReadResult* result = nullptr)
{
    std::vector<BrkPointStorms> storms;
    const BrkReadResult r = ReadBrkText(text, "t.brk", storms);
    if (result)
        *result = r;
    else
        EXPECT_TRUE(r.ok) << r.where;
    return storms;
}

} // namespace

TEST(BrkFile, ExampleFileReadsAndWritesBackByteForByte)
{
    std::string original;
    ASSERT_TRUE(
        nivor::ReadFileBytes(std::string(NIVOR_SOURCE_DIR) + "/examples/Example/Meteorology/Example.brk", original).ok);
    const std::vector<BrkPointStorms> storms = Read(original);
    // Stops the test before storms[0] is used on an empty list.
    ASSERT_GT(storms.size(), 10u);
    EXPECT_EQ(storms[0], BrkPointStorms(2021, 6, 4, 0, 0.177f, {0.0f, 840, 0.089f, 870, 0.151f, 900, 0.177f, 960}));
    // The leading lines are taken from the file itself, so this compares the storms' formatting;
    // the check after it covers the header block.
    EXPECT_EQ(BuildBrkText(BrkLeadingLines(original), BrkLayout::Editor, storms), original);
    // The example was written as a new file by the editor.
    EXPECT_EQ(BrkLeadingLines(original), BrkHeaderLines(BrkLayout::Editor));
}

TEST(BrkFile, EveryWriterLayoutReadsBack)
{
    // Seven pairs: the five-a-line layouts break the line after the fifth.
    const BrkPointStorms storm(2001, 200, 7, 1, 1.25f,
                               {0.0f, 600, 0.125f, 630, 0.25f, 700, 0.5f, 800, 0.75f, 900, 1.0f, 1300, 1.25f, 1500});
    const struct {
        BrkLayout layout;
        const char* title;
        const char* control;
        const char* firstPairs;
    } layouts[] = {
        {BrkLayout::Normalizer, "=                Normalized storm breakpoint file",
         "    2001      200        7        1      1.250", "   0.000      600   0.125      630"},
        {BrkLayout::Editor, "=               User edited/created breakpoint rainfall file",
         "     2001      200        7        1    1.250", "    0.000       600    0.125       630"},
        {BrkLayout::FromDaily, "=           User created breakpoint rainfall file from daily met file",
         "     2001      200        7        1     1.250", "    0.000      600     0.125       630"},
        {BrkLayout::FromHourly, "=            User created breakpoint file from an hourly met file",
         "     2001      200        7        1        1.25", "        0      600       0.125      630"},
        {BrkLayout::FromGrid, "=            User created breakpoint file from an hourly measured data",
         "      2001       200         7         1      1.25", "       0     600   0.125     630"},
    };
    for (const auto& l : layouts) {
        const std::vector<std::string> header = BrkHeaderLines(l.layout);
        ASSERT_EQ(header.size(), 20u);
        EXPECT_EQ(header[3], l.title);
        EXPECT_EQ(header.back(), "1");
        // Written twice, so that reading also has to find the second header right after the first
        // storm's last pair.
        const std::string text = BuildBrkText(header, l.layout, {storm, storm});
        const std::vector<std::string> lines = nivor::SplitLines(text);
        // The header block fills indexes 0 to 19, which puts the control line at 20 and the first
        // pairs at 21.
        EXPECT_EQ(lines[20], l.control);
        EXPECT_EQ(lines[21].rfind(l.firstPairs, 0), 0u) << lines[21];
        EXPECT_EQ(Read(text), (std::vector<BrkPointStorms>{storm, storm})) << l.title;
    }
    const std::vector<std::string> editor = nivor::SplitLines(BuildBrkText({}, BrkLayout::Editor, {storm}));
    ASSERT_EQ(editor.size(), 3u); // control line, five pairs, two pairs
    EXPECT_EQ(editor[2], "    1.000      1300    1.250      1500");
    // One control line and a single line with all seven pairs.
    EXPECT_EQ(nivor::SplitLines(BuildBrkText({}, BrkLayout::FromHourly, {storm})).size(), 2u);
    // Two pairs to a line: the control line, then 2 + 2 + 2 + 1 pairs on four lines.
    EXPECT_EQ(nivor::SplitLines(BuildBrkText({}, BrkLayout::FromDaily, {storm})).size(), 5u);
    // Which writers say "within year" and "cum." in the comment block.
    EXPECT_EQ(BrkHeaderLines(BrkLayout::FromGrid)[8],
              "== Rec 1: calendar code: =1 - date counted as Julian days within year");
    EXPECT_EQ(BrkHeaderLines(BrkLayout::Normalizer)[12], "== Rec 3: pairs of cum. storm dep [in] & clock time [min],");
}

TEST(BrkFile, TimesAreTruncatedToWholeMinutesAndReadWithDecimals)
{
    const std::vector<BrkPointStorms> storms = Read(Body("2001 5 2 0 0.5\n0 600.75 0.5 660.9"));
    ASSERT_EQ(storms.size(), 1u);
    // Reading keeps the decimals; it is the writer that cuts them. 660.9 becomes 660, where
    // rounding would give 661.
    EXPECT_FLOAT_EQ(storms[0].pairs[1], 600.75f);
    EXPECT_EQ(FormatBrkStorm(BrkLayout::Editor, storms[0]),
              "     2001        5        2        0    0.500\r\n    0.000       600    0.500       660\r\n");
}

TEST(BrkFile, ReadingRules)
{
    const std::string one = "2001 5 2 0 0.5\r\n0.000 600 0.500 660";
    // Ends with and without a final line end, LF alone, pairs spread over lines.
    EXPECT_EQ(Read(Body(one)).size(), 1u);
    EXPECT_EQ(Read(Body(one + "\r\n")).size(), 1u);
    // Needs neither the "=" line nor pairs kept together: the numbers are taken one after another,
    // whatever line they stand on.
    EXPECT_EQ(Read(kRule + "\n1\n2001 5 2 0 0.5\n0\n600\n0.5\n660\n").size(), 1u);
    // A year before 1900 with a day in its year is a storm.
    EXPECT_EQ(Read(Body("1850 366 2 0 0.5 0 600 0.5 660")).size(), 1u);
    // No file: nothing opened, no message.
    std::vector<BrkPointStorms> none;
    EXPECT_FALSE(ReadBrkFile("/nonexistent/x.brk", none).opened);
}

TEST(BrkFile, FaultsStopTheReadingKeepingTheStormsBefore)
{
    const std::string good = "2001 5 2 0 0.5\r\n0.000 600 0.500 660\r\n";
    const struct {
        std::string text;
        std::string where;
        std::string shown; // start of the message
    } cases[] = {
        // Fewer pairs announced than follow: a depth becomes the year.
        {Body(good + "2001 6 1 0 0.5\r\n0.000 600 0.250 660 0.5 700 0.75 760\r\n"), "t.brk:7: expecting a storm header",
         "ERROR reading t.brk\n\nExpecting to read storm header, but instead found: \n0  660 ..."},
        // No calendar-code line: the first control line is taken as it.
        {kRule + "\r\n" + good + good, "t.brk:3: expecting a storm header",
         "ERROR reading t.brk\n\nExpecting to read storm header, but instead found: \n0  600 ..."},
        {Body(good + "2001 6 0 0 0.5\r\n"), "t.brk:6: expecting a storm header", "ERROR reading t.brk\n\nExpecting"},
        {Body(good + "2001 6 -3 0 0.5\r\n"), "t.brk:6: expecting a storm header", "ERROR reading t.brk\n\nExpecting"},
        {Body(good + "2001 6 2 x 0.5\r\n0 1 2 3"), "t.brk:6: expecting a storm header", "ERROR reading t.brk"},
        {Body(good + "2001 400 2 0 0.5\r\n0 1 2 3"), "t.brk:6: expecting a storm header", "ERROR reading t.brk"},
        {Body(good + "1850 0 2 0 0.5\r\n0 1 2 3"), "t.brk:6: expecting a storm header", "ERROR reading t.brk"},
        {Body(good + "2001 6 2 0 0.5\r\n0 600\r\n"), "t.brk:7: the storm of day 6, year 2001 ends after 1 of its 2",
         "ERROR reading t.brk\n\nThe storm of day 6, year 2001 ends after 1"},
        {Body(good + "2001 6 2 0 0.5\r\n0 600 abc 660\r\n"), "t.brk:7: breakpoint 2 depth", "ERROR reading t.brk"},
        {Body(good + "2001 6 2"), "t.brk:6: the file ends inside a storm header", "ERROR reading t.brk"},
    };
    for (const auto& c : cases) {
        BrkReadResult r;
        // Passing &r switches off Read's own expectation of success, as these texts are meant to
        // fail.
        const std::vector<BrkPointStorms> storms = Read(c.text, &r);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.where.rfind(c.where, 0), 0u) << r.where << "\n" << c.text;
        EXPECT_EQ(r.message.rfind(c.shown, 0), 0u) << r.message;
        // The reported count has to match the storms handed back, also when it is zero, as in the
        // case without a calendar-code line.
        EXPECT_EQ(r.storms, static_cast<int>(storms.size()));
    }
    BrkReadResult r;
    // A header announcing no pairs ends the reading, but the two storms ahead of it are kept.
    EXPECT_EQ(Read(Body(good + good + "2001 7 0 0 1"), &r).size(), 2u);
}

namespace {

// The writers' layouts as printf writes them, one call per field.
std::string PrintfStorm(BrkLayout layout, const BrkPointStorms& s)
{
    // 512 bytes leave ample room: the largest float in fixed notation has 39 digits before the
    // point.
    auto f = [](const char* form, auto v) {
        char buf[512];
        std::snprintf(buf, sizeof buf, form, v);
        return std::string(buf);
    };
    // Puts in a space only where two fields would otherwise touch. A ten-digit day overfills "%9d"
    // and brings no padding, so without the space it would merge with the year and could not be
    // read back. The start of a line gets none.
    auto append = [](std::string& text, const std::string& field) {
        if (!text.empty() && !field.empty() && text.back() != ' ' && text.back() != '\n' && field.front() != ' ')
            text += ' ';
        text += field;
    };
    const int count = static_cast<int>(s.pairs.size() / 2);
    const char *intField = "%9d", *depthField = "%9.3f";
    // Five pairs to a line unless the layout says otherwise. The 1000000 for FromHourly keeps all
    // pairs of these storms on one line.
    int perLine = 5;
    switch (layout) {
    case BrkLayout::Normalizer: intField = "%8d "; depthField = "%10.3f"; break;
    case BrkLayout::Editor: break;
    case BrkLayout::FromDaily: depthField = " %9.3f"; perLine = 2; break;
    case BrkLayout::FromHourly: depthField = "   %9.3g"; perLine = 1000000; break;
    case BrkLayout::FromGrid: intField = "%10d"; depthField = "%10.3g"; break;
    }
    std::string text;
    for (int v : {s.year, s.day, count, s.midnightFlag})
        append(text, f(intField, v));
    append(text, f(depthField, static_cast<double>(s.totalDepth)));
    text += "\r\n";
    std::string line;
    for (int j = 0; j < count; ++j) {
        const double depth = s.pairs[2 * j];
        // Calls the module's own BrkMinutes, so this comparison covers how a time is laid out, not
        // how it is cut to whole minutes.
        const int time = BrkMinutes(s.pairs[2 * j + 1]);
        const int onLine = j % perLine;
        // Starts a new line ahead of pairs 6, 11 and so on when five go on a line; j > 0 keeps an
        // empty line from coming before the first pair.
        if (j > 0 && onLine == 0) {
            text += line + "\r\n";
            line.clear();
        }
        switch (layout) {
        case BrkLayout::Normalizer: append(line, f("%8.3f", depth)); append(line, f(" %8d", time)); break;
        case BrkLayout::Editor: append(line, f("%9.3f", depth)); append(line, f(" %9d", time)); break;
        case BrkLayout::FromDaily:
            append(line, f(onLine == 0 ? "%9.3f" : " %9.3f", depth));
            append(line, f(onLine == 0 ? "%9d" : " %9d", time));
            break;
        case BrkLayout::FromHourly:
            // The first depth has two significant digits and less padding; the later ones have
            // three.
            append(line, f(j == 0 ? "%9.2g" : "   %9.3g", depth));
            append(line, f("%9d", time));
            break;
        case BrkLayout::FromGrid: append(line, f("%8.3g", depth)); append(line, f("%8d", time)); break;
        }
    }
    // The last line is still held in the buffer when the loop ends, full or not. A storm without
    // pairs gets its control line alone.
    if (count > 0)
        text += line + "\r\n";
    return text;
}

} // namespace

TEST(BrkFile, WritersGivePrintfsTextForEveryValue)
{
    // Values of every size, wide ones included, in storms of 1 to 12 pairs.
    std::vector<float> values{0.0f,    -0.0f,    0.0005f,  0.0015f, 0.25f,   1.2345f, 99.9995f, 123456.789f,
                              -7.5f,   1e-7f,    3.4e38f,  -3.4e38f, 1e10f,   2880.0f, 1440.9f,  -1e9f,
                              0.9995f, 999.95f,  12.345f,  1e6f,     4.5e-3f, 7.77e5f, 5e9f,     -2.5e-5f};
    // Walks the bit patterns of positive floats from the smallest subnormal up, in steps that land
    // on many exponents and mantissas. Stopping below 0x7F000000 keeps infinities and NaN out.
    // Each value is added with both signs.
    for (uint32_t bits = 0x00000001u; bits < 0x7F000000u; bits += 0x01F3A5C7u) {
        float v;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
        values.push_back(-v);
    }
    const BrkLayout layouts[] = {BrkLayout::Normalizer, BrkLayout::Editor, BrkLayout::FromDaily, BrkLayout::FromHourly,
                                 BrkLayout::FromGrid};
    // Runs on across storms instead of starting over, so a value turns up in different places: as
    // total, depth or time, early or late in a line.
    std::size_t next = 0;
    for (int pairs = 1; pairs <= 12; ++pairs) {
        for (int round = 0; round < 8; ++round) {
            BrkPointStorms s;
            // The negative year and the large day each take ten characters, more than the nine of
            // "%9d", to exercise the added space. Taking them at different steps of the round
            // gives wide and narrow neighbours in several combinations.
            s.year = round % 2 ? 2001 : -123456789;
            s.day = round % 3 ? 45 : 1234567890;
            s.midnightFlag = round % 2;
            s.totalDepth = values[next++ % values.size()];
            for (int k = 0; k < 2 * pairs; ++k)
                s.pairs.push_back(values[next++ % values.size()]);
            for (BrkLayout layout : layouts)
                EXPECT_EQ(FormatBrkStorm(layout, s), PrintfStorm(layout, s)) << static_cast<int>(layout);
        }
    }
}
