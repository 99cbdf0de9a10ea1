/*
 * Turns one input into a crop type, a crop line and cultivar file lines, runs the reader once and
 * tests its result against itself and the lines given. The status decides which tests apply: line
 * numbers count only when the reader names a line, and values may be marked as read only when it
 * is Ok.
 */
#include "estimation/fuzz/cultivarfuzzharness.h"

#include "estimation/cultivarfile.h"

#include <cmath>
#include <vector>

namespace estimation {

std::string CheckCultivarReader(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return {};
    // Gives 0 to 7: types 1 to 6 are the known ones below, and 0 and 7 exercise the unknown case.
    const int type = data[0] % 8;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    const std::string cropLine = lines.empty() ? std::string() : lines.front();
    if (!lines.empty())
        lines.erase(lines.begin());
    const std::string key = CultivarKey(cropLine);
    if (CropTabLabel(cropLine).find(' ') == std::string::npos)
        return "the tab label lacks its blank";
    const CultivarReadResult r = ReadCultivarCoefficients(lines, key, type);
    if ((r.status == CultivarReadStatus::NoKey) != key.empty())
        return "an empty key not refused, or a key refused";
    const bool lineNamed = r.status != CultivarReadStatus::NoKey && r.status != CultivarReadStatus::NoLine;
    // One past the end is allowed: for three lines, 4 passes and 5 does not.
    if (lineNamed && (r.line < 1 || r.line > int(lines.size()) + 1))
        return "problem line outside the file";
    // The cultivar's line, or each of two, begins with the key.
    const auto begins = [&](int n) {
        // Lines count from 1, so the range is tested before n - 1 is used as an index.
        return n >= 1 && n <= int(lines.size()) && lines[n - 1].find(key) == lines[n - 1].find_first_not_of(" \t");
    };
    if ((r.status == CultivarReadStatus::Ok || r.status == CultivarReadStatus::BadType) && !begins(r.line))
        return "values taken from a line that does not begin with the key";
    if (r.status == CultivarReadStatus::SeveralLines && (!begins(r.line) || !begins(r.otherLine) || r.otherLine <= r.line))
        return "several lines named that are not two of the key";
    if (r.status != CultivarReadStatus::Ok)
        for (bool read : r.read)
            if (read)
                return "a value read although the cultivar's line was not found";
    if (r.status == CultivarReadStatus::BadType && type >= 1 && type <= 6)
        return "bad type reported for a known type";
    for (int c = 0; c < kCultivarCoefficients; ++c) {
        if (r.read[c] && !std::isfinite(r.values[c]))
            return "a value that is not finite";
        // Type 6 may have kG4 read whether or not it is editable for that type.
        if (r.read[c] && !IsEditableForType(type, c) && !(type == 6 && c == kG4))
            return "a coefficient the type does not have";
    }
    return {};
}

} // namespace estimation
