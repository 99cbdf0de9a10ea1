/*
 * Supplies rows to a tree view on demand and widens the view's columns to fit what it paints. The
 * model keeps rows, columns and icons in vectors and announces changes to what is shown through
 * Qt's model signals, which make the view ask again. On painting, paintEvent finds the visible
 * rows, WidenToRows measures them, and the base class then draws from data(). A tick by the user
 * enters through setData, which shares SetChecked with changes made by the program.
 */
#include "platform/reportlist.h"

#include "platform/controls.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>
#include <utility>

// ---- ReportListModel

ReportListModel::ReportListModel(QObject* parent) : QAbstractTableModel(parent) {}

int ReportListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

int ReportListModel::columnCount(const QModelIndex& parent) const
{
    // A list with no column yet still shows its rows' first texts.
    return parent.isValid() ? 0 : std::max(1, static_cast<int>(m_columns.size()));
}

QVariant ReportListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !Has(index.row()))
        return {};
    const Item& item = m_rows[static_cast<std::size_t>(index.row())];
    const auto col = static_cast<std::size_t>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // A row may hold fewer texts than there are columns; the missing ones show as empty.
        return col < item.shown.texts.size() ? ToQ(item.shown.texts[col]) : QString();
    case Qt::DecorationRole:
        if (const QIcon& icon = Image(item.shown.image); col == 0 && !icon.isNull())
            return icon;
        return {};
    case Qt::CheckStateRole:
        if (col == 0 && m_checkBoxes)
            return item.checked ? Qt::Checked : Qt::Unchecked;
        // An empty value, unlike Unchecked, keeps the view from drawing a box in this cell.
        return {};
    case Qt::TextAlignmentRole:
        if (col < m_columns.size())
            return static_cast<int>(m_columns[col].align | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || static_cast<std::size_t>(section) >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[static_cast<std::size_t>(section)].heading;
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(m_columns[static_cast<std::size_t>(section)].align | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ReportListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_checkBoxes && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool ReportListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !m_checkBoxes || index.column() != 0 || !Has(index.row()))
        return false;
    // SetChecked only announces the new state. The signal for a user's tick is emitted here, so
    // ticks set by the program do not reach its listeners.
    SetChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    emit checkedByUser(index.row());
    return true;
}

int ReportListModel::InsertColumn(int at, const QString& heading, Qt::Alignment align)
{
    const int n = static_cast<int>(m_columns.size());
    at = std::clamp(at, 0, n);
    // The first column replaces the one shown while there was none.
    const bool replacesShown = n == 0;
    // columnCount already reports 1 while there are no columns, so the first one leaves the count
    // at 1, and an insert notice would make the view count one too many.
    if (!replacesShown)
        beginInsertColumns({}, at, at);
    m_columns.insert(m_columns.begin() + at, {heading, align});
    // Inserting at 1 turns {A, B} into {A, "", B}; a row holding only {A} stays as it is, since
    // data() reads a missing text as empty.
    for (Item& item : m_rows)
        if (static_cast<std::size_t>(at) < item.shown.texts.size())
            item.shown.texts.insert(item.shown.texts.begin() + at, std::string());
    if (replacesShown) {
        emit headerDataChanged(Qt::Horizontal, 0, 0);
        if (!m_rows.empty())
            emit dataChanged(index(0, 0), index(Count() - 1, 0));
    } else {
        endInsertColumns();
    }
    return at;
}

void ReportListModel::SetStatusImages(const QStringList& paths)
{
    m_images.clear();
    for (const QString& path : paths)
        m_images.emplace_back(path);
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(Count() - 1, 0), {Qt::DecorationRole});
}

void ReportListModel::SetCheckBoxes(bool on)
{
    m_checkBoxes = on;
    // Ticks do not survive the switch, whether boxes are turned on or off.
    for (Item& item : m_rows)
        item.checked = false;
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(Count() - 1, 0), {Qt::CheckStateRole});
}

const QIcon& ReportListModel::Image(int image) const
{
    // The result is a reference, so an index outside the list needs an icon that outlives the
    // call.
    static const QIcon none;
    return image >= 0 && static_cast<std::size_t>(image) < m_images.size() ? m_images[static_cast<std::size_t>(image)]
                                                                            : none;
}

int ReportListModel::Insert(int at, ListRow row)
{
    // Unlike in InsertColumn, a negative position means the end: with 3 rows, both -1 and 7 give
    // 3.
    at = (at < 0 || at > Count()) ? Count() : at;
    beginInsertRows({}, at, at);
    m_rows.insert(m_rows.begin() + at, Item{std::move(row)});
    endInsertRows();
    return at;
}

