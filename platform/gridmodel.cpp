/*
 * Keeps a Qt table view in step with a grid core. The core's notices become Qt's insert, remove,
 * reset and data-changed signals, while user edits go through setData into commitEdit. The row
 * count told to Qt is m_shown, held apart from the core's own count so that, once constructed, it
 * changes only between a begin and an end call. While the model is suspended, notices merely set
 * m_dirty, and one reset on resuming catches up with them.
 */
#include "platform/gridmodel.h"

#include <algorithm>

QColor QColorFromWin(WinColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

WinColor WinFromQColor(const QColor& c)
{
    return WinColor(c.red()) | (WinColor(c.green()) << 8) | (WinColor(c.blue()) << 16);
}

namespace {

// Counts in base 26 without a zero digit, hence the decrement before each step: 26 gives "Z", and
// 28 gives "B" and then "A" in front, so "AB".
QString ColumnLetters(int col)
{
    QString s;
    while (col > 0) {
        --col;
        s.prepend(QChar('A' + col % 26));
        col /= 26;
    }
    return s;
}

} // namespace

// The core is held by reference and is called again in the destructor, so it must outlive the
// model.
GridModel::GridModel(GridCore& core, QObject* parent) : QAbstractTableModel(parent), m_core(core)
{
    m_core.setObserver(this);
    m_shown = wantedRows();
}

GridModel::~GridModel()
{
    m_core.setObserver(nullptr);
}

// With 100 data rows and no further move by the user this is 600, or 300 if the row maximum is
// 300.
int GridModel::wantedRows() const
{
    return std::min(m_core.maxRows(), std::max(m_core.dataRowCount(), m_extent) + kSpareRows);
}

// Adds or removes rows at the end only. Qt wants the inclusive range before the change, so 600
// rows growing to 650 are announced as 600 to 649.
void GridModel::syncShape()
{
    int want = wantedRows();
    if (want > m_shown) {
        beginInsertRows({}, m_shown, want - 1);
        m_shown = want;
        endInsertRows();
    } else if (want < m_shown) {
        beginRemoveRows({}, want, m_shown - 1);
        m_shown = want;
        endRemoveRows();
    }
}

void GridModel::setSuspended(bool on)
{
    if (on == m_suspended)
        return;
    m_suspended = on;
    if (!on && m_dirty) {
        m_dirty = false;
        gridReset();
    }
}

void GridModel::ensureRowShown(int row)
{
    // The extent grows even while suspended; the reset on resuming or the next shape check then
    // takes it into account.
    if (row > m_extent) {
        m_extent = std::min(row, m_core.maxRows());
        if (!m_suspended)
            syncShape();
    }
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_core.maxCols();
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int col = ColOf(index), row = RowOf(index);
    const CellFormat& f = m_core.format(col, row);
    switch (role) {
    case Qt::DisplayRole:
        if (f.kind == CellKind::Check)
            return {};
        return QString::fromStdString(m_core.displayText(col, row));
    case Qt::EditRole:
        return QString::fromStdString(m_core.displayText(col, row));
    case ValueRole:
        return QString::fromStdString(m_core.value(col, row));
    case KindRole:
        return int(f.kind);
    case Qt::BackgroundRole:
        return QColorFromWin(m_core.backColor(col, row));
    case Qt::CheckStateRole:
        if (f.kind != CellKind::Check)
            return {};
        return m_core.value(col, row) == "1" ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        CellAlign a = m_core.align(col);
        if (a == CellAlign::Default) {
            switch (f.kind) {
            case CellKind::Integer:
            case CellKind::Float: a = CellAlign::Right; break;
            case CellKind::Date:
            case CellKind::Check:
            case CellKind::Button: a = CellAlign::Center; break;
            default: a = CellAlign::Left;
            }
        }
        Qt::Alignment h = a == CellAlign::Right ? Qt::AlignRight : a == CellAlign::Center ? Qt::AlignHCenter
                                                                                          : Qt::AlignLeft;
        return int(h | Qt::AlignVCenter);
    }
    case Qt::ToolTipRole:
        if (tipProvider) {
            QString t = tipProvider(col, row);
            if (!t.isEmpty())
                return t;
        }
        return {};
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const int col = ColOf(index), row = RowOf(index);
    std::string text;
    if (role == Qt::CheckStateRole)
        text.assign(1, value.toInt() == Qt::Checked ? '1' : '0');
    else if (role == Qt::EditRole || role == ValueRole)
        text = value.toString().toStdString();
    else
        return false;
    m_lastRefusal.clear();
    // Check box clicks skip onValidate and go straight to the core's own check.
    if (role != Qt::CheckStateRole && onValidate && !onValidate(col, row, text)) {
        m_lastRefusal = "refused by the page";
        return false;
    }
    if (!m_core.commitEdit(col, row, text, &m_lastRefusal)) {
        // A locked or fixed cell has no editor: only what was typed is told.
        if (role == Qt::EditRole && onRefused && (flags(index) & Qt::ItemIsEditable))
            onRefused(col, row, text, m_lastRefusal);
        return false;
    }
    if (onCommitted)
        onCommitted(col, row);
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const int col = ColOf(index), row = RowOf(index);
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_core.isLocked(col, row))
        return fl;
    switch (m_core.format(col, row).kind) {
    case CellKind::Static:
    case CellKind::Button: return fl;
    case CellKind::Check: return fl | Qt::ItemIsUserCheckable;
    default: return fl | Qt::ItemIsEditable;
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    if (o == Qt::Horizontal) {
        std::string h = m_core.header(section + 1);
        return h.empty() ? ColumnLetters(section + 1) : QString::fromStdString(h);
    }
    std::string h = m_core.rowHeader(section + 1);
    return h.empty() ? QString::number(section + 1) : QString::fromStdString(h);
}

void GridModel::gridCellsChanged(int col1, int row1, int col2, int row2)
{
    if (m_suspended) {
        m_dirty = true;
        return;
    }
    if (row1 == 0) {
        emit headerDataChanged(Qt::Horizontal, std::max(0, col1 - 1), std::max(0, col2 - 1));
    } else if (col1 == 0) {
        emit headerDataChanged(Qt::Vertical, row1 - 1, row2 - 1);
    } else {
        syncShape();
        // Rows beyond m_shown do not exist for Qt, so the signal is clipped to the rows shown.
        int last = std::min(row2, m_shown);
        if (row1 <= last && col1 <= m_core.maxCols())
            emit dataChanged(index(row1 - 1, col1 - 1), index(last - 1, std::min(col2, m_core.maxCols()) - 1));
    }
    syncShape();
}

void GridModel::gridRowsInserted(int row, int count)
{
    if (m_suspended) {
        m_dirty = true;
        return;
    }
    // An insertion below the shown rows needs no signal of its own. One within them first grows
    // m_shown by the full count, and syncShape then cuts the surplus from the end.
    if (row <= m_shown) {
        beginInsertRows({}, row - 1, row - 1 + count - 1);
        m_shown += count;
        endInsertRows();
    }
    syncShape();
}

void GridModel::gridRowsRemoved(int row, int count)
{
    if (m_suspended) {
        m_dirty = true;
        return;
    }
    if (row <= m_shown) {
        // Only the shown part may be announced: removing 5 rows from row 598 with 600 shown takes
        // away 3.
        int last = std::min(row + count - 1, m_shown);
        beginRemoveRows({}, row - 1, last - 1);
        m_shown -= last - row + 1;
        endRemoveRows();
    }
    m_extent = std::min(m_extent, m_core.maxRows());
    syncShape();
}

void GridModel::gridReset()
{
    if (m_suspended) {
        m_dirty = true;
        return;
    }
    // Both members change between begin and end, so that views never see a new count without the
    // reset.
    beginResetModel();
    m_extent = std::min(m_extent, m_core.maxRows());
    m_shown = wantedRows();
    endResetModel();
}
