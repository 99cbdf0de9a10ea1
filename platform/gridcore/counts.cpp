// How many rows and columns hold data.

#include "platform/gridcore/gridstorage.h"

#include <algorithm>
#include <string>

using namespace gridcore;

// Measures how far the data reaches: rows by walking back from the last stored one past empty
// ones, columns by the widest row, which is remembered in m_dataCols and counted afresh once that
// is negative.
int GridCore::dataRowCount() const
{
    int n = int(m_rows.size());
    std::string scratch;
    while (n > 0 && rowText(m_rows[size_t(n - 1)], n, scratch).empty())
        --n;
    return n;
}

int GridCore::dataColCount() const
{
    if (m_dataCols < 0) {
        int best = 0;
        std::string scratch;
        for (size_t i = 0; i < m_rows.size(); ++i)
            best = std::max(best, FieldCount(rowText(m_rows[i], int(i) + 1, scratch)));
        m_dataCols = best;
    }
    return std::min(m_dataCols, m_maxCols);
}
