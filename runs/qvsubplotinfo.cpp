/*
 * Fills a fixed text field, zeroing it first so that the cut text ends in a NUL.
 */
#include "runs/qvsubplotinfo.h"

#include <algorithm>
#include <cstring>

void SetPlotText(char (&field)[kPlotTextSize], const std::string& text, int keep)
{
    // A keep of 150 is held to 99, a negative one to 0.
    const size_t n = std::min(text.size(), static_cast<size_t>(std::clamp(keep, 0, kPlotTextSize - 1)));
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), n);
}
