#ifndef PLATFORM_GRIDMODEL_H
#define PLATFORM_GRIDMODEL_H

// Shows a GridCore in a Qt view. The model points at the core, never owns
// its data, and is the one place where Qt's 0-based index meets the grid's
// 1-based cell: index(row r-1, column c-1) is cell (c, r).
//
// Roles: DisplayRole = display text, ValueRole = value text (see
// gridcore.h), EditRole = the text an editor starts from (the display
// text: an editor closed unchanged leaves the kept value alone), BackgroundRole from the cell's
// Windows colour, CheckStateRole for check boxes, ToolTipRole through
// tipProvider. setData(EditRole or CheckStateRole) is a user's edit: the
// core refuses texts outside the cell's type and limits.
//
// A long grid shows its data rows and a spare page below them (never more
// than the row maximum), so a 2,000,000-row grid scrolls over what it holds;
// the spare grows as the user moves down into it (ensureRowShown).

#include "platform/gridcore/gridcore.h"

#include <QAbstractTableModel>
#include <QColor>

#include <functional>

// 0x00BBGGRR (Windows) <-> QColor: the one converter.
QColor QColorFromWin(WinColor c);
WinColor WinFromQColor(const QColor& c);

class GridModel : public QAbstractTableModel, public GridObserver {
    Q_OBJECT
public:
    enum Role { ValueRole = Qt::UserRole + 1, KindRole, FormatRole };
    static constexpr int kSpareRows = 500;

    explicit GridModel(GridCore& core, QObject* parent = nullptr);
    ~GridModel() override;

    GridCore& core() { return m_core; }
    static int ColOf(const QModelIndex& i) { return i.column() + 1; }
    static int RowOf(const QModelIndex& i) { return i.row() + 1; }
    QModelIndex cellIndex(int col, int row) const { return index(row - 1, col - 1); }

    // While suspended the model ignores the core's notices and resets once
    // when resumed: filling a long grid cell by cell then costs no view work.
    void setSuspended(bool on);
    bool suspended() const { return m_suspended; }

    // Makes sure the view has a row `row` (within the row maximum).
    void ensureRowShown(int row);

    // Called after a user's edit went into the core (col, row 1-based).
    std::function<void(int col, int row)> onCommitted;
    // Asked before a user's edit goes into the core; false refuses it.
    std::function<bool(int col, int row, const std::string& text)> onValidate;
    // A user's typed edit the core refused: the text and the core's reason.
    std::function<void(int col, int row, const std::string& text, const std::string& reason)> onRefused;
    // True while the in-cell editor commits (the delegate sets it): a
    // message about the edit must then wait until the editor is gone.
    bool m_editorCommit = false;
    // Tooltip of a cell; empty = none.
    std::function<QString(int col, int row)> tipProvider;
    // Why the last user edit was refused ("" when it was taken).
    const std::string& lastRefusal() const { return m_lastRefusal; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    void gridCellsChanged(int col1, int row1, int col2, int row2) override;
    void gridRowsInserted(int row, int count) override;
    void gridRowsRemoved(int row, int count) override;
    void gridReset() override;

private:
    int wantedRows() const;
    void syncShape();

    GridCore& m_core;
    int m_shown = 0;
    int m_extent = 0; // furthest row the user has gone to
    std::string m_lastRefusal;
    bool m_suspended = false;
    bool m_dirty = false;
};

#endif
