// Sorting a block of rows by one or two keys.

#include "platform/gridcore/gridstorage.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace gridcore;

// Reads all keys first, sorts a list of row offsets by them, and only then moves data, so no
// comparison touches a stored row. A key2 without a column (below 1) leaves one key.
void GridCore::sort(const GridBlock& b, SortKey key1, SortKey key2)
{
    m_dataCols = -1;
    int c1, r1, c2, r2;
    if (!resolve(b, c1, r1, c2, r2) || key1.col < 1)
        return;
    r2 = std::min(r2, dataRowCount()); // rows past the data are empty and stay last
    if (r2 - r1 < 1)
        return;
    const int n = r2 - r1 + 1;
    // A field a kind does not use keeps its default, so it ties and the other field decides.
    struct Key {
        bool empty = true;
        double num = 0;
        std::string text;
    };
    SortKey keys[2] = {key1, key2};
    int nkeys = key2.col >= 1 ? 2 : 1;
    // Key j of row offset i lies at i * nkeys + j.
    std::vector<Key> k(static_cast<size_t>(n) * static_cast<size_t>(nkeys));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < nkeys; ++j) {
            Key& key = k[size_t(i) * size_t(nkeys) + size_t(j)];
            int col = keys[j].col;
            std::string v = value(col, r1 + i);
            if (v.empty())
                continue;
            const CellFormat& f = format(col, r1 + i);
            switch (f.kind) {
            case CellKind::Integer:
            case CellKind::Float:
            case CellKind::Combo:
            case CellKind::Check:
                // Text that is no number counts as empty here and goes last.
                key.empty = !ParseNumber(v, key.num);
                break;
            case CellKind::Date:
                key.num = double(DateKey(v));
                key.empty = key.num < 0;
                break;
            default:
                key.empty = false;
                if (m_sortTextsAsNumbers) {
                    if (ParseNumber(v, key.num))
                        break;
                    // Needed even after a failed parse, which may have left a number behind:
                    // "12abc" reads 12 before it fails. In a descending sort these texts come
                    // before the numbers.
                    key.num = std::numeric_limits<double>::infinity(); // after every number
                }
                key.text = Lower(v);
            }
        }
    }
    std::vector<int> idx(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        idx[size_t(i)] = i;
    // Rows with equal keys keep their order in both directions, because descending turns the
    // comparison round, not the finished list.
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int bb) {
        for (int j = 0; j < nkeys; ++j) {
            const Key& x = k[size_t(a) * size_t(nkeys) + size_t(j)];
            const Key& y = k[size_t(bb) * size_t(nkeys) + size_t(j)];
            if (x.empty != y.empty)
                return y.empty; // empty cells last, whatever the direction
            // Both cells are empty, so the next key decides.
            if (x.empty)
                continue;
            int cmp = x.num < y.num ? -1 : x.num > y.num ? 1 : x.text.compare(y.text);
            if (cmp != 0)
                return keys[j].ascending ? cmp < 0 : cmp > 0;
        }
        return false;
    });
    // Whole rows move as records and take their per-cell settings along; a narrower block moves
    // only values, and the settings stay where they were.
    if (c1 == 1 && c2 == m_maxCols) {
        // The moves below index m_rows directly, so a record must exist for each row up to r2.
        ensureRow(r2);
        std::vector<Row> moved(static_cast<size_t>(n));
        // idx[i] is the old offset of the row that ends up at offset i: with r1 = 5 and idx[0] =
        // 2, row 7 goes to row 5. The second vector keeps a row from being overwritten before it
        // has moved.
        for (int i = 0; i < n; ++i)
            moved[size_t(i)] = std::move(m_rows[size_t(r1 - 1 + idx[size_t(i)])]);
        for (int i = 0; i < n; ++i)
            m_rows[size_t(r1 - 1 + i)] = std::move(moved[size_t(i)]);
        auto permute = [&](auto& runs, auto none) {
            if (runs.empty())
                return;
            // All settings are read before the first set, which would change runs that later reads
            // depend on.
            std::vector<decltype(none)> vals(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                vals[size_t(i)] = runs.get(r1 + idx[size_t(i)], none);
            for (int i = 0; i < n; ++i)
                runs.set(r1 + i, r1 + i, vals[size_t(i)], none);
        };
        for (Column& c : m_cols) {
            permute(c.formats, FormatPtr());
            permute(c.locks, kNoLock);
            permute(c.colors, kNoColor);
        }
    } else {
        // Copies the block's values first, for the writes below overwrite cells still to be read.
        std::vector<std::vector<std::string>> vals(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            for (int c = c1; c <= c2; ++c)
                vals[size_t(i)].push_back(value(c, r1 + i));
        for (int i = 0; i < n; ++i)
            for (int c = c1; c <= c2; ++c)
                storeValue(c, r1 + i, vals[size_t(idx[size_t(i)])][size_t(c - c1)]);
    }
    trimRows();
    m_sortOrder.clear();
    for (int j = 0; j < nkeys; ++j)
        m_sortOrder[keys[j].col] = keys[j].ascending ? 1 : 2;
    changed(c1, r1, c2, r2);
}

// Gives 1 for ascending, 2 for descending and 0 for a column that was no key of the recorded sort.
int GridCore::sortOrder(int col) const
{
    auto it = m_sortOrder.find(col);
    return it == m_sortOrder.end() ? 0 : it->second;
}
