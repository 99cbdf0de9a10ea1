/*
 * Builds items before their list needs them. A ListRowShape first fixes columns and icons, then
 * ListRowsAhead runs one ListItemMaker over its rows in order. The rows stay beside the items, and
 * a default shape gives rows without items.
 */
#include "platform/listrowsahead.h"

#include "platform/controls.h"
#include "platform/listitems.h"

#include <QTreeWidgetItem>

#include <utility>

ListRowShape::ListRowShape(int columns, const std::vector<std::string>& imagePaths, bool checkBoxes)
{
    QStringList paths;
    for (const std::string& path : imagePaths)
        paths << ToQ(path);
    m_data = std::make_shared<const Data>(ListShape(columns, paths, checkBoxes));
}

ListRowsAhead::ListRowsAhead(const ListRowShape& shape, std::vector<ListRow> rows)
    : m_shape(shape), m_rows(std::move(rows))
{
    if (!m_shape.m_data)
        return;
    m_items = std::shared_ptr<std::vector<QTreeWidgetItem*>>(new std::vector<QTreeWidgetItem*>,
                                                             [](std::vector<QTreeWidgetItem*>* items) {
                                                                 // Items still in the vector are deleted here, so one
                                                                 // that a list takes must be removed or nulled, or it
                                                                 // would be freed twice.
                                                                 for (QTreeWidgetItem* it : *items)
                                                                     delete it;
                                                                 delete items;
                                                             });
    m_items->reserve(m_rows.size());
    ListItemMaker maker(*m_shape.m_data);
    for (const ListRow& row : m_rows)
        m_items->push_back(maker.Make(row));
}
