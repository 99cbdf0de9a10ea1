#include "platform/fuzz/gridfuzzharness.h"

#include "platform/gridcore/gridcore.h"
#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/fuzz/fuzzinput.h"
#include "shared/strformat.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr int kShownCells = 40; // display texts asked per side

// A grid with a column of every cell type the pages use.
std::unique_ptr<GridCore> TypedGrid()
{
    auto g = std::make_unique<GridCore>(9, 60);
    g->setFormat({1, -1, 1, -1}, CellFormat::Text(5));
    g->setFormat({2, -1, 2, -1}, CellFormat::Integer(-10, 10));
    g->setFormat({3, -1, 3, -1}, CellFormat::Float(2, -1000, 1000));
    g->setFormat({4, -1, 4, -1}, CellFormat::Combo("a\tb\tc"));
    g->setFormat({5, -1, 5, -1}, CellFormat::Date("01011900", "12312200", DateForm::DayMonYear));
    g->setFormat({6, -1, 6, -1}, CellFormat::Date("", "", DateForm::MonthDayYear));
    g->setFormat({7, -1, 7, -1}, CellFormat::Check());
    g->setFormat({8, -1, 8, -1}, CellFormat::FloatNoLimits(3));
    g->setFormula(9, "B#*2+(C#-1)/3");
    return g;
}

