#ifndef SHARED_STRFORMAT_H
#define SHARED_STRFORMAT_H

// printf into a std::string. The process keeps LC_NUMERIC at "C", so the
// decimal point is always "." whatever the user's locale.

#include <string>
#include <string_view>
#include <vector>

namespace nivor {

std::string StrFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// A double as a stream writes it by default: six significant digits, the
// exponent form for very large or small values.
std::string StreamNumber(double value);

// "a, b and c"; past a dozen names "a, b, ... l and 37 more": a folder from
// elsewhere may hold thousands, and a message is read, not searched.
std::string NamesListed(const std::vector<std::string>& names);

// Blanks (space, tab, CR, LF) removed from both ends.
std::string Trim(const std::string& s);
// Trim without the copy: the part of s between its blanks.
std::string_view TrimView(std::string_view s);
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);

// Every byte of `text` that `kept` does not keep as "%XX" (upper-case hex).
std::string PercentEscaped(std::string_view text, bool (*kept)(unsigned char));

// Whether a reader's refusal names the file and line as readers must:
// "<file>:<line>: <what>" with a line number and some text after it.
bool IsFileLineMessage(const std::string& message, const std::string& file);

} // namespace nivor

#endif
