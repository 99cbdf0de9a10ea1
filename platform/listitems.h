#ifndef PLATFORM_LISTITEMS_H
#define PLATFORM_LISTITEMS_H

// The rows of report lists as items of their tree widget, made alike by a
// list itself and ahead of it on another thread (ListRowsAhead).

#include "platform/listrowsahead.h"

#include <QIcon>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <string>
#include <vector>

class QTreeWidget;

// Where a row keeps the index of its status image.
constexpr int kListImageRole = Qt::UserRole + 2;
// The list's properties holding its status images and whether rows have check boxes.
inline constexpr const char* kListImagesProperty = "nivorStatusImages";
inline constexpr const char* kListCheckBoxesProperty = "nivorCheckBoxes";

// One icon per image file, shared by every row that shows it: a list of a
// thousand scenarios loads its three lights once, not once per row. GUI thread.
QIcon ListStatusIcon(const QString& path);

struct ListRowShape::Data {
    std::size_t columns = 1;
    bool checkBoxes = false;
    QStringList paths;
    std::vector<QIcon> icons; // by image index
    bool operator==(const Data& o) const
    {
        return columns == o.columns && checkBoxes == o.checkBoxes && paths == o.paths;
    }
};

// A shape of rows, its images loaded as a list loads them. GUI thread.
ListRowShape::Data ListShape(int columns, const QStringList& imagePaths, bool checkBoxes);
// The shape of `list`'s rows as it is now. GUI thread.
ListRowShape::Data ListShapeOf(const QTreeWidget* list, int columns);

// A new row with no text yet, unchecked when the list has check boxes.
QTreeWidgetItem* NewListItem(bool checkBoxes);

// Makes the rows of one list one after another: a text repeating the row
// above's (stamps of scenarios made together) is shared, not converted again.
class ListItemMaker {
public:
    explicit ListItemMaker(const ListRowShape::Data& shape);
    QTreeWidgetItem* Make(const ListRow& row);

private:
    const ListRowShape::Data& m_shape;
    std::vector<std::string> m_lastSource;
    std::vector<QString> m_lastText;
    std::vector<bool> m_known;
};

#endif
