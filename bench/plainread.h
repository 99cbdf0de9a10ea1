#ifndef BENCH_PLAINREAD_H
#define BENCH_PLAINREAD_H

// The plain program the readers of text tables are measured against: the
// bytes walked once, line by line and field by field, every number read with
// std::from_chars, nothing kept but their sum.

#include <charconv>
#include <cstring>
#include <string_view>

namespace benchclock {

inline double PlainSumNumbers(std::string_view text)
{
    double sum = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        const char* const lineEnd = nl ? nl : end;
        while (p < lineEnd) {
            while (p < lineEnd && (*p == ' ' || *p == '\t' || *p == '\r'))
                ++p;
            const char* const start = p;
            while (p < lineEnd && *p != ' ' && *p != '\t' && *p != '\r')
                ++p;
            double v = 0;
            if (start < p && std::from_chars(start, p, v).ec == std::errc())
                sum += v;
        }
        p = lineEnd + 1;
    }
    return sum;
}

} // namespace benchclock

#endif
