#ifndef PLATFORM_GRIDCORE_GRIDSTORAGE_H
#define PLATFORM_GRIDCORE_GRIDSTORAGE_H

// What the grid core stores: a column's settings and per-cell runs, and a
// row's values as one tab-joined text. Internal to the grid core, shared by
// the files that hold GridCore's members.

#include "platform/gridcore/gridhelpers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <map>
#include <memory>
#include <new>
#include <string_view>

namespace gridcore {

// Per-cell settings of one column as runs of rows: a key is the first row
// of a run, whose value holds up to the next key. Setting a whole range,
// or every row one by one to the same value, keeps one run, so marking
// all 2,000,000 rows of a column costs one entry. `none` = no per-cell
// setting (the column's own applies).
template <class T>
class RunMap {
public:
    bool empty() const { return m_runs.empty(); }
    const std::map<int, T>& runs() const { return m_runs; }

    T get(int row, const T& none) const
    {
        auto it = m_runs.upper_bound(row);
        if (it == m_runs.begin())
            return none;
        return std::prev(it)->second;
    }

    // Rows r1..r2 (r2 below INT_MAX) take v.
    void set(int r1, int r2, const T& v, const T& none)
    {
        if (r1 > r2 || (m_runs.empty() && v == none))
            return;
        const T after = get(r2 + 1, none);
        m_runs.erase(m_runs.lower_bound(r1), m_runs.upper_bound(r2 + 1));
        m_runs[r1] = v;
        m_runs[r2 + 1] = after;
        fix(r2 + 1, none);
        fix(r1, none);
    }

    // Empty rows inserted before `row`; runs pushed past maxRows end there.
    void insertRows(int row, int n, int maxRows, const T& none)
    {
        if (m_runs.empty())
            return;
        const T at = get(row, none);
        std::map<int, T> out;
        for (auto& [k, v] : m_runs) {
            if (k < row)
                out.emplace(k, v);
            else if (k + n <= maxRows)
                out.emplace(k + n, v);
        }
        m_runs.swap(out);
        if (row + n <= maxRows && !m_runs.count(row + n))
            m_runs[row + n] = at;
        m_runs[row] = none;
        fix(row, none);
        fix(row + n, none);
    }

    // Rows r1..r2 removed; the rows below move up.
    void deleteRows(int r1, int r2, const T& none)
    {
        if (m_runs.empty())
            return;
        const int n = r2 - r1 + 1;
        const T after = get(r2 + 1, none);
        std::map<int, T> out;
        for (auto& [k, v] : m_runs) {
            if (k < r1)
                out.emplace(k, v);
            else if (k > r2)
                out[k - n] = v;
        }
        m_runs.swap(out);
        if (!m_runs.count(r1))
            m_runs[r1] = after;
        auto next = m_runs.upper_bound(r1);
        const int nextKey = next == m_runs.end() ? -1 : next->first;
        fix(r1, none);
        if (nextKey > 0)
            fix(nextKey, none);
    }

    void truncate(int maxRows, const T& none)
    {
        m_runs.erase(m_runs.upper_bound(maxRows), m_runs.end());
        (void)none;
    }

private:
    // Drops the key when it repeats the value before it.
    void fix(int key, const T& none)
    {
        auto it = m_runs.find(key);
        if (it == m_runs.end())
            return;
        const T& before = it == m_runs.begin() ? none : std::prev(it)->second;
        if (it->second == before)
            m_runs.erase(it);
    }

