/*
 * Describes each section row of the crop file once, as a list of fields, and drives both writing
 * and reading from that list. BuildRows fills the table, Row builds it on first use and hands out
 * one section, PrintSection formats a crop through FieldText, and ReadSection splits a line into
 * words and stores them in field order. Because both directions share the table, a change to a
 * field's order or kind changes the file format for both. Widths and precisions matter to writing
 * only.
 */
#include "crops/plgenrows.h"

#include "shared/checkednumbers.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <vector>

namespace {

enum class Kind { Real, NFixing, Vernalization, Nodule, UseGdd };

struct Field {
    Kind kind;
    int r; // real number, for Kind::Real
    int width;
    int precision;
};

constexpr int W = CPrintCustomCrops::kDefaultWidth;
constexpr int P = CPrintCustomCrops::kDefaultPrecision;

// Both ends are included: 6 to 9 adds four fields.
void AddReals(std::vector<Field>& row, int first, int last, int width = W, int precision = P)
{
    for (int r = first; r <= last; ++r)
        row.push_back({Kind::Real, r, width, precision});
}

std::vector<std::vector<Field>> BuildRows()
{
    // Index 0 stays an empty row so that sections are addressed by their own number.
    std::vector<std::vector<Field>> rows(kCropSections + 1);
    AddReals(rows[1], 1, 5, W, 2);
    AddReals(rows[2], 6, 9);
    AddReals(rows[2], 10, 10, 12);
    rows[2].push_back({Kind::NFixing, 0, 3, 0});
    rows[2].push_back({Kind::Vernalization, 0, 3, 0});
    rows[2].push_back({Kind::Nodule, 0, 3, 0});
    for (int r : {12, 11, 14, 13, 15, 16, 17}) // minimum before maximum
        AddReals(rows[3], r, r);
    AddReals(rows[4], 18, 20);
    AddReals(rows[5], 21, 22);
    AddReals(rows[6], 23, 24);
    AddReals(rows[7], 25, 28);
    AddReals(rows[8], 29, 32);
    AddReals(rows[9], 33, 33, W, 6);
    AddReals(rows[9], 34, 35);
    AddReals(rows[10], 36, 36, 8, 2);
    AddReals(rows[10], 37, 37, 12, 2);
    AddReals(rows[10], 38, 41, W, 2);
    AddReals(rows[11], 42, 44);
    AddReals(rows[12], 45, 53);
    AddReals(rows[13], 54, 54, W, 3);
    AddReals(rows[13], 55, 56, 14, 6);
    AddReals(rows[14], 57, 61, 12, 2);
    rows[15].push_back({Kind::UseGdd, 0, 4, 0});
    AddReals(rows[15], 62, 66);
    AddReals(rows[16], 67, 71);
    AddReals(rows[17], 72, 76);
    // The growth stage of maximum root depth is a fraction: written as a real.
    AddReals(rows[18], 77, 77, 4, 2);
    AddReals(rows[18], 78, 89, W, 2);
    return rows;
}

const std::vector<Field>& Row(int section)
{
    // Built once, at the first call; at() throws for a number outside 0 to 18, so callers check
    // the range first.
    static const std::vector<std::vector<Field>> rows = BuildRows();
    return rows.at(section);
}

std::string FieldText(const Field& f, const CCustomCrop& crop)
{
    switch (f.kind) {
    case Kind::Real: return nivor::StrFormat("%.*f", f.precision, double(crop.R(f.r)));
    // A clear N-fixing flag is written as 2, the other flags as 0.
    case Kind::NFixing: return crop.m_bNFixing ? "1" : "2";
    case Kind::Vernalization: return crop.m_bVernalization ? "1" : "0";
    case Kind::Nodule: return crop.m_bNoduleSim ? "1" : "0";
    case Kind::UseGdd: return crop.m_bUseGdd ? "1" : "0";
    }
    return {};
}

std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (true) {
        i = line.find_first_not_of(" \t\r\n", i);
        if (i == std::string::npos)
            return words;
        const std::size_t end = line.find_first_of(" \t\r\n", i);
        words.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
        // end may be npos; the next search then starts past the text and finds nothing, which ends
        // the loop.
        i = end;
    }
}

} // namespace

void CPrintCustomCrops::PrintSection(unsigned section, std::ostream& out, const CCustomCrop& crop) const
{
    if (section == 0) {
        out << nivor::ToUpperAscii(crop.m_idLine) << '\n';
        return;
    }
    if (section > unsigned(kCropSections))
        return;
    std::string row;
    for (const Field& f : Row(int(section))) {
        const std::string text = FieldText(f, crop);
        row += text;
        // 1.5 with 4 decimals gives "1.5000", 6 characters, and 4 blanks fill a width of 10. Text
        // of 10 characters or more still gets one blank, since Words needs it to tell the values
        // apart.
        row.append(text.size() < std::size_t(f.width) ? f.width - text.size() : 1, ' ');
    }
    out << row << '\n';
}

std::string CReadCustomCrops::ReadSection(int section, std::string line, CCustomCrop& crop) const
{
    if (section < 1 || section > kCropSections)
        return {};
    const std::vector<Field>& fields = Row(section);
    const std::vector<std::string> words = Words(line);
    if (words.size() != fields.size())
        return nivor::StrFormat("section %d holds %zu values, expected %zu", section, words.size(), fields.size());

    // Values go into a copy, so a bad word late in the row leaves the caller's crop untouched.
    CCustomCrop read = crop;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        NumberStatus status;
        if (f.kind == Kind::Real) {
            status = ParseFloat(words[i], read.R(f.r));
        } else {
            int flag = 0;
            status = ParseInt(words[i], flag);
            switch (f.kind) {
            // Only 1 sets N-fixing and nodule simulation, while any nonzero number sets the other
            // two: a 2 sets vernalization and comes back as 1 on the next write.
            case Kind::NFixing: read.m_bNFixing = flag == 1; break;
            case Kind::Vernalization: read.m_bVernalization = flag != 0; break;
            case Kind::Nodule: read.m_bNoduleSim = flag == 1; break;
            case Kind::UseGdd: read.m_bUseGdd = flag != 0; break;
            case Kind::Real: break;
            }
        }
        if (status != NumberStatus::Ok)
            return nivor::StrFormat("value %zu of section %d: %s", i + 1, section,
                                    DescribeNumberProblem(status, words[i]).c_str());
    }
    crop = read;
    return {};
}
