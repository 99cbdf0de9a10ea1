#ifndef PLATFORM_REPORTLIST_H
#define PLATFORM_REPORTLIST_H

// The report list (CListCtrl) as a view over its rows: the rows are plain
// data, and a text, light or check box is made only when the view asks for
// it as it paints, so a project of a thousand scenarios makes no item per
// row. Columns widen to the texts of the rows painted (a stamp or name is
// never shown cut); WidenToAllRows fits every row when a caller asks for a
// width. GUI thread only, as every widget. Rows and columns are 0-based.
//
//   auto* list = new ReportListView(parent);
//   list->Rows().AddColumn("Name", Qt::AlignLeft, 146);
//   list->Rows().Append({{"Loam", "Dec 16, 2023  12:30:00 AM", ""}, 0});

#include "platform/listrow.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QTreeView>

#include <cstdint>
#include <string>
#include <vector>

class ReportListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ReportListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The user ticking a row's box (the view's only edit): checkedByUser follows.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Inserts a column at `at` (clamped); the rows' texts move with their column.
    int InsertColumn(int at, const QString& heading, Qt::Alignment align);
    void SetStatusImages(const QStringList& paths);
    void SetCheckBoxes(bool on);
    bool HasCheckBoxes() const { return m_checkBoxes; }
    const QIcon& Image(int image) const;

    int Columns() const { return static_cast<int>(m_columns.size()); }
    int Count() const { return static_cast<int>(m_rows.size()); }
    bool Has(int row) const { return row >= 0 && row < Count(); }
    // Inserts a row at `at` (clamped to the end); returns where it went.
    int Insert(int at, ListRow row);
    // Appends many rows in one notice: the view lays them out once.
    void Append(std::vector<ListRow> rows);
    void Remove(int row);
    void Clear();
    const ListRow& Row(int row) const { return m_rows[static_cast<std::size_t>(row)].shown; }
    void SetText(int row, int col, const std::string& text);
    void SetImage(int row, int image);
    bool Checked(int row) const { return m_rows[static_cast<std::size_t>(row)].checked; }
    void SetChecked(int row, bool checked);
    std::uintptr_t Data(int row) const { return m_rows[static_cast<std::size_t>(row)].data; }
    void SetItemData(int row, std::uintptr_t data) { m_rows[static_cast<std::size_t>(row)].data = data; }

signals:
    void checkedByUser(int row);

private:
    struct Column {
        QString heading;
        Qt::Alignment align;
    };
    struct Item {
        ListRow shown;
        bool checked = false;
        std::uintptr_t data = 0;
    };
    std::vector<Column> m_columns;
    std::vector<Item> m_rows;
    std::vector<QIcon> m_images; // by image index, each loaded once for every row
    bool m_checkBoxes = false;
};

class ReportListView : public QTreeView {
    Q_OBJECT
public:
    explicit ReportListView(QWidget* parent = nullptr);
    ReportListModel& Rows() { return *m_rows; }
    const ReportListModel& Rows() const { return *m_rows; }
    // Widens the columns to every row's texts, painted or not.
    void WidenToAllRows();

signals:
    // The selection changed; not sent while the view's signals are blocked
    // (a change made by the program, not the user).
    void rowSelectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void WidenToRows(int first, int last);

    ReportListModel* m_rows; // a child: it outlives the view's own teardown
};

#endif
