/*
 * Carries out the calls of the combo, list box, check list and report list handles on QComboBox,
 * QListWidget and ReportListView. A call casts its widget first and answers with an error, zero or
 * empty value when the cast or the index fails. Combos and list boxes share the templates for
 * sorted insertion and text search, which read the items through a callback; report lists hand
 * their rows to the object behind Rows(). Whether a box is sorted or has check boxes is a property
 * of the widget, read when an item is added. Many changes made by the program to a list run with
 * its signals blocked, so that listeners do not take them for the user's.
 */
#include "platform/controls_lists.h"

#include "platform/controls_widgets.h"
#include "platform/reportlist.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QListWidget>

#include <algorithm>
#include <utility>

namespace {
// One above Qt::UserRole, the default role for a combo's item data, so the two do not overwrite
// each other.
constexpr int kDataRole = Qt::UserRole + 1;
const char* kSorted = "nivorSorted";

// A null widget counts as unsorted.
bool isSorted(const QWidget* w) { return w && w->property(kSorted).toBool(); }

// Where a sorted control puts a new text: after every item that does not
// sort after it, so equal texts keep their order of arrival.
template <class TextAt>
int sortedPosition(int count, const QString& text, TextAt textAt)
{
    // With "Ant", "bee", "Cat", the text "BEE" goes to position 2, after its equal. The scan stops
    // at the first greater item, so it relies on the items already being in order.
    int i = 0;
    while (i < count && QString::compare(textAt(i), text, Qt::CaseInsensitive) <= 0)
        ++i;
    return i;
}

// The search of the original lists: start after `startAfter`, wrap around,
// stop where it began; case ignored. Prefix or whole-text match.
template <class TextAt>
int findText(int count, int startAfter, const QString& text, bool exact, TextAt textAt)
{
    if (count <= 0)
        return -1;
    // With three items and startAfter 1 the order is 2, 0, 1: the starting item comes last, so it
    // is still found when it is the sole match. A startAfter outside the list begins at 0.
    const int first = (startAfter < 0 || startAfter >= count) ? 0 : startAfter + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        const QString t = textAt(i);
        const bool hit = exact ? QString::compare(t, text, Qt::CaseInsensitive) == 0
                               : t.startsWith(text, Qt::CaseInsensitive);
        if (hit)
            return i;
    }
    return -1;
}
} // namespace

// ---- CComboBox

static QComboBox* combo(const QPointer<QWidget>& w) { return qobject_cast<QComboBox*>(w.data()); }

// QComboBox selects the first item put into an empty box; the original
// keeps "no selection" (-1) until the program or the user chooses.
static void insertKeepingSelection(QComboBox* c, int at, const QString& text)
{
    const int before = c->currentIndex();
    // Typed text has to be saved before the insertion, since a change of the current item
    // overwrites the edit field.
    const QString edit = c->isEditable() ? c->currentText() : QString();
    c->insertItem(at, text);
    if (before < 0 && c->currentIndex() >= 0) {
        // Undoes Qt's own choice without telling listeners, for whom nothing has been selected.
        const QSignalBlocker block(c);
        c->setCurrentIndex(-1);
        if (c->isEditable())
            c->setEditText(edit);
    }
}

// The answer is the place where the text landed, which in a sorted box need not be the end. Use
// it, not the count, for a following SetItemData.
int CComboBox::AddString(const std::string& text)
{
    auto* c = combo(m_widget);
    if (!c)
        return CB_ERR;
    const QString q = ToQ(text);
    const int at = isSorted(c) ? sortedPosition(c->count(), q, [c](int i) { return c->itemText(i); })
                               : c->count();
    insertKeepingSelection(c, at, q);
    return at;
}

int CComboBox::InsertString(int index, const std::string& text)
{
    auto* c = combo(m_widget);
    if (!c || index > c->count())
        return CB_ERR;
    // A negative index appends. The place is taken as given even in a sorted box, and a later
    // AddString there then works on items that may be out of order.
    const int at = index < 0 ? c->count() : index;
    insertKeepingSelection(c, at, ToQ(text));
    return at;
}

