// The clipboard's tab-separated text: copying a block and pasting into one.

#include "platform/gridcore/gridstorage.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

using namespace gridcore;

// Turns a block of cells into tab-separated lines and reads such lines back into the grid. Copying
// takes the displayed texts. Pasting checks the unlocked cells against their formats, builds the
// row's new text from accepted cells and old ones, and stores it in one go. Formulas follow row by
// row, since they read stored values; trimming and the change notice come last.
std::string GridCore::copyText(const GridBlock& b) const
{
    int c1, r1, c2, r2;
    if (!resolve(b, c1, r1, c2, r2))
        return {};
    // A whole row or column copies only as far as the data goes.
    if (b.row1 < 1 || b.row2 < 1)
        r2 = std::min(r2, dataRowCount());
    // The floor of c1 keeps one column even when the block starts to the right of the data. Rows
    // have no such floor, so whole columns of an empty grid copy as an empty text.
    if (b.col1 < 1 || b.col2 < 1)
        c2 = std::min(c2, std::max(c1, dataColCount()));
    std::string out;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            if (c > c1)
                out += '\t';
            std::string t = displayText(c, r);
            // A line break left inside a cell would start a new row when the text is pasted back.
            std::replace(t.begin(), t.end(), '\n', ' ');
            std::replace(t.begin(), t.end(), '\r', ' ');
            out += t;
        }
        out += "\r\n";
    }
    return out;
}

// A cell that is turned away keeps its old text and does not stop the paste. The result gives the
// lines read, the widest line pasted and the cells refused.
GridResult GridCore::pasteText(int col, int row, const std::string& text)
{
    GridResult res;
    col = std::max(col, 1);
    row = std::max(row, 1);
    // Lines as SplitLines gives them, cells as SplitTabs, each row's new text
    // built once and stored once: a paste of two million rows reads its text
    // in place instead of copying every line and cell.
    const std::string_view all(text);
    std::vector<std::string_view> cells, old;
    std::string rowText, v;
    int lastRow = row - 1;
    size_t start = 0;
    int i = 0;
    // A final line feed adds no row: "a\r\nb\r\n" gives two. An empty line in the middle does
    // count as one.
    while (start < all.size()) {
        const size_t nl = all.find('\n', start);
        const size_t end = nl == std::string_view::npos ? all.size() : nl;
        std::string_view line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        start = nl == std::string_view::npos ? all.size() : nl + 1;
        const int r = row + i++;
        ++res.rows;
        if (r > m_maxRows)
            continue; // counted, not pasted
        TabFields(line, cells);
        res.cols = std::max(res.cols, int(cells.size()));

        Row* stored = rowAt(r);
        // The views in old point into the row's stored text, so the new text is built apart and
        // assigned only after the last cell.
        const std::string_view before = stored ? stored->text.view() : std::string_view();
        old.clear();
        if (!before.empty())
            TabFields(before, old);
        // Two cells pasted at column 3 into a row of five fields give lastPasted 4 and fields 5;
        // columns 1, 2 and 5 keep their old texts.
        const int lastPasted = std::min(m_maxCols, col + int(cells.size()) - 1);
        const int fields = std::max(int(old.size()), lastPasted);
        rowText.clear();
        for (int c = 1; c <= fields; ++c) {
            if (c > 1)
                rowText += '\t';
            const std::string_view kept = c <= int(old.size()) ? old[size_t(c - 1)] : std::string_view();
            if (c < col || c > lastPasted) {
                rowText += kept;
                continue;
            }
            const std::string_view cell = cells[size_t(c - col)];
            if (!isLocked(c, r) && checkTyped(format(c, r), cell, v, nullptr)) {
                rowText += v;
                continue;
            }
            // The row is not stored yet, so displayText still shows the old content. Pasting a
            // locked cell's own text back is therefore not counted as refused.
            rowText += kept;
            if (TrimView(cell) != TrimView(displayText(c, r)))
                ++res.refused;
        }
        TrimTrailingTabs(rowText);
        if (stored || !rowText.empty()) {
            if (!stored)
                stored = &ensureRow(r);
            noteRowWidth(int(old.size()), FieldCount(rowText));
            stored->text.assign(rowText);
        }
        if (m_hasFormula)
            recalcRow(r);
        lastRow = r;
    }
    trimRows();
    // Formula cells outside the pasted columns may have changed as well, so with formulas the
    // notice reaches to the last column.
    if (lastRow >= row)
        changed(col, row, m_hasFormula ? m_maxCols : std::min(m_maxCols, col + res.cols - 1), lastRow);
    return res;
}
