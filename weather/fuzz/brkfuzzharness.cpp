#include "weather/fuzz/brkfuzzharness.h"

#include "weather/brkfile.h"
#include "weather/brknormalize.h"

namespace weatherfuzz {

std::string CheckBrkReader(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<BrkPointStorms> storms;
    const BrkReadResult r = ReadBrkText(text, "fuzz.brk", storms);
    if (!r.ok && r.where.rfind("fuzz.brk:", 0) != 0)
        return "a refusal without file and line: " + r.where;
    if (r.storms != static_cast<int>(storms.size()))
        return "the storm count differs from the storms kept";
    for (const BrkPointStorms& s : storms) {
        if (s.breakpointCount < 1 || s.pairs.size() != 2u * static_cast<std::size_t>(s.breakpointCount))
            return "a storm whose pairs do not match its count";
        if (s.year < 1 || s.year > 9999 || s.day < 1 || s.day > 366)
            return "a storm outside the calendar";
    }
    // Written once, the text reads back to itself.
    const std::string once = BuildBrkText(BrkHeaderLines(BrkLayout::Editor), BrkLayout::Editor, storms);
    std::vector<BrkPointStorms> again;
    if (!ReadBrkText(once, "fuzz.brk", again).ok)
        return "the written storms do not read back";
    if (BuildBrkText(BrkHeaderLines(BrkLayout::Editor), BrkLayout::Editor, again) != once)
        return "the written storms change when written again";

    BrkPointNormalize n;
    if (!n.NormalizeBrkFile("/nonexistent/fuzz_Norm.BRK", storms) && n.HasFailed() && n.GetMessage().rfind("Malformed Data", 0) != 0)
        return "a normaliser failure without its message";
    (void)n.NormalizedText();
    return {};
}

} // namespace weatherfuzz