void ReportListModel::Append(std::vector<ListRow> rows)
{
    if (rows.empty())
        return;
    // Qt takes an inclusive last row: adding 2 rows to 3 announces 3 to 4. With no new rows, last
    // would fall before first, hence the early return.
    beginInsertRows({}, Count(), Count() + static_cast<int>(rows.size()) - 1);
    m_rows.reserve(m_rows.size() + rows.size());
    for (ListRow& row : rows)
        m_rows.push_back(Item{std::move(row)});
    endInsertRows();
}

// The row is not checked here, so it must satisfy Has.
void ReportListModel::Remove(int row)
{
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void ReportListModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void ReportListModel::SetText(int row, int col, const std::string& text)
{
    std::vector<std::string>& texts = m_rows[static_cast<std::size_t>(row)].shown.texts;
    if (texts.size() <= static_cast<std::size_t>(col))
        texts.resize(static_cast<std::size_t>(col) + 1);
    texts[static_cast<std::size_t>(col)] = text;
    emit dataChanged(index(row, col), index(row, col), {Qt::DisplayRole});
}

void ReportListModel::SetImage(int row, int image)
{
    m_rows[static_cast<std::size_t>(row)].shown.image = image;
    emit dataChanged(index(row, 0), index(row, 0), {Qt::DecorationRole});
}

void ReportListModel::SetChecked(int row, bool checked)
{
    m_rows[static_cast<std::size_t>(row)].checked = checked;
    emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
}

// ---- ReportListView

ReportListView::ReportListView(QWidget* parent) : QTreeView(parent), m_rows(new ReportListModel(this))
{
    setModel(m_rows);
    setRootIsDecorated(false);
    // Equal heights let the view measure one row instead of every row, which keeps long lists
    // cheap to lay out.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setItemsExpandable(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
}

void ReportListView::WidenToRows(int first, int last)
{
    const ReportListModel& rows = Rows();
    const int columns = rows.columnCount();
    // Once first is not negative and last not before it, checking last covers the whole range. An
    // empty list comes from WidenToAllRows with last = -1 and stops here.
    if (first < 0 || last < first || !rows.Has(last))
        return;
    // A column is never narrower than a text it shows: widths given in code
    // were measured in another font, and a cut stamp or name misleads.
    const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 12;
    const int iconExtra = iconSize().isValid() ? iconSize().width() + 6 : 22;
    const int checkExtra = rows.HasCheckBoxes() ? 22 : 0;
    const QFontMetrics fm = fontMetrics();
    std::vector<int> need(static_cast<std::size_t>(columns), 0);
    static const std::string kNone;
    for (int r = first; r <= last; ++r) {
        const ListRow& row = rows.Row(r);
        // A row without texts still counts for column 0, which may carry an icon and a box; texts
        // beyond the last column are ignored.
        const std::size_t shown = std::min(std::max<std::size_t>(1, row.texts.size()), need.size());
        for (std::size_t c = 0; c < shown; ++c) {
            int width = fm.horizontalAdvance(ToQ(c < row.texts.size() ? row.texts[c] : kNone)) + margin;
            // With a text 80 wide, a margin of 16, an icon at the default 22 and a check box at
            // 22, column 0 needs 140.
            if (c == 0)
                width += (rows.Image(row.image).isNull() ? 0 : iconExtra) + checkExtra;
            need[c] = std::max(need[c], width);
        }
    }
    // Widths only grow here, so the repaint that a change causes finds nothing more to widen for
    // the same rows, and painting settles.
    for (int c = 0; c < columns; ++c)
        if (columnWidth(c) < need[static_cast<std::size_t>(c)])
            setColumnWidth(c, need[static_cast<std::size_t>(c)]);
}

void ReportListView::WidenToAllRows() { WidenToRows(0, Rows().Count() - 1); }

void ReportListView::paintEvent(QPaintEvent* event)
{
    // Only the rows about to be painted are measured: a thousand rows cost
    // what a screenful does.
    if (Rows().Count() > 0) {
        const int first = std::max(0, indexAt(QPoint(0, 0)).row());
        // When the rows end above the bottom edge, no index is found there and last is -1; the
        // range then runs to the final row.
        const int last = indexAt(QPoint(0, viewport()->height() - 1)).row();
        WidenToRows(first, last < 0 ? Rows().Count() - 1 : last);
    }
    QTreeView::paintEvent(event);
}

void ReportListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    emit rowSelectionChanged();
}
