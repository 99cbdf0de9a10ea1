/*
 * Turns combo cells into the records' codes: "2" gives 3.
 */
#include "management/gridrows.h"

#include "shared/convert.h"

int CodeOf(const GridRow& row, int col)
{
    return StrToInt(CellOf(row, col)) + 1;
}
