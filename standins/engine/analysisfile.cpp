#include "standins/engine/analysisfile.h"

#include "shared/anacolumns.h"
#include "shared/strformat.h"

namespace nivor::standin {

void AnalysisFile::AddDay(int year, int dayOfYear, const Row& values)
{
    std::string line = StrFormat("%d.%03d", year, dayOfYear);
    for (std::size_t c = 1; c < values.size(); ++c)
        line += StrFormat(" %.4f", values[c]);
    m_rows += line + "\r\n";
}

std::string AnalysisFile::Text(const std::string& runName) const
{
    std::string text;
    text += "NIVOR2 stand-in engine: daily analysis outputs\r\n";
    text += "Run: " + runName + "\r\n";
    text += "One line per simulated day: the time as year.ddd, then the 138 outputs titled below.\r\n";
    text += "Outputs the stand-in does not model are written as 0.\r\n";
    // Lines 5-20 free text, line 21 empty, line 22 the column numbers: the
    // layout the case statistics of parameter-set runs copy.
    for (int i = 5; i <= 20; ++i)
        text += "-\r\n";
    text += "\r\n    (  1)  ";
    for (int c = 2; c <= kAnaColumnCount; ++c)
        text += StrFormat(" (%3d)", c);
    text += "\r\n";
    text += "==================================================================\r\n";
    const auto& titles = AnaColumnTitles();
    for (int c = 0; c < kAnaColumnCount; ++c)
        text += std::string(c ? "\t" : "") + titles[static_cast<std::size_t>(c)];
    text += "\r\n";
    return text + m_rows;
}

} // namespace nivor::standin
