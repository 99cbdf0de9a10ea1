// Rows kept as one text with the cells separated by tabs: finding, counting,
// splitting and joining fields without a copy of the row where it can.

#include "platform/gridcore/gridhelpers.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace gridcore {

bool FindField(std::string_view s, int col, size_t& b, size_t& e)
{
    if (s.empty() || col < 1)
        return false;
    size_t pos = 0;
    for (int c = 1; c < col; ++c) {
        size_t t = s.find('\t', pos);
        if (t == std::string::npos)
            return false;
        pos = t + 1;
    }
    size_t t = s.find('\t', pos);
    b = pos;
    e = t == std::string::npos ? s.size() : t;
    return true;
}

namespace {

// Tabs in s, eight bytes at a time: a row is read whenever one of its cells
// is set, so this is on the path of every cell of a long fill.
int CountTabs(std::string_view s)
{
    constexpr uint64_t kTabs = 0x0909090909090909ull, kLow7 = 0x7F7F7F7F7F7F7F7Full;
    const char* p = s.data();
    size_t n = s.size();
    int count = 0;
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        w ^= kTabs; // a tab byte becomes zero
        // The high bit of each zero byte, exactly (no borrow between bytes).
        const uint64_t zero = ~(((w & kLow7) + kLow7) | w | kLow7);
        count += int(((zero >> 7) * 0x0101010101010101ull) >> 56);
    }
    for (; n > 0; ++p, --n)
        count += *p == '\t';
    return count;
}

} // namespace

int FieldCount(std::string_view s)
{
    return s.empty() ? 0 : CountTabs(s) + 1;
}

void TrimTrailingTabs(std::string& s)
{
    size_t n = s.size();
    while (n > 0 && s[n - 1] == '\t')
        --n;
    s.resize(n);
}

// The tab-separated fields of s as views into it (one empty field for an
// empty s), reusing `out`.
void TabFields(std::string_view s, std::vector<std::string_view>& out)
{
    out.clear();
    for (size_t pos = 0;;) {
        const size_t t = s.find('\t', pos);
        out.push_back(s.substr(pos, t == std::string_view::npos ? std::string_view::npos : t - pos));
        if (t == std::string_view::npos)
            break;
        pos = t + 1;
    }
}

std::vector<std::string> SplitTabs(std::string_view s)
{
    if (s.empty())
        return {};
    std::vector<std::string_view> fields;
    TabFields(s, fields);
    return std::vector<std::string>(fields.begin(), fields.end());
}

std::string JoinTabs(const std::vector<std::string>& v)
{
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i)
            s += '\t';
        s += v[i];
    }
    TrimTrailingTabs(s);
    return s;
}

std::string Sanitise(const std::string& s)
{
    std::string t = s;
    std::replace(t.begin(), t.end(), '\t', ' ');
    return t;
}

} // namespace gridcore