int CComboBox::DeleteString(int index)
{
    auto* c = combo(m_widget);
    if (!c || index < 0 || index >= c->count())
        return CB_ERR;
    // Must be asked before the removal, because Qt then makes a neighbouring item current. Here
    // the box is left with no selection instead.
    const bool wasCurrent = c->currentIndex() == index;
    c->removeItem(index);
    if (wasCurrent) {
        const QSignalBlocker block(c);
        c->setCurrentIndex(-1);
    }
    // The number of items left, not an index.
    return c->count();
}

void CComboBox::ResetContent()
{
    if (auto* c = combo(m_widget)) {
        c->clear();
        c->setCurrentIndex(-1);
    }
}

int CComboBox::GetCount() const
{
    auto* c = combo(m_widget);
    return c ? c->count() : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    auto* c = combo(m_widget);
    return c ? c->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index)
{
    auto* c = combo(m_widget);
    if (!c)
        return CB_ERR;
    // An index out of range, -1 included, clears the selection and any typed text. CB_ERR is the
    // answer even when clearing was what the caller wanted.
    if (index < 0 || index >= c->count()) {
        c->setCurrentIndex(-1);
        if (c->isEditable())
            c->setEditText({});
        return CB_ERR;
    }
    // Signals are not blocked here, unlike in CListBox::SetCurSel, so listeners hear of a changed
    // index.
    c->setCurrentIndex(index);
    return index;
}

std::string CComboBox::GetLBText(int index) const
{
    auto* c = combo(m_widget);
    return c && index >= 0 && index < c->count() ? FromQ(c->itemText(index)) : std::string();
}

int CComboBox::FindString(int startAfter, const std::string& prefix) const
{
    auto* c = combo(m_widget);
    return c ? findText(c->count(), startAfter, ToQ(prefix), false, [c](int i) { return c->itemText(i); })
             : CB_ERR;
}

int CComboBox::FindStringExact(int startAfter, const std::string& text) const
{
    auto* c = combo(m_widget);
    return c ? findText(c->count(), startAfter, ToQ(text), true, [c](int i) { return c->itemText(i); })
             : CB_ERR;
}

// Without a match the present selection stays.
int CComboBox::SelectString(int startAfter, const std::string& prefix)
{
    const int i = FindString(startAfter, prefix);
    if (i >= 0)
        SetCurSel(i);
    return i;
}

void CComboBox::SetItemData(int index, DWORD_PTR data)
{
    if (auto* c = combo(m_widget); c && index >= 0 && index < c->count())
        c->setItemData(index, QVariant::fromValue<qulonglong>(data), kDataRole);
}

DWORD_PTR CComboBox::GetItemData(int index) const
{
    auto* c = combo(m_widget);
    // 0 stands both for a bad index and for an item whose data was not set.
    return c && index >= 0 && index < c->count() ? DWORD_PTR(c->itemData(index, kDataRole).toULongLong()) : 0;
}

// ---- CListBox

static QListWidget* listw(const QPointer<QWidget>& w) { return qobject_cast<QListWidget*>(w.data()); }

static QListWidgetItem* newListItem(const QWidget* w, const QString& text)
{
    // Made without a parent; the list takes ownership when the caller inserts it.
    auto* item = new QListWidgetItem(text);
    if (w->property("nivorCheckList").toBool()) {
        // The flag lets the user toggle the box, and the state makes it appear: an item without a
        // check state is drawn without a box.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return item;
}

// Returns the row the text went to, which depends on the other items in a sorted list.
int CListBox::AddString(const std::string& text)
{
    auto* l = listw(m_widget);
    if (!l)
        return LB_ERR;
    const QString q = ToQ(text);
    const int at = isSorted(l) ? sortedPosition(l->count(), q, [l](int i) { return l->item(i)->text(); })
                               : l->count();
    l->insertItem(at, newListItem(l, q));
    return at;
}

int CListBox::InsertString(int index, const std::string& text)
{
    auto* l = listw(m_widget);
    if (!l || index > l->count())
        return LB_ERR;
    // As in the combo, a negative index appends and the sort order is not looked at.
    const int at = index < 0 ? l->count() : index;
    l->insertItem(at, newListItem(l, ToQ(text)));
    return at;
}

int CListBox::DeleteString(int index)
{
    auto* l = listw(m_widget);
    if (!l || index < 0 || index >= l->count())
        return LB_ERR;
    // Removing the current row moves the current item, which would reach listeners as a change of
    // selection. The view still updates, since its model is a separate object and is not blocked.
    const QSignalBlocker block(l);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete l->takeItem(index);
    return l->count();
}

void CListBox::ResetContent()
{
    if (auto* l = listw(m_widget)) {
        const QSignalBlocker block(l);
        l->clear();
    }
}

int CListBox::GetCount() const
{
    auto* l = listw(m_widget);
    return l ? l->count() : LB_ERR;
}

// A single-selection list is asked for its selected item, not its current row, because a row can
// be current without being selected.
int CListBox::GetCurSel() const
{
    auto* l = listw(m_widget);
    if (!l)
        return LB_ERR;
    if (l->selectionMode() != QAbstractItemView::SingleSelection)
        return l->currentRow(); // the caret, as multiple-selection lists answer
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->isSelected())
            return i;
    return LB_ERR;
}

