#include "input/shownfloats.h"

#include "platform/gridcore/gridcore.h"
#include "shared/convert.h"

void ShownFloats::Show(GridCore& grid, int col, int row, float value)
{
    grid.setValue(col, row, FloatToStr(value));
    m_shown[{col, row}] = grid.value(col, row);
}

void ShownFloats::Read(const GridCore& grid, int col, int row, float& value) const
{
    const std::string now = grid.value(col, row);
    const auto it = m_shown.find({col, row});
    if (it == m_shown.end() || it->second != now)
        value = StrToFloat(now);
}