std::string CheckDateValue(const std::string& text)
{
    for (DateForm form : {DateForm::DayMonYear, DateForm::DayMonthYear, DateForm::MonthDayYear}) {
        const std::string v = GridCore::DateValue(text, form);
        if (v.empty())
            continue;
        if (v.size() != 8 || !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return "a date read as \"" + v + "\"";
        if (GridCore::DateValue(v, DateForm::DayMonthYear) != v)
            return "the date value \"" + v + "\" does not read back";
        GridCore::DateDisplay(v, form);
    }
    return {};
}

void Look(const GridCore& g)
{
    const int cols = std::min(g.maxCols(), kShownCells), rows = std::min(g.maxRows(), kShownCells);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            g.displayText(c, r);
    g.copyText({1, 1, cols, rows});
}

// A value set from code in a cell of each type is kept as given when the
// type keeps it at all, and then shows without throwing.
std::string CheckKeptValue(const std::string& text)
{
    std::unique_ptr<GridCore> g = TypedGrid();
    for (int c = 1; c <= 8; ++c) {
        g->setValue(c, 1, text);
        const std::string kept = g->value(c, 1);
        const CellKind kind = g->format(c, 1).kind;
        const bool verbatim = kind == CellKind::Text || kind == CellKind::Integer || kind == CellKind::Float;
        if (verbatim && !kept.empty() && kept != text)
            return "a value set from code changed: \"" + text.substr(0, 40) + "\" became \"" + kept.substr(0, 40) + "\"";
        g->displayText(c, 1);
    }
    return {};
}

// A pasted line's cells, empty ones included.
std::vector<std::string> TabCells(const std::string& line)
{
    std::vector<std::string> cells;
    for (size_t pos = 0;;) {
        const size_t t = line.find('\t', pos);
        cells.push_back(line.substr(pos, t == std::string::npos ? std::string::npos : t - pos));
        if (t == std::string::npos)
            return cells;
        pos = t + 1;
    }
}

// The paste as the user's edits cell by cell, the way the grid pasted
// before it built each row at once: what pasteText stores and counts must
// not differ from it.
GridResult PasteCellByCell(GridCore& g, int col, int row, const std::string& text)
{
    GridResult res;
    const std::vector<std::string> lines = nivor::SplitLines(text);
    res.rows = int(lines.size());
    for (size_t i = 0; i < lines.size() && row + int(i) <= g.maxRows(); ++i) {
        const std::vector<std::string> cells = TabCells(lines[i]);
        res.cols = std::max(res.cols, int(cells.size()));
        // A refused cell is compared with what it showed before the row was
        // pasted: its formula, if any, is recalculated once the row is in.
        const int r = row + int(i);
        std::vector<std::string> shown;
        for (size_t j = 0; j < cells.size() && col + int(j) <= g.maxCols(); ++j)
            shown.push_back(g.displayText(col + int(j), r));
        for (size_t j = 0; j < shown.size(); ++j)
            if (!g.commitEdit(col + int(j), r, cells[j]) && nivor::Trim(cells[j]) != nivor::Trim(shown[j]))
                ++res.refused;
    }
    return res;
}

std::string CheckPasteAgainstCellByCell(const GridCore& grid, int col, int row, const std::string& text)
{
    GridCore fast, slow;
    const std::string file = grid.gridFileText(false);
    fast.loadGridFileText(file, "grid.ss2");
    slow.loadGridFileText(file, "grid.ss2");
    const GridResult a = fast.pasteText(col, row, text), b = PasteCellByCell(slow, col, row, text);
    if (a.rows != b.rows || a.cols != b.cols || a.refused != b.refused)
        return "a paste counted rows, columns or refused cells unlike the cell-by-cell paste";
    // A paste recalculates the formulas of every row it reaches, a refused
    // row's too; a typed cell only its own row's once stored. A formula may
    // read its own cell, so its results are compared only where no formula
    // column is involved: the stored cells of the other columns.
    bool formulas = false;
    for (int c = 1; c <= fast.maxCols(); ++c)
        formulas = formulas || !fast.formula(c).empty();
    if (!formulas) {
        if (fast.gridFileText(false) != slow.gridFileText(false))
            return "a paste stored other values than the cell-by-cell paste";
        if (fast.dataRowCount() != slow.dataRowCount() || fast.dataColCount() != slow.dataColCount())
            return "a paste left other data counts than the cell-by-cell paste";
        return {};
    }
    const int rows = std::max(fast.dataRowCount(), slow.dataRowCount());
    for (int c = 1; c <= fast.maxCols(); ++c)
        if (fast.formula(c).empty())
            for (int r = 1; r <= rows; ++r)
                if (fast.value(c, r) != slow.value(c, r))
                    return "a paste stored other values than the cell-by-cell paste";
    return {};
}

// Rows a grid views (made from their source when read) must read, change,
// count and save as the same rows set one by one: rows from the lines of
// `text`, then the same edits on both.
std::string CheckViewedAgainstFilled(const std::string& text, const std::string& paste)
{
    std::vector<std::vector<std::string>> lines;
    for (const std::string& line : nivor::SplitLines(text.substr(0, 4000)))
        lines.push_back(TabCells(line));
    const int n = int(lines.size());
    auto make = [&lines](int i, std::vector<std::string>& v) { v = lines[size_t(i)]; };
    std::unique_ptr<GridCore> filled = TypedGrid(), viewed = TypedGrid();
    for (GridCore* g : {filled.get(), viewed.get()})
        g->setFormula(9, "");
    for (int i = 0; i < n; ++i)
        filled->setRowValues(2 + i, lines[size_t(i)]);
    viewed->viewRows(2, n, make);
    auto differ = [&](const char* after) -> std::string {
        if (filled->gridFileText(false) != viewed->gridFileText(false))
            return std::string("viewed rows hold other values than rows set one by one after ") + after;
        if (filled->dataRowCount() != viewed->dataRowCount() || filled->dataColCount() != viewed->dataColCount())
            return std::string("viewed rows count otherwise than rows set one by one after ") + after;
        if (filled->copyText({1, 1, 9, kShownCells}) != viewed->copyText({1, 1, 9, kShownCells}))
            return std::string("viewed rows show otherwise than rows set one by one after ") + after;
        return {};
    };
    const struct {
        const char* what;
        void (*act)(GridCore&, const std::string&);
    } steps[] = {
        {"the fill", [](GridCore&, const std::string&) {}},
        {"a paste", [](GridCore& g, const std::string& t) { g.pasteText(3, 4, t); }},
        {"an edit", [](GridCore& g, const std::string& t) { g.commitEdit(2, 7, t.substr(0, 8)); }},
        {"rows inserted", [](GridCore& g, const std::string&) { g.insertRows(3, 2); }},
        {"rows deleted", [](GridCore& g, const std::string&) { g.deleteRows(6, 9); }},
        {"a sort", [](GridCore& g, const std::string&) { g.sort({1, 1, 9, kShownCells}, {3, false}, {5, true}); }},
        {"a format changed", [](GridCore& g, const std::string&) { g.setFormat({5, -1, 5, -1}, CellFormat::Text(0)); }},
        {"more columns", [](GridCore& g, const std::string&) { g.setMaxCols(12); }},
        {"fewer rows", [](GridCore& g, const std::string&) { g.setMaxRows(30); }},
    };
    for (const auto& step : steps) {
        step.act(*filled, paste);
        step.act(*viewed, paste);
        if (std::string problem = differ(step.what); !problem.empty())
            return problem;
    }
    return {};
}

} // namespace

