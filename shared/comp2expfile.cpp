#include "shared/comp2expfile.h"

#include "shared/paths.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

bool IsWordLetter(char c) { return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && c != 'e' && c != 'E'; }

bool HoldsWordLetter(std::string_view text)
{
    // Every line of the file is looked at: eight bytes at a time, only those
    // with a byte at or above '@' (letters among them) are looked at closely.
    // Digits, signs, points and blanks lie below it. What it buys: the
    // comparison graphs' reading (bench_runs ComparisonGraphs) takes 4.6 ms
    // of processor time with it and 7.2 ms with a byte-by-byte any_of on the
    // 2 MB file, 14.8 against 25 ms at four times its size.
    const char* p = text.data();
    const char* const end = p + text.size();
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if ((word & 0xC0C0C0C0C0C0C0C0ULL) != 0 && std::any_of(p, p + 8, IsWordLetter))
            return true;
    }
    return std::any_of(p, end, IsWordLetter);
}

} // namespace

ComparisonLines::ComparisonLines(nivor::TextLines lines) : m_lines(std::move(lines))
{
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (HoldsWordLetter(m_lines[i]))
            m_wordLines.push_back(i);
}

std::size_t ComparisonLines::Find(std::string_view text, std::size_t from, std::size_t to) const
{
    to = std::min(to, m_lines.size());
    if (!HoldsWordLetter(text)) {
        for (std::size_t i = from; i < to; ++i)
            if (m_lines[i].find(text) != std::string_view::npos)
                return i;
        return to;
    }
    for (auto it = std::lower_bound(m_wordLines.begin(), m_wordLines.end(), from);
         it != m_wordLines.end() && *it < to; ++it)
        if (m_lines[*it].find(text) != std::string_view::npos)
            return *it;
    return to;
}

bool ComparisonLines::BeginsAnyLine(std::string_view text) const
{
    return FindAtStart(text) < size();
}

std::size_t ComparisonLines::FindAtStart(std::string_view text, std::size_t from) const
{
    auto begins = [&](std::size_t i) { return m_lines[i].substr(0, text.size()) == text; };
    if (!HoldsWordLetter(text)) {
        for (std::size_t i = from; i < size(); ++i)
            if (begins(i))
                return i;
        return size();
    }
    const auto it = std::find_if(std::lower_bound(m_wordLines.begin(), m_wordLines.end(), from), m_wordLines.end(), begins);
    return it == m_wordLines.end() ? size() : *it;
}

std::optional<ComparisonLines> ReadComparisonLines(const std::string& folder)
{
    const std::string path = nivor::FindPathNoCase(nivor::JoinPath(folder.empty() ? "." : folder, kComp2ExpFile));
    nivor::TextLines lines;
    if (path.empty() || !nivor::ReadTextLines(path, lines).ok)
        return std::nullopt;
    return ComparisonLines(std::move(lines));
}

std::vector<std::string_view> ComparisonFields(std::string_view line) { return nivor::FieldViews(line); }
