/*
 * Turns report rows into parentless tree items in two stages. ListShape and ListShapeOf gather
 * what the rows share, on the GUI thread, with icons from a cache that lasts as long as the
 * program. ListItemMaker then builds each item from that shape alone, without the cache or the
 * list widget.
 */
#include "platform/listitems.h"

#include "platform/controls.h"

#include <QHash>
#include <QTreeWidget>

#include <algorithm>

QIcon ListStatusIcon(const QString& path)
{
    static QHash<QString, QIcon> icons;
    auto it = icons.find(path);
    if (it == icons.end())
        it = icons.insert(path, QIcon(path));
    return *it;
}

ListRowShape::Data ListShape(int columns, const QStringList& imagePaths, bool checkBoxes)
{
    ListRowShape::Data shape;
    // Zero or less becomes one: a plain cast of -1 would give a huge size for the maker's vectors.
    shape.columns = static_cast<std::size_t>(std::max(1, columns));
    shape.checkBoxes = checkBoxes;
    shape.paths = imagePaths;
    for (const QString& path : shape.paths)
        shape.icons.push_back(ListStatusIcon(path));
    return shape;
}

ListRowShape::Data ListShapeOf(const QTreeWidget* list, int columns)
{
    return ListShape(columns, list->property(kListImagesProperty).toStringList(),
                     list->property(kListCheckBoxesProperty).toBool());
}

QTreeWidgetItem* NewListItem(bool checkBoxes)
{
    auto* it = new QTreeWidgetItem;
    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    if (checkBoxes) {
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
    }
    return it;
}

// Only a reference to the shape is kept, so the shape must outlive the maker.
ListItemMaker::ListItemMaker(const ListRowShape::Data& shape)
    : m_shape(shape), m_lastSource(shape.columns), m_lastText(shape.columns), m_known(shape.columns, false)
{
}

QTreeWidgetItem* ListItemMaker::Make(const ListRow& row)
{
    QTreeWidgetItem* it = NewListItem(m_shape.checkBoxes);
    // The last column first: the item's columns are sized once, not grown one by one.
    static const std::string kNone;
    // With 3 columns, 5 texts fill 3; a row without texts still sets column 0, to empty.
    const std::size_t shown = std::min(std::max<std::size_t>(1, row.texts.size()), m_shape.columns);
    for (std::size_t c = shown; c-- > 0;) {
        const std::string& source = c < row.texts.size() ? row.texts[c] : kNone;
        // Without m_known, a first empty text would match the initial m_lastSource and pass as
        // already converted.
        if (!m_known[c] || source != m_lastSource[c]) {
            m_lastSource[c] = source;
            m_lastText[c] = ToQ(source);
            m_known[c] = true;
        }
        it->setText(static_cast<int>(c), m_lastText[c]);
    }
    if (row.image >= 0) {
        // The index is stored even when the shape has no icon for it.
        it->setData(0, kListImageRole, row.image);
        if (static_cast<std::size_t>(row.image) < m_shape.icons.size())
            it->setIcon(0, m_shape.icons[static_cast<std::size_t>(row.image)]);
    }
    return it;
}
