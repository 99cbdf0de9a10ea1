#include "fortranformat.h"

#include <charconv>
#include <cmath>

namespace poolinit {

namespace {

std::string Fit(std::string text, int w)
{
    if (static_cast<int>(text.size()) > w)
        return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

}  // namespace

std::string FormatFixed(double value, int w, int d)
{
    if (std::isnan(value))
        return Fit("NaN", w);
    if (std::isinf(value)) {
        const bool wide = (value < 0 ? w >= 9 : w >= 8);
        return Fit(std::string(value < 0 ? "-" : "") + (wide ? "Infinity" : "Inf"), w);
    }
    // to_chars: the decimal point is "." whatever the process's locale.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, d);
    std::string text(buf, res.ptr);
    if (static_cast<int>(text.size()) > w) {
        // The zero before the point is optional and is the first thing given up.
        if (text.rfind("0.", 0) == 0)
            text.erase(0, 1);
        else if (text.rfind("-0.", 0) == 0)
            text.erase(1, 1);
    }
    return Fit(text, w);
}

std::string FormatWhole(long long value, int w) { return Fit(std::to_string(value), w); }

}  // namespace poolinit
