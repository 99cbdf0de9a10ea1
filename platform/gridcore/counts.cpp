// How many rows and columns hold data.

#include "platform/gridcore/gridstorage.h"

#include <algorithm>

using namespace gridcore;

int GridCore::dataRowCount() const
{
    int n = int(m_rows.size());
    while (n > 0 && m_rows[size_t(n - 1)].text.empty())
        --n;
    return n;
}

int GridCore::dataColCount() const
{
    if (m_dataCols < 0) {
        int best = 0;
        for (const Row& r : m_rows)
            best = std::max(best, FieldCount(r.text.view()));
        m_dataCols = best;
    }
    return std::min(m_dataCols, m_maxCols);
}