std::string CheckGridInput(const uint8_t* data, std::size_t size)
{
    const std::vector<std::string> parts = nivor::fuzz::SplitInput(data, size, 2);
    std::unique_ptr<GridCore> grid = TypedGrid();
    const std::string before = grid->gridFileText(false);
    const GridResult read = grid->loadGridFileText(parts[0], "grid.ss2");
    if (!read.ok) {
        const std::string problem = nivor::fuzz::CheckFileLineMessage(read.error, "grid.ss2");
        if (!problem.empty())
            return problem;
        if (grid->gridFileText(false) != before)
            return "a refused grid file changed the grid";
    } else {
        const std::string saved = grid->gridFileText(false);
        GridCore again;
        const GridResult reread = again.loadGridFileText(saved, "saved.ss2");
        if (!reread.ok)
            return "a saved grid file is refused: " + reread.error;
        if (again.gridFileText(false) != saved)
            return "a saved grid file reads back different";
        // A file sets formats only for the columns it declares.
        if (parts[0].find("col\t") == std::string::npos && parts[0].find("formatrun") == std::string::npos &&
            parts[0].find("lockrun") == std::string::npos) {
            const std::unique_ptr<GridCore> typed = TypedGrid();
            for (int c = 1; c <= std::min(grid->maxCols(), typed->maxCols()) && grid->maxRows() > 0; ++c)
                if (!(grid->format(c, 1) == typed->format(c, 1)) || grid->isLocked(c, 1) != typed->isLocked(c, 1))
                    return "a grid file without column lines changed the grid's columns";
        }
        Look(*grid);
        grid->recalc();
    }

    for (const auto& [col, row] : {std::pair{1, 1}, std::pair{3, 2}}) {
        const std::string problem = CheckPasteAgainstCellByCell(*grid, col, row, parts[1]);
        if (!problem.empty())
            return problem;
        grid->pasteText(col, row, parts[1]);
    }
    // A pasted number keeps within its cell's limits (in a grid holding
    // nothing else, whose cells all came from the paste).
    std::unique_ptr<GridCore> typed = TypedGrid();
    typed->pasteText(1, 1, parts[1]);
    for (int r = 1; r <= std::min(typed->dataRowCount(), kShownCells); ++r)
        for (int c = 1; c <= 8; ++c) {
            const CellFormat& f = typed->format(c, r);
            const std::string v = typed->value(c, r);
            double d = 0;
            if ((f.kind == CellKind::Float || f.kind == CellKind::Integer) && ParseDouble(v, d) == NumberStatus::Ok &&
                ((f.hasMin && d < f.min) || (f.hasMax && d > f.max)))
                return "a pasted number \"" + v + "\" is beyond its cell's limits";
        }
    if (std::string problem = CheckViewedAgainstFilled(parts[0], parts[1]); !problem.empty())
        return problem;
    Look(*grid);
    grid->sort({1, 1, grid->maxCols(), std::min(grid->maxRows(), kShownCells)}, {std::min(grid->maxCols(), 5), true},
               {std::min(grid->maxCols(), 2), false});
    for (const std::string& line : {parts[1].substr(0, 64), parts[0].substr(0, 64)}) {
        std::string problem = CheckDateValue(line);
        if (problem.empty() && line.find('\t') == std::string::npos)
            problem = CheckKeptValue(line);
        if (!problem.empty())
            return problem;
    }
    return {};
}

} // namespace platform
