#ifndef MANAGEMENT_GRIDROWS_H
#define MANAGEMENT_GRIDROWS_H

// One row of a management grid as the pages hand it to the record code:
// the cells' values, column 1 first, in the grid's value form (combo cells
// the 0-based index of their entry, date cells "MMDDYYYY", numbers as
// shown). Rows may be shorter than the grid: missing cells read as "".

#include <string>
#include <vector>

using GridRow = std::vector<std::string>;

// The value of a 1-based column; "" beyond the row.
inline const std::string& CellOf(const GridRow& row, int col)
{
    static const std::string empty;
    return col >= 1 && col <= int(row.size()) ? row[std::size_t(col - 1)] : empty;
}

// A 1-based combo value stored as its entry index + 1, as the records
// keep codes and crop positions (an empty cell gives 1).
int CodeOf(const GridRow& row, int col);

#endif