int CListBox::SetCurSel(int index)
{
    auto* l = listw(m_widget);
    if (!l)
        return LB_ERR;
    const QSignalBlocker block(l);
    if (index < 0 || index >= l->count()) {
        l->clearSelection();
        // Clearing the selection alone would leave a current row behind.
        l->setCurrentRow(-1);
        return LB_ERR;
    }
    // Selects this row alone, also in a list that allows several.
    l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    return index;
}

bool CListBox::GetSel(int index) const
{
    auto* l = listw(m_widget);
    return l && index >= 0 && index < l->count() && l->item(index)->isSelected();
}

// A negative index stands for all rows, so only the upper bound is an error. Success is 0, not the
// index.
int CListBox::SetSel(int index, bool select)
{
    auto* l = listw(m_widget);
    if (!l || index >= l->count())
        return LB_ERR;
    const QSignalBlocker block(l);
    if (index < 0) {
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setSelected(select);
    } else {
        l->item(index)->setSelected(select);
    }
    return 0;
}

void CListBox::ClickItem(int index)
{
    auto* l = listw(m_widget);
    if (!l || index < 0 || index >= l->count())
        return;
    // No signals are blocked, so listeners react as to a click by the user. A list where each
    // click toggles gets a toggle; the others select this row alone.
    l->setCurrentRow(index, l->selectionMode() == QAbstractItemView::MultiSelection
                                ? QItemSelectionModel::Toggle
                                : QItemSelectionModel::ClearAndSelect);
}

// Without a widget this is 0, not LB_ERR, since the list of rows is then empty.
int CListBox::GetSelCount() const { return int(GetSelItems().size()); }

// The rows come in ascending order.
std::vector<int> CListBox::GetSelItems() const
{
    std::vector<int> out;
    if (auto* l = listw(m_widget))
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->isSelected())
                out.push_back(i);
    return out;
}

std::string CListBox::GetText(int index) const
{
    auto* l = listw(m_widget);
    return l && index >= 0 && index < l->count() ? FromQ(l->item(index)->text()) : std::string();
}

int CListBox::FindString(int startAfter, const std::string& prefix) const
{
    auto* l = listw(m_widget);
    return l ? findText(l->count(), startAfter, ToQ(prefix), false, [l](int i) { return l->item(i)->text(); })
             : LB_ERR;
}

int CListBox::FindStringExact(int startAfter, const std::string& text) const
{
    auto* l = listw(m_widget);
    return l ? findText(l->count(), startAfter, ToQ(text), true, [l](int i) { return l->item(i)->text(); })
             : LB_ERR;
}

// The selection goes through SetCurSel and so raises no signals from the list; the combo's version
// does not block them.
int CListBox::SelectString(int startAfter, const std::string& prefix)
{
    const int i = FindString(startAfter, prefix);
    if (i >= 0)
        SetCurSel(i);
    return i;
}

void CListBox::SetItemData(int index, DWORD_PTR data)
{
    if (auto* l = listw(m_widget); l && index >= 0 && index < l->count()) {
        // setData emits itemChanged, the signal that also reports a toggled check box, so a
        // listener could mistake one for the other.
        const QSignalBlocker block(l);
        l->item(index)->setData(kDataRole, QVariant::fromValue<qulonglong>(data));
    }
}

DWORD_PTR CListBox::GetItemData(int index) const
{
    auto* l = listw(m_widget);
    return l && index >= 0 && index < l->count() ? DWORD_PTR(l->item(index)->data(kDataRole).toULongLong()) : 0;
}

