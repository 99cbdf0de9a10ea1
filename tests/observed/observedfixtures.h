/*
 * Supplies the observed-data tests with input files and with the exact text they expect back.
 * Golden files are read as raw bytes, so their CR LF line ends survive the comparison. The line
 * lists are built from Rule and Framed at the fixed widths of the section headers and carry no
 * line ends; FakeSection adds CR LF to each line when it writes them. Its two counters are public
 * so that a test can check how often a writer asked for data and how often it wrote.
 */
#ifndef TESTS_OBSERVED_OBSERVEDFIXTURES_H
#define TESTS_OBSERVED_OBSERVEDFIXTURES_H

// Fixtures of the observed-data tests: the golden files under
// tests/data/observed/golden, their sections, and a section source holding
// fixed lines that counts how often it is asked.

#include "observed/expdatawriter.h"
#include "shared/fileio.h"

#include "tempdir.h"

#include <ostream>
#include <string>
#include <vector>

inline std::string Golden(const std::string& name)
{
    std::string bytes;
    nivor::ReadFileBytes(TestDataPath("observed/golden/" + name), bytes);
    return bytes;
}

class FakeSection : public observed::ExpDataSectionSource {
public:
    // The present flag is independent of the lines, so a test can have a source that holds text
    // but reports no data.
    explicit FakeSection(std::vector<std::string> lines, bool present = true)
        : m_lines(std::move(lines)), m_present(present)
    {
    }
    bool HasSectionData(int, int) override
    {
        ++asked;
        return m_present;
    }
    void WriteSectionText(std::ostream& out, int, int) override
    {
        ++written;
        for (const std::string& l : m_lines)
            out << l << "\r\n";
    }
    int asked = 0;
    int written = 0;

private:
    std::vector<std::string> m_lines;
    bool m_present;
};

inline std::string Rule(int n)
{
    return std::string(std::size_t(n), '=');
}
// Pads with blanks to n - 1 characters and closes with "=", so Framed("=", 87) is two equal signs
// with 85 blanks between them. Text longer than n - 1 is cut to fit, and n must be at least 1.
inline std::string Framed(std::string t, int n)
{
    t.resize(std::size_t(n - 1), ' ');
    return t + "=";
}

// The sections of the golden files (tests/data/observed/golden), as the
// pages write them.
inline std::vector<std::string> SwcLines()
{
    // The blanks inside and at the end of these lines are part of the file format and are compared
    // byte for byte, so an editor must not trim them.
    return {Rule(87),
            Framed("=   SOIL WATER", 87),
            Framed("=   line 1 no. of DATA POINTS (1 DATA POINT = 1 Date of Data),", 87),
            Framed("=   AND SWC input type (0=volumetric and 1= gravimetric) AND RESETWC (Yes=1/NO=0)", 87),
            Framed("=   line 2...n HORIZON LAYER DATA", 87),
            Framed("=", 87),
            Framed("= DD  MM   YYYY  DEPTH(cm)  SWC (cm/cm or g/g)  RESETSWC (0 or 1)", 87),
            Rule(87),
            "1     0     0",
            "  5   6   2001   10.0        0.30      0 "};
}
inline std::vector<std::string> SrpLines()
{
    return {Rule(86),
            Framed("= SLOW RESIDUE POOL SECTION", 86),
            Framed("= line 1 = number of dates of data", 86),
            Framed("= line 2...n = soil horizon data", 86),
            Framed("=", 86),
            Framed("= DD  MM  YYYY  DEPTH(cm)  Content (g-C/g)", 86),
            Rule(86),
            "1",
            "  5     6     2001     10.0     1200.5000"};
}
inline std::vector<std::string> YieldLines()
{
    return {Rule(86),
            Framed("=   CROP YIELD     (LIMIT 100 data points)", 86),
            Framed("=   number of data points", 86),
            Framed("=   HARVEST DATE (DD-MM-YYYY), YIELD, HARVEST EFFICIENCY, CROP#", 86),
            Rule(86),
            "1",
            " 20     9     2001       8500.00     0.50     1   "};
}

#endif
