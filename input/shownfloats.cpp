/*
 * Keeps, for each cell, the float and the text the grid held after it was set. Reading compares
 * the texts first, so an untouched cell gives its float back without a parse.
 */
#include "input/shownfloats.h"

#include "platform/gridcore/gridcore.h"
#include "shared/convert.h"

void ShownFloats::Show(GridCore& grid, int col, int row, float value)
{
    Show(grid, col, row, value, FloatToStr(value));
}

void ShownFloats::Show(GridCore& grid, int col, int row, float value, const std::string& text)
{
    grid.setValue(col, row, text);
    // Asks the grid for the text again: if it stored another spelling than `text`, that alone must
    // not count as an edit.
    m_shown[{col, row}] = Shown{grid.value(col, row), value};
}

void ShownFloats::Read(const GridCore& grid, int col, int row, float& value) const
{
    const std::string now = grid.value(col, row);
    const auto it = m_shown.find({col, row});
    if (it == m_shown.end() || it->second.text != now)
        value = StrToFloat(now);
}

float ShownFloats::Value(const GridCore& grid, int col, int row) const
{
    const std::string now = grid.value(col, row);
    const auto it = m_shown.find({col, row});
    return it != m_shown.end() && it->second.text == now ? it->second.value : StrToFloat(now);
}
