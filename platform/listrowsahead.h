#ifndef PLATFORM_LISTROWSAHEAD_H
#define PLATFORM_LISTROWSAHEAD_H

// Rows of a report list (CListCtrl) made ahead, on any thread: rows read on
// worker threads are made there too, while the window that will show them
// is still being built, and the list takes them in whole (CListRows::Add).
// They are made in the shape of the list they are meant for; a list of
// another shape makes them again from their texts.
//
//   ListRowShape shape(3, {":/lights/0.png", ":/lights/1.png"});  // GUI thread
//   ListRowsAhead made(shape, std::move(rowsRead));               // any thread
//   rows.Add(std::move(made));                                     // GUI thread

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class QTreeWidgetItem;

// One row for a report list: its column texts from the first (columns beyond
// the list's are dropped) and its status image, -1 for none.
struct ListRow {
    std::vector<std::string> texts;
    int image = -1;
};

// What every row of a list has alike: its number of columns, its status
// images (CListCtrl::SetStatusImages) and whether rows have check boxes.
class ListRowShape {
public:
    ListRowShape() = default; // none: rows made in it are made again by their list
    // GUI thread only: the images are loaded as the list loads them.
    ListRowShape(int columns, const std::vector<std::string>& imagePaths, bool checkBoxes = false);
    struct Data;

private:
    friend class ListRowsAhead;
    friend class CListRows;
    std::shared_ptr<const Data> m_data;
};

class ListRowsAhead {
public:
    ListRowsAhead() = default;
    // Any thread; the rows are kept for the widths of their columns.
    ListRowsAhead(const ListRowShape& shape, std::vector<ListRow> rows);
    ListRowsAhead(ListRowsAhead&&) noexcept = default;
    ListRowsAhead& operator=(ListRowsAhead&&) noexcept = default;
    ListRowsAhead(const ListRowsAhead&) = delete;
    ListRowsAhead& operator=(const ListRowsAhead&) = delete;
    std::size_t size() const { return m_rows.size(); }

private:
    friend class CListRows;
    ListRowShape m_shape;
    std::vector<ListRow> m_rows;
    // One per row, or none; the rows no list took are dropped with the last
    // holder. Held this way, holders need none of the list's own code.
    std::shared_ptr<std::vector<QTreeWidgetItem*>> m_items;
};

#endif
