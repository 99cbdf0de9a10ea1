#include "weather/metcreate.h"

#include "shared/fileio.h"
#include "weather/metfile.h"
#include "weather/metgridrows.h"

namespace {

// The created file's block differs from the editors' fixed block in a few
// lines: a blank after "=" below the title (where the note goes), and for
// hourly files a plain "=" before the column titles and 79 "=" over record 1.
constexpr std::size_t kTitleGap = 4;
constexpr std::size_t kBeforeTitles = 12;
constexpr std::size_t kOverRecord1 = 14;

} // namespace

std::vector<std::string> MetNoteLines(const std::string& note)
{
    // A pasted note may carry any of the three line ends.
    std::string text;
    for (std::size_t i = 0; i < note.size(); ++i) {
        if (note[i] == '\r' && i + 1 < note.size() && note[i + 1] == '\n')
            continue;
        text += note[i] == '\r' ? '\n' : note[i];
    }
    std::vector<std::string> lines = nivor::SplitLines(text);
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    if (lines.empty())
        return {};
    std::vector<std::string> out{"= USER DEFINED NOTE:"};
    for (const std::string& line : lines)
        out.push_back("= " + line);
    out.push_back("= ");
    return out;
}

std::vector<std::string> CreatedMetHeaderLines(MetKind kind, const std::string& note, const MetRecord1& r1)
{
    std::vector<std::string> block = MetFixedCommentBlock(kind);
    block[kTitleGap] = "= ";
    block[kBeforeTitles] = "=";
    block[kOverRecord1] = std::string(79, '=') + "+";
    std::vector<std::string> out(block.begin(), block.begin() + kTitleGap + 1);
    const std::vector<std::string> noteLines = MetNoteLines(note);
    out.insert(out.end(), noteLines.begin(), noteLines.end());
    out.insert(out.end(), block.begin() + kTitleGap + 1, block.begin() + kFixedBlockRecord1After);
    out.push_back(FormatRecord1(r1));
    out.insert(out.end(), block.begin() + kFixedBlockRecord1After, block.end());
    return out;
}

bool BuildCreatedMetText(MetKind kind, const MetGridCells& cells, int rows, const std::string& note,
                         std::string& text, int& undatedRow)
{
    MetRecord1 r1;
    r1.flag = kind == MetKind::Daily ? 0 : 1;
    if (rows > 0) {
        ParseMetDateCell(cells.Value(1, 1), r1.beginDay, r1.beginMonth, r1.beginYear);
        ParseMetDateCell(cells.Value(1, rows), r1.endDay, r1.endMonth, r1.endYear);
    }
    std::string out = nivor::JoinLines(CreatedMetHeaderLines(kind, note, r1), nivor::LineEnd::CRLF);
    // Two million rows: one text grown in place, no list of lines.
    out.reserve(out.size() + static_cast<std::size_t>(rows > 0 ? rows : 0) * 72);
    for (int row = 1; row <= rows; ++row) {
        const MetRowCell cell = [&](int col) { return cells.Value(col, row); };
        bool dated;
        if (kind == MetKind::Daily) {
            DailyMetRecord r;
            dated = DailyRecordFromRow(cell, r);
            AppendDailyLine(out, r);
        } else {
            HourlyMetRecord r;
            dated = HourlyRecordFromRow(cell, r);
            AppendHourlyLine(out, r, 4);
        }
        if (!dated) {
            undatedRow = row;
            return false;
        }
        out += "\r\n";
    }
    text = std::move(out);
    return true;
}

MetGridCheckOptions CreatedMetCheckOptions()
{
    MetGridCheckOptions o;
    o.checkRain = true;
    o.firstHourMarkColumn = 1;
    o.scrollToEveryDateBreak = false;
    return o;
}

std::string MetBaseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}
