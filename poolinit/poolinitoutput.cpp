/*
 * Builds fixed-width text lines by appending one formatted field after another, so field order and
 * widths alone define the columns.
 */
#include "poolinitoutput.h"

#include "poolinit/fortranformat.h"

namespace poolinit {

std::string FormatNewIniLine(const LayerState& Y)
{
    std::string line;
    // 40 + 5 + 33 + 45 characters plus the line end.
    line.reserve(124);
    for (int k = 1; k <= 5; ++k)
        line += FormatFixed(Y[k], 8, 1);
    line += FormatFixed(0.0, 5, 1);  // the carbon dioxide term is never handed on
    for (int k = 7; k <= 9; ++k)
        line += FormatFixed(Y[k], 11, 1);
    for (int k = 10; k <= 14; ++k)
        line += FormatFixed(Y[k], 9, 3);
    line += '\n';
    return line;
}

std::string FormatOmniLine(long long day, const DayTotals& totals)
{
    std::string line = FormatWhole(day, 5);
    // 5 + 10 x 12 characters plus the line end.
    line.reserve(126);
    for (int k = 1; k <= 11; ++k) {
        if (k != 6)
            line += FormatFixed(totals[k], 12, 5);
    }
    line += '\n';
    return line;
}

}  // namespace poolinit
