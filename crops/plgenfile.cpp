/*
 * Turns the text of a crop file into a CropFile record and back. LineReader hands out the lines in
 * order, and ParseCropFile walks them as header, count, separator, id lines and then the section
 * rows, which CReadCustomCrops reads into the crop at the same position. ReadCropFile puts the
 * file lookup in front of that, and FormatCropFile writes the same order with CPrintCustomCrops.
 * Parsing fills a local record, so text that fails to parse leaves the caller's record as it was.
 */
#include "crops/plgenfile.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <sstream>

namespace {

// The sign counts wherever it stands, so a crop name containing "=" is taken for a comment and
// ParseCropFile refuses the file at that line.
bool IsComment(const std::string& line)
{
    return line.find('=') != std::string::npos;
}

bool IsBlank(const std::string& line)
{
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

class LineReader {
public:
    LineReader(const std::string& text, const std::string& name) : m_lines(nivor::SplitLines(text)), m_name(name)
    {
        // Text written twice through a line-end conversion ends lines in "\r\r\n".
        for (std::string& line : m_lines)
            while (!line.empty() && line.back() == '\r')
                line.pop_back();
    }

    // Moves past blank lines; false at the end.
    bool SkipBlank()
    {
        while (m_pos < m_lines.size() && IsBlank(m_lines[m_pos]))
            ++m_pos;
        return m_pos < m_lines.size();
    }
    // Needs a line at m_pos: callers go through SkipBlank and see it return true first.
    const std::string& Line() const { return m_lines[m_pos]; }
    void Next() { ++m_pos; }
    // Comment lines (blank lines between them skipped) into `out`.
    void TakeComments(std::vector<std::string>* out)
    {
        while (SkipBlank() && IsComment(Line())) {
            if (out)
                out->push_back(Line());
            Next();
        }
    }
    CropFileRead Fail(const std::string& what) const
    {
        const std::size_t line = m_pos < m_lines.size() ? m_pos + 1 : std::max<std::size_t>(m_lines.size(), 1);
        return {false, false, nivor::StrFormat("%s:%zu: %s", m_name.c_str(), line, what.c_str())};
    }

private:
    std::vector<std::string> m_lines;
    std::string m_name;
    std::size_t m_pos = 0;
};

} // namespace

CropFileRead ParseCropFile(const std::string& text, const std::string& fileName, CropFile& file)
{
    CropFile read;
    read.header.clear();
    LineReader in(text, fileName);

    in.TakeComments(&read.header);
    if (!in.SkipBlank())
        return in.Fail("the number of crops is missing");
    int count = 0;
    const NumberStatus status = ParseLeadingInt(in.Line(), count);
    if (status != NumberStatus::Ok)
        return in.Fail("expected the number of crops: " + DescribeNumberProblem(status, in.Line()));
    if (count < 0)
        return in.Fail("the number of crops is negative");
    in.Next();

    if (!in.SkipBlank() || !IsComment(in.Line()))
        return in.Fail("expected the separator line after the number of crops");
    read.separator = in.Line();
    in.Next();

    for (int i = 1; i <= count; ++i) {
        if (!in.SkipBlank())
            return in.Fail(nivor::StrFormat("the file ends before the line of crop %d of %d", i, count));
        if (IsComment(in.Line()))
            return in.Fail(nivor::StrFormat("expected the line of crop %d of %d, found a comment", i, count));
        read.crops.emplace_back(nivor::Trim(in.Line()));
        in.Next();
    }

    const CReadCustomCrops rows;
    // With a count of 0 no rows separate the sections, so section 1 takes the whole run of
    // comments that follows and the others stay empty.
    for (int s = 1; s <= kCropSections; ++s) {
        in.TakeComments(&read.comments[s]);
        for (int i = 0; i < count; ++i) {
            if (!in.SkipBlank())
                return in.Fail(nivor::StrFormat("the file ends in section %d, which has %d of %d rows", s, i, count));
            if (IsComment(in.Line()))
                return in.Fail(nivor::StrFormat("section %d has %d rows, expected %d", s, i, count));
            // Called before Next, so that Fail puts the number of this very row in front of the
            // problem.
            const std::string problem = rows.ReadSection(s, in.Line(), read.crops[std::size_t(i)]);
            if (!problem.empty())
                return in.Fail(problem);
            in.Next();
        }
    }
    file = std::move(read);
    return {};
}

CropFileRead ReadCropFile(const std::string& path, CropFile& file)
{
    const std::string found = nivor::FindPathNoCase(path);
    // ok and missing are both set here, and the caller's record becomes an empty one with the
    // default separator.
    if (found.empty()) {
        file = CropFile{};
        return {true, true, {}};
    }
    std::string bytes;
    const nivor::FileResult r = nivor::ReadFileBytes(found, bytes);
    if (!r.ok)
        return {false, false, r.error};
    return ParseCropFile(bytes, found, file);
}

std::string FormatCropFile(const CropFile& file)
{
    std::ostringstream out;
    for (const std::string& line : file.header)
        out << line << '\n';
    // The count comes from the list itself, so it matches the id lines and the rows written for
    // each section.
    out << file.crops.size() << '\n';
    out << file.separator << '\n';
    const CPrintCustomCrops rows;
    for (const CCustomCrop& crop : file.crops)
        rows.PrintSection(0, out, crop);
    for (int s = 1; s <= kCropSections; ++s) {
        for (const std::string& line : file.comments[std::size_t(s)])
            out << line << '\n';
        for (const CCustomCrop& crop : file.crops)
            rows.PrintSection(unsigned(s), out, crop);
    }
    out << '\n';
    return out.str();
}
