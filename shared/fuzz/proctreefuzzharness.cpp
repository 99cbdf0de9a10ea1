#include "shared/fuzz/proctreefuzzharness.h"

#include "shared/processtreewalk.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <vector>

namespace nivor::fuzz {
namespace {

// The number at `text` up to a blank or the end: all digits, within a pid.
long plainPid(const std::string& text)
{
    const std::size_t end = std::min(text.find(' '), text.size());
    if (end == 0 || text.find_first_not_of("0123456789") < end)
        return -1;
    long v = 0;
    const auto r = std::from_chars(text.data(), text.data() + end, v);
    return r.ec == std::errc() && v <= INT_MAX ? v : -1;
}

// The stat line's parent as a plain reading gives it; 0 when there is none.
long plainParent(const std::string& line)
{
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 3 >= line.size() || line[close + 1] != ' ' || line[close + 3] != ' ')
        return 0;
    const long v = plainPid(line.substr(close + 4));
    return v < 0 ? 0 : v;
}

} // namespace

std::string CheckProcessTreeReaders(const uint8_t* data, std::size_t size)
{
    // The walk reads at most 511 bytes of a stat file, and the file holds
    // no NUL; a name from /proc holds none either.
    std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 511));
    text = text.substr(0, text.find('\0'));
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    if (nivor_stat_parent(buf.data(), text.size()) != plainParent(text))
        return "the parent read from a stat line differs from the plain reading";
    const long pid = nivor_is_pid_name(text.c_str()) ? nivor_parse_pid(text.c_str()) : -1;
    const long plain = text.find(' ') == std::string::npos ? plainPid(text) : -1;
    if (pid != plain)
        return "a /proc entry's name is read as another pid than the plain reading";
    return "";
}

} // namespace nivor::fuzz
