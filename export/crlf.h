#ifndef EXPORT_CRLF_H
#define EXPORT_CRLF_H

// The export's texts are built with "\n" and written in Windows text mode.

#include <string>

namespace nivor {

inline std::string ToCrlf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace nivor

#endif