    std::map<int, T> m_runs;
};

using FormatPtr = std::shared_ptr<const CellFormat>;
constexpr int8_t kNoLock = -1;
constexpr int64_t kNoColor = -1;

// A row's values joined by tabs, in one heap block of exactly their size
// (a 4-byte length, then the characters): a row record stays 16 bytes with
// its origin (below), so 2,000,000 filled rows cost little beyond their
// text.
class RowText {
public:
    RowText() = default;
    RowText(RowText&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    RowText& operator=(RowText&& o) noexcept
    {
        if (this != &o) {
            std::free(m_p);
            m_p = o.m_p;
            o.m_p = nullptr;
        }
        return *this;
    }
    RowText(const RowText&) = delete;
    RowText& operator=(const RowText&) = delete;
    ~RowText() { std::free(m_p); }

    bool empty() const { return m_p == nullptr; }
    std::string_view view() const
    {
        if (!m_p)
            return {};
        uint32_t n;
        std::memcpy(&n, m_p, 4);
        return {m_p + 4, n};
    }
    void assign(std::string_view s)
    {
        char* p = nullptr;
        if (!s.empty()) {
            p = static_cast<char*>(std::malloc(s.size() + 4));
            if (!p)
                throw std::bad_alloc();
            const uint32_t n = uint32_t(s.size());
            std::memcpy(p, &n, 4);
            std::memcpy(p + 4, s.data(), s.size());
        }
        std::free(m_p);
        m_p = p;
    }
    void clear() { assign({}); }

    // Sets field `col` (1-based) to v in place, with one reallocation of the
    // block: a cell set from code costs what its own bytes cost, not a copy
    // of the row. Emptying the last field drops the empty fields before it,
    // so the text never ends in a tab. Gives the field counts before and after.
    void setField(int col, std::string_view v, int& fieldsBefore, int& fieldsAfter)
    {
        const std::string_view s = view();
        const size_t len = s.size();
        const int fields = FieldCount(s);
        // Where field col lies, when the row has it (a fill appends instead).
        size_t b = 0, e = 0;
        const bool found = col >= 1 && col <= fields;
        if (found) {
            for (int f = 1;; ++f) {
                const void* tab = std::memchr(s.data() + b, '\t', len - b);
                e = tab ? size_t(static_cast<const char*>(tab) - s.data()) : len;
                if (f == col)
                    break;
                b = e + 1;
            }
        }
        fieldsBefore = fieldsAfter = fields;
        if (!found) {
            if (v.empty() || col < 1)
                return;
            const size_t tabs = size_t(col - std::max(fields, 1));
            char* p = resize(len + tabs + v.size());
            std::memset(p + len, '\t', tabs);
            std::memcpy(p + len + tabs, v.data(), v.size());
            fieldsAfter = col;
            return;
        }
        if (v.empty() && e == len) {
            size_t n = b;
            while (n > 0 && s[n - 1] == '\t')
                --n;
            fieldsAfter = n == 0 ? 0 : int(std::count(s.begin(), s.begin() + long(n), '\t')) + 1;
            resize(n);
            return;
        }
        const size_t newLen = len - (e - b) + v.size();
        char* p = m_p + 4;
        if (newLen > len)
            p = resize(newLen); // grow first, then move the tail right
        std::memmove(p + b + v.size(), p + e, len - e);
        std::memcpy(p + b, v.data(), v.size());
        if (newLen < len)
            resize(newLen); // moved left first, then shrink
    }

private:
    // Sets the text's length to n (0 frees the block), keeping the first
    // min(n, old length) characters; returns the characters.
    char* resize(size_t n)
    {
        if (n == 0) {
            std::free(m_p);
            m_p = nullptr;
            return nullptr;
        }
        // The block's chunk often has room already (the allocator rounds
        // sizes up): then only the length changes, and a cell appended to
        // a row being filled costs no allocation. A block left much larger
        // than its text is given back.
        const size_t usable = m_p ? malloc_usable_size(m_p) : 0;
        char* p = m_p;
        if (n + 4 > usable) {
            // A fresh block and a copy: cheaper than realloc for a row's few bytes.
            p = static_cast<char*>(std::malloc(n + 4));
            if (!p)
                throw std::bad_alloc();
            if (m_p) {
                uint32_t old;
                std::memcpy(&old, m_p, 4);
                std::memcpy(p + 4, m_p + 4, std::min<size_t>(old, n));
                std::free(m_p);
            }
        } else if (usable - (n + 4) >= 32) {
            p = static_cast<char*>(std::realloc(m_p, n + 4));
            if (!p)
                throw std::bad_alloc();
        }
        m_p = p;
        const uint32_t len = uint32_t(n);
        std::memcpy(p, &len, 4);
        return p + 4;
    }

    char* m_p = nullptr;
};

} // namespace gridcore

struct GridCore::Row {
    gridcore::RowText text; // values joined by tabs, no trailing empty cells
    // The row of m_source it was made from (-1 none); while `pending` its
    // text has not been made yet and the source's row is what it holds.
    int32_t source = -1;
    bool pending = false;
    // Stores nothing; a pending row counts as holding what it will be made
    // of (trimRows and dataRowCount look at the made text).
    bool empty() const { return !pending && text.empty(); }
};

struct GridCore::Column {
    gridcore::FormatPtr format = std::make_shared<CellFormat>();
    bool lock = false;
    WinColor color = kWhite;
    std::string header;
    CellAlign align = CellAlign::Default;
    double width = 0;
    std::string formula;
    std::vector<gridcore::Token> tokens;
    // Per-cell settings that differ from the column's.
    gridcore::RunMap<gridcore::FormatPtr> formats;
    gridcore::RunMap<int8_t> locks;
    gridcore::RunMap<int64_t> colors;
};

#endif
