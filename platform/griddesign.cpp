/*
 * Copies a design table onto a grid: column count and row maximum first, then the corner and row
 * header width, then the settings column by column, with one recalculation once the last formula
 * is in place.
 */
#include "platform/griddesign.h"

void ApplyGridDesign(GridCore& grid, const GridDesign& design)
{
    const int cols = int(design.columns.size());
    grid.setMaxCols(cols);
    grid.setMaxRows(design.maxRows);
    grid.setHeader(0, design.cornerHeader);
    grid.setColWidth(0, design.rowHeaderWidth);
    for (int c = 1; c <= cols; ++c) {
        const GridColumnDesign& d = design.columns[size_t(c - 1)];
        const GridBlock column{c, -1, c, -1};
        grid.setFormat(column, d.format);
        grid.setLock(column, d.locked);
        grid.setBackColor(column, d.color);
        grid.setHeader(c, d.header);
        grid.setColWidth(c, d.width);
        grid.setAlign(c, d.align);
        grid.setFormula(c, d.formula);
    }
    grid.recalc();
}
