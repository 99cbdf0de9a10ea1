#include "weather/fuzz/brkfuzzharness.h"

#include "shared/unreadrecords.h"
#include "weather/brkeditrows.h"
#include "weather/brkfile.h"
#include "weather/brknormalize.h"

namespace weatherfuzz {
namespace {

// The storms as the editor's grid rows give them back; false when a row
// cannot be saved (the editor says so and writes nothing).
bool ThroughRows(const std::vector<BrkPointStorms>& storms, std::vector<BrkPointStorms>& out)
{
    out.clear();
    int row = 0;
    for (const BrkPointStorms& s : storms) {
        const std::vector<std::string> texts = StormRowTexts(s);
        BrkPointStorms back;
        std::string message;
        const auto cell = [&](int col) {
            return col >= 1 && col <= static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(col - 1)]
                                                                     : std::string();
        };
        if (!StormFromRow(cell, ++row, back, message))
            return false;
        out.push_back(std::move(back));
    }
    return true;
}

} // namespace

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

    // Saved by the editor after opening, its storms through the grid's
    // rows and what the reader could not read kept at the end: the file
    // reads back to the same storms, stops where the input stopped, and a
    // second save writes the same bytes. Without an edit nothing is written.
    if (nivor::DecideSideFileSave(nivor::UnreadRecords{}, false) != nivor::SideFileSave::LeaveFile)
        return "a save without an edit writes the file";
    const std::string tail = r.ok ? std::string() : text.substr(r.unreadFrom);
    std::vector<BrkPointStorms> shown;
    if (ThroughRows(storms, shown)) {
        const std::string saved = BuildEditedBrkText(&text, shown, tail);
        std::vector<BrkPointStorms> back;
        const BrkReadResult b = ReadBrkText(saved, "fuzz.brk", back);
        if (b.ok != r.ok)
            return "a saved file reads otherwise than the file opened";
        // Only storms of a hundredth of an inch or less are left out.
        if (back.size() > shown.size())
            return "a saved file reads back with more storms";
        for (std::size_t i = 0, j = 0; i < back.size(); ++i, ++j) {
            while (j < shown.size() && (shown[j].year != back[i].year || shown[j].day != back[i].day ||
                                        shown[j].pairs.size() != back[i].pairs.size()))
                ++j;
            if (j == shown.size())
                return "a saved file reads back other storms";
        }
        if (!r.ok && saved.compare(b.unreadFrom, std::string::npos, tail) != 0)
            return "a saved file loses what its reader could not read";
        std::vector<BrkPointStorms> again;
        if (ThroughRows(back, again) &&
            BuildEditedBrkText(&saved, again, b.ok ? std::string() : saved.substr(b.unreadFrom)) != saved)
            return "a saved file changes when saved again";
    }

    BrkPointNormalize n;
    if (!n.NormalizeBrkFile("/nonexistent/fuzz_Norm.BRK", storms) && n.HasFailed() && n.GetMessage().rfind("Malformed Data", 0) != 0)
        return "a normaliser failure without its message";
    (void)n.NormalizedText();
    return {};
}

} // namespace weatherfuzz
