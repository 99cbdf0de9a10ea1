/*
 * Turns grid rows into the text of a new weather file. Rows come either straight from the grid's
 * cells or from a check that has already read them; both ways meet in one set of records, from
 * which the line builder makes the header and the data lines. The header is the editors' fixed
 * comment block with a few lines replaced, the user's note put in near the top and record 1 set at
 * its place. A row without a date stops the work before any output is made, and its number is
 * handed back.
 */
#include "weather/metcreate.h"

#include "shared/fileio.h"
#include "weather/metfile.h"
#include "weather/metgridrows.h"

namespace {

// The created file's block differs from the editors' fixed block in a few
// lines: a blank after "=" below the title (where the note goes), and for
// hourly files a plain "=" before the column titles and 79 "=" over record 1.
constexpr std::size_t kTitleGap = 4;
// These are positions in the fixed block as it comes, before the note and record 1 are put in; a
// change to that block's lines means changing them too.
constexpr std::size_t kBeforeTitles = 12;
constexpr std::size_t kOverRecord1 = 14;

} // namespace

std::vector<std::string> MetNoteLines(const std::string& note)
{
    // A pasted note may carry any of the three line ends.
    std::string text;
    // The CR of a CR LF pair is dropped and a lone CR becomes a line feed, so "a\r\nb\rc" turns
    // into the three lines a, b and c.
    for (std::size_t i = 0; i < note.size(); ++i) {
        if (note[i] == '\r' && i + 1 < note.size() && note[i + 1] == '\n')
            continue;
        text += note[i] == '\r' ? '\n' : note[i];
    }
    std::vector<std::string> lines = nivor::SplitLines(text);
    // Only blank lines at the end go; those inside the note stay as "= ". A note made of nothing
    // but line ends therefore counts as empty.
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
    MetGridRecords read;
    // Reading ends at the first undated row. Its half-read record stays in the list but is never
    // written, because undatedRow makes the line builder refuse the whole set.
    for (int row = 1; row <= rows && read.undatedRow == 0; ++row) {
        const MetRowCell cell = [&](int col) { return cells.Value(col, row); };
        const bool dated = kind == MetKind::Daily ? DailyRecordFromRow(cell, read.daily.emplace_back())
                                                  : HourlyRecordFromRow(cell, read.hourly.emplace_back());
        if (!dated)
            read.undatedRow = row;
    }
    // The results of these two parses can be ignored: if either row has no date, the loop above
    // has already recorded an undated row and nothing is built.
    if (rows > 0) {
        ParseMetDateCell(cells.Value(1, 1), read.first[0], read.first[1], read.first[2]);
        ParseMetDateCell(cells.Value(1, rows), read.last[0], read.last[1], read.last[2]);
    }
    return BuildCreatedMetText(kind, read, note, text, undatedRow);
}

bool BuildCreatedMetLines(MetKind kind, const MetGridRecords& rows, const std::string& note,
                          std::vector<std::string>& pieces, int& undatedRow)
{
    if (rows.undatedRow > 0) {
        undatedRow = rows.undatedRow;
        return false;
    }
    MetRecord1 r1;
    r1.flag = kind == MetKind::Daily ? 0 : 1;
    const std::size_t count = kind == MetKind::Daily ? rows.daily.size() : rows.hourly.size();
    if (count > 0) {
        r1.beginDay = rows.first[0], r1.beginMonth = rows.first[1], r1.beginYear = rows.first[2];
        r1.endDay = rows.last[0], r1.endMonth = rows.last[1], r1.endYear = rows.last[2];
    }
    pieces = kind == MetKind::Daily ? DailyMetLines(rows.daily) : HourlyMetLines(rows.hourly, 4);
    // The header goes in front of the data runs, so writing the pieces in list order gives the
    // file.
    pieces.insert(pieces.begin(), nivor::JoinLines(CreatedMetHeaderLines(kind, note, r1), nivor::LineEnd::CRLF));
    return true;
}

bool BuildCreatedMetText(MetKind kind, const MetGridRecords& rows, const std::string& note, std::string& text,
                         int& undatedRow)
{
    std::vector<std::string> pieces;
    if (!BuildCreatedMetLines(kind, rows, note, pieces, undatedRow))
        return false;
    text = nivor::JoinPieces(pieces);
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
    // The dot is looked for only after the folders are cut off, so "/met.old/Farm" gives "Farm"
    // and is not cut inside the folder name.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}