int CListBox::GetTopIndex() const
{
    auto* l = listw(m_widget);
    if (!l || l->count() == 0)
        return 0;
    // Looks up the item just inside the top left corner of the visible area; if none is there, the
    // answer is 0.
    const QModelIndex top = l->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

// A row near the end may stop below the top, as the list does not scroll past its last row.
void CListBox::SetTopIndex(int index)
{
    if (auto* l = listw(m_widget); l && index >= 0 && index < l->count())
        l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
}

void CListBox::SetTabStops(const std::vector<int>& stops)
{
    auto* l = listw(m_widget);
    if (!l || stops.empty())
        return;
    // Stops come in dialog units: a quarter of the average character width.
    const qreal avg = QFontMetrics(l->font()).averageCharWidth();
    // With an average width of 8 pixels, a stop of 40 lands at 40 * 8 / 4 = 80 pixels. The
    // positions are worked out once, so call again after a change of font.
    QList<qreal> px;
    for (int s : stops)
        px << s * avg / 4;
    SetListTabStops(l, px);
}

int CCheckListBox::GetCheck(int index) const
{
    auto* l = listw(m_widget);
    return l && index >= 0 && index < l->count() && l->item(index)->checkState() == Qt::Checked ? BST_CHECKED
                                                                                              : BST_UNCHECKED;
}

void CCheckListBox::SetCheck(int index, int check)
{
    if (auto* l = listw(m_widget); l && index >= 0 && index < l->count()) {
        // A check set by the program would otherwise emit itemChanged, just as the user's click on
        // the box does.
        const QSignalBlocker block(l);
        l->item(index)->setCheckState(check == BST_CHECKED ? Qt::Checked : Qt::Unchecked);
    }
}

// ---- CListCtrl

static ReportListView* view(const QPointer<QWidget>& w) { return qobject_cast<ReportListView*>(w.data()); }

int CListCtrl::InsertColumn(int col, const std::string& heading, int format, int width)
{
    auto* v = view(m_widget);
    if (!v)
        return -1;
    const Qt::Alignment align = format == LVCFMT_RIGHT ? Qt::AlignRight : format == LVCFMT_CENTER ? Qt::AlignHCenter
                                                                                                  : Qt::AlignLeft;
    // The width goes to the index that comes back, not to col, and the caller should use that
    // index too.
    const int at = v->Rows().InsertColumn(col, ToQ(heading), align);
    v->setColumnWidth(at, width);
    return at;
}

int CListCtrl::GetColumnCount() const
{
    auto* v = view(m_widget);
    return v ? v->Rows().Columns() : 0;
}

int CListCtrl::GetColumnWidth(int col) const
{
    auto* v = view(m_widget);
    if (!v || col < 0 || col >= GetColumnCount())
        return 0;
    // Has to run before the width is read, so asking for a width can act on the view although the
    // method is const.
    v->WidenToAllRows();
    return v->columnWidth(col);
}

void CListCtrl::SetCheckBoxes(bool on)
{
    if (auto* v = view(m_widget))
        v->Rows().SetCheckBoxes(on);
}

void CListCtrl::SetStatusImages(const std::vector<std::string>& imagePaths)
{
    auto* v = view(m_widget);
    if (!v)
        return;
    QStringList paths;
    for (const auto& p : imagePaths)
        paths << ToQ(p);
    v->Rows().SetStatusImages(paths);
}

int CListCtrl::InsertItem(int row, const std::string& text, int image)
{
    auto* v = view(m_widget);
    // The new row starts with a single text, that of column 0; SetItemText gives the other columns
    // theirs.
    return v ? v->Rows().Insert(row, ListRow{{text}, image}) : -1;
}

// Takes the rows by value and moves them on, so a caller that passes a temporary or uses std::move
// avoids a copy of every text.
void CListCtrl::InsertItems(std::vector<ListRow> rows)
{
    if (auto* v = view(m_widget))
        v->Rows().Append(std::move(rows));
}

bool CListCtrl::SetItemText(int row, int col, const std::string& text)
{
    auto* v = view(m_widget);
    // Counts at least one column, so the text of column 0 can be set before any column exists.
    if (!v || !v->Rows().Has(row) || col < 0 || col >= std::max(1, GetColumnCount()))
        return false;
    v->Rows().SetText(row, col, text);
    return true;
}

std::string CListCtrl::GetItemText(int row, int col) const
{
    auto* v = view(m_widget);
    if (!v || !v->Rows().Has(row) || col < 0)
        return {};
    const std::vector<std::string>& texts = v->Rows().Row(row).texts;
    // A row can hold fewer texts than the list has columns, such as one fresh from InsertItem; the
    // missing ones read as empty.
    return static_cast<std::size_t>(col) < texts.size() ? texts[static_cast<std::size_t>(col)] : std::string();
}

bool CListCtrl::SetItemImage(int row, int image)
{
    auto* v = view(m_widget);
    if (!v || !v->Rows().Has(row))
        return false;
    v->Rows().SetImage(row, image);
    return true;
}

int CListCtrl::GetItemImage(int row) const
{
    auto* v = view(m_widget);
    return v && v->Rows().Has(row) ? v->Rows().Row(row).image : -1;
}

bool CListCtrl::DeleteItem(int row)
{
    auto* v = view(m_widget);
    if (!v || !v->Rows().Has(row))
        return false;
    // Keeps a selection change caused by the removal from reaching listeners of the view.
    const QSignalBlocker block(v);
    v->Rows().Remove(row);
    return true;
}

void CListCtrl::DeleteAllItems()
{
    if (auto* v = view(m_widget)) {
        const QSignalBlocker block(v);
        v->Rows().Clear();
    }
}

int CListCtrl::GetItemCount() const
{
    auto* v = view(m_widget);
    return v ? v->Rows().Count() : 0;
}

bool CListCtrl::GetCheck(int row) const
{
    auto* v = view(m_widget);
    // Without check boxes the answer is false, whatever Checked(row) would say.
    return v && v->Rows().Has(row) && v->Rows().HasCheckBoxes() && v->Rows().Checked(row);
}

bool CListCtrl::SetCheck(int row, bool check)
{
    auto* v = view(m_widget);
    if (!v || !v->Rows().Has(row))
        return false;
    v->Rows().SetChecked(row, check);
    return true;
}

std::vector<int> CListCtrl::GetSelectedItems() const
{
    // From the selection itself, not a look at every row: a list of a
    // thousand scenarios is asked at every change of selection.
    std::vector<int> out;
    auto* v = view(m_widget);
    if (!v || !v->selectionModel())
        return out;
    for (const QModelIndex& index : v->selectionModel()->selectedRows())
        out.push_back(index.row());
    // The selection model gives rows in no fixed order: a click on row 5 and then on row 2 must
    // still give 2, 5. GetSelectionMark relies on this.
    std::sort(out.begin(), out.end());
    return out;
}

// Answers with the lowest selected row, which need not be the one clicked last.
int CListCtrl::GetSelectionMark() const
{
    const auto sel = GetSelectedItems();
    return sel.empty() ? -1 : sel.front();
}

bool CListCtrl::SetSelected(int row, bool select)
{
    auto* v = view(m_widget);
    if (!v || !v->Rows().Has(row))
        return false;
    const QSignalBlocker block(v);
    const QModelIndex at = v->Rows().index(row, 0);
    // The Rows flag extends the change from column 0 to the whole row. selectedRows, which
    // GetSelectedItems uses, leaves out rows selected in part.
    v->selectionModel()->select(at, (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                        QItemSelectionModel::Rows);
    // Moves the keyboard position to the row; NoUpdate keeps the other selected rows selected.
    if (select)
        v->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    return true;
}

void CListCtrl::SetItemData(int row, DWORD_PTR data)
{
    if (auto* v = view(m_widget); v && v->Rows().Has(row))
        v->Rows().SetItemData(row, data);
}

DWORD_PTR CListCtrl::GetItemData(int row) const
{
    auto* v = view(m_widget);
    // 0 is also the answer for a row that does not exist, so it cannot serve to test for one.
    return v && v->Rows().Has(row) ? v->Rows().Data(row) : 0;
}

void CListCtrl::EnsureVisible(int row)
{
    if (auto* v = view(m_widget); v && v->Rows().Has(row))
        v->scrollTo(v->Rows().index(row, 0));
}
