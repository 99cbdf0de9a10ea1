/*
 * Small text helpers for messages and number output, each building its result from its arguments
 * alone. The trimming functions share one test for blanks, and Trim is TrimView plus a copy.
 */
#include "shared/strformat.h"

#include <cstdarg>
#include <cstdio>
#include <locale>
#include <sstream>
#include <vector>

namespace nivor {

std::string StrFormat(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    // The measuring pass uses up ap, so the writing pass needs a copy taken before it.
    va_list ap2;
    va_copy(ap2, ap);
    const int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    std::string out;
    if (n > 0) {
        // One byte more for the NUL vsnprintf writes, which the result leaves out. An encoding
        // error gives a negative n and so an empty string.
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, ap2);
        out.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(ap2);
    return out;
}

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
} // namespace

std::string TrimLeft(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    return s.substr(i);
}

std::string TrimRight(const std::string& s)
{
    size_t n = s.size();
    while (n > 0 && isBlank(s[n - 1]))
        --n;
    return s.substr(0, n);
}

std::string_view TrimView(std::string_view s)
{
    size_t i = 0, n = s.size();
    // On an all-blank view this brings n to 0, so the next loop stops at once and the result is
    // empty.
    while (n > 0 && isBlank(s[n - 1]))
        --n;
    while (i < n && isBlank(s[i]))
        ++i;
    return s.substr(i, n - i);
}

std::string Trim(const std::string& s) { return std::string(TrimView(s)); }

bool IsFileLineMessage(const std::string& message, const std::string& file)
{
    if (message.compare(0, file.size() + 1, file + ":") != 0)
        return false;
    std::size_t i = file.size() + 1;
    const std::size_t digits = i;
    while (i < message.size() && message[i] >= '0' && message[i] <= '9')
        ++i;
    // For "a.txt:12: bad" and "a.txt", digits is 6 and i stops at 8; ": " follows, and the size 13
    // exceeds 10.
    return i > digits && message.compare(i, 2, ": ") == 0 && message.size() > i + 2;
}

std::string StreamNumber(double value)
{
    std::ostringstream s;
    // The global locale could otherwise bring a decimal comma or digit grouping.
    s.imbue(std::locale::classic());
    s << value;
    return s.str();
}

std::string PercentEscaped(std::string_view text, bool (*kept)(unsigned char))
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (kept(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // c is unsigned, so both indexes stay within 0..15: byte 0xE9 gives "%E9".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string NamesListed(const std::vector<std::string>& names)
{
    constexpr std::size_t kNamesListed = 12;
    std::string out;
    const std::size_t shown = names.size() > kNamesListed ? kNamesListed : names.size();
    // In a cut list k + 1 never reaches names.size(), so " and " comes just before the count: 13
    // names end in " and 1 more".
    for (std::size_t k = 0; k < shown; ++k)
        out += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + names[k];
    if (shown < names.size())
        out += " and " + std::to_string(names.size() - shown) + " more";
    return out;
}

} // namespace nivor
