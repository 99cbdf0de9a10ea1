#ifndef BENCH_PLAINNUMBERS_H
#define BENCH_PLAINNUMBERS_H

// How the benchmarks' plain reference programs write numbers: std::to_chars
// straight into the text, the weather files' reals in "%g"'s six digits.

#include <charconv>
#include <string>

namespace benchclock {

inline void PutInt(std::string& out, int v)
{
    char buf[16];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

inline void PutReal(std::string& out, float v)
{
    char buf[32];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6).ptr);
}

} // namespace benchclock

#endif
