#include "platform/controls_lists.h"

#include "platform/controls_widgets.h"
#include "platform/listitems.h"
#include "platform/listtextwidths.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QListWidget>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <utility>

namespace {
constexpr int kDataRole = Qt::UserRole + 1;
const char* kSorted = "nivorSorted";

bool isSorted(const QWidget* w) { return w && w->property(kSorted).toBool(); }

// Where a sorted control puts a new text: after every item that does not
// sort after it, so equal texts keep their order of arrival.
template <class TextAt>
int sortedPosition(int count, const QString& text, TextAt textAt)
{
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
    const QString edit = c->isEditable() ? c->currentText() : QString();
    c->insertItem(at, text);
    if (before < 0 && c->currentIndex() >= 0) {
        const QSignalBlocker block(c);
        c->setCurrentIndex(-1);
        if (c->isEditable())
            c->setEditText(edit);
    }
}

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
    const int at = index < 0 ? c->count() : index;
    insertKeepingSelection(c, at, ToQ(text));
    return at;
}

int CComboBox::DeleteString(int index)
{
    auto* c = combo(m_widget);
    if (!c || index < 0 || index >= c->count())
        return CB_ERR;
    const bool wasCurrent = c->currentIndex() == index;
    c->removeItem(index);
    if (wasCurrent) {
        const QSignalBlocker block(c);
        c->setCurrentIndex(-1);
    }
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
    if (index < 0 || index >= c->count()) {
        c->setCurrentIndex(-1);
        if (c->isEditable())
            c->setEditText({});
        return CB_ERR;
    }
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
    return c && index >= 0 && index < c->count() ? DWORD_PTR(c->itemData(index, kDataRole).toULongLong()) : 0;
}

// ---- CListBox

static QListWidget* listw(const QPointer<QWidget>& w) { return qobject_cast<QListWidget*>(w.data()); }

static QListWidgetItem* newListItem(const QWidget* w, const QString& text)
{
    auto* item = new QListWidgetItem(text);
    if (w->property("nivorCheckList").toBool()) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return item;
}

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
    const int at = index < 0 ? l->count() : index;
    l->insertItem(at, newListItem(l, ToQ(text)));
    return at;
}

int CListBox::DeleteString(int index)
{
    auto* l = listw(m_widget);
    if (!l || index < 0 || index >= l->count())
        return LB_ERR;
    const QSignalBlocker block(l);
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
        l->setCurrentRow(-1);
        return LB_ERR;
    }
    l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    return index;
}

bool CListBox::GetSel(int index) const
{
    auto* l = listw(m_widget);
    return l && index >= 0 && index < l->count() && l->item(index)->isSelected();
}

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
    l->setCurrentRow(index, l->selectionMode() == QAbstractItemView::MultiSelection
                                ? QItemSelectionModel::Toggle
                                : QItemSelectionModel::ClearAndSelect);
}

int CListBox::GetSelCount() const { return int(GetSelItems().size()); }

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
    const QModelIndex top = l->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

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
        const QSignalBlocker block(l);
        l->item(index)->setCheckState(check == BST_CHECKED ? Qt::Checked : Qt::Unchecked);
    }
}

// ---- CListCtrl

static QTreeWidget* tree(const QPointer<QWidget>& w) { return qobject_cast<QTreeWidget*>(w.data()); }
static void settleWidths(QTreeWidget* t);

int CListCtrl::InsertColumn(int col, const std::string& heading, int format, int width)
{
    auto* t = tree(m_widget);
    if (!t)
        return -1;
    settleWidths(t);
    const int n = t->property("nivorColumns").toInt();
    const int at = std::clamp(col, 0, n);
    QTreeWidgetItem* header = t->headerItem();
    t->setColumnCount(n + 1);
    for (int c = n; c > at; --c) {
        header->setText(c, header->text(c - 1));
        header->setTextAlignment(c, Qt::Alignment(header->textAlignment(c - 1)));
        t->setColumnWidth(c, t->columnWidth(c - 1));
        for (int r = 0; r < t->topLevelItemCount(); ++r)
            t->topLevelItem(r)->setText(c, t->topLevelItem(r)->text(c - 1));
    }
    const Qt::Alignment align = format == LVCFMT_RIGHT ? Qt::AlignRight : format == LVCFMT_CENTER ? Qt::AlignHCenter
                                                                                                  : Qt::AlignLeft;
    header->setText(at, ToQ(heading));
    header->setTextAlignment(at, align | Qt::AlignVCenter);
    t->setColumnWidth(at, width);
    t->setProperty("nivorColumns", n + 1);
    return at;
}

int CListCtrl::GetColumnCount() const
{
    auto* t = tree(m_widget);
    return t ? t->property("nivorColumns").toInt() : 0;
}

int CListCtrl::GetColumnWidth(int col) const
{
    auto* t = tree(m_widget);
    if (!t || col < 0 || col >= GetColumnCount())
        return 0;
    settleWidths(t);
    return t->columnWidth(col);
}

void CListCtrl::SetCheckBoxes(bool on)
{
    auto* t = tree(m_widget);
    if (!t)
        return;
    t->setProperty(kListCheckBoxesProperty, on);
    const QSignalBlocker block(t);
    for (int r = 0; r < t->topLevelItemCount(); ++r) {
        QTreeWidgetItem* it = t->topLevelItem(r);
        if (on) {
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(0, Qt::Unchecked);
        } else {
            it->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
}

void CListCtrl::SetStatusImages(const std::vector<std::string>& imagePaths)
{
    auto* t = tree(m_widget);
    if (!t)
        return;
    QStringList paths;
    for (const auto& p : imagePaths)
        paths << ToQ(p);
    t->setProperty(kListImagesProperty, paths);
}

// A column is never narrower than a text it holds: widths given in code
// were measured in another font, and a cut stamp or name misleads.
// Texts measured in the list's font. The project window lists every scenario
// again at each activation: a list measures its names and stamps once, not
// at every refresh. The widths live with the list that measured them.
namespace {
const char* const kTextWidthsName = "nivorTextWidths";
// A text of a row whose width is not known yet, and what its column adds to it.
struct UnmeasuredText {
    std::string source;
    size_t column;
    int extra;
};
struct TextWidths : QObject {
    explicit TextWidths(QObject* list) : QObject(list) { setObjectName(kTextWidthsName); }
    // By the text in UTF-8, as the rows bring it: no conversion to look up.
    std::unordered_map<std::string, int> widths;
    QFont measuredIn;
    // Texts of committed rows whose widths are still being measured on
    // another thread, and how to fetch them (CListRows::UseMeasuredTexts).
    std::vector<UnmeasuredText> waiting;
    std::function<ListTextWidths()> later;
    // The list's frame, header and rows: the first of them painted settles.
    std::vector<QObject*> Painted() const
    {
        auto* t = static_cast<QTreeWidget*>(parent());
        return {t, t->viewport(), t->header()};
    }
    bool eventFilter(QObject* watched, QEvent* event) override;
};

TextWidths* FindWidths(const QTreeWidget* t)
{
    return static_cast<TextWidths*>(t->findChild<QObject*>(kTextWidthsName, Qt::FindDirectChildrenOnly));
}

// Whether widths measured in `font` (as ListFont names fonts) are the list's own.
bool MeasuredInShownFont(const QTreeWidget* t, const std::string& font)
{
    QFont f;
    return !font.empty() && f.fromString(QString::fromStdString(font)) && f == t->font();
}
} // namespace

static TextWidths& WidthsOf(const QTreeWidget* t)
{
    settleWidths(const_cast<QTreeWidget*>(t));
    auto* cache = FindWidths(t);
    if (!cache)
        cache = new TextWidths(const_cast<QTreeWidget*>(t));
    if (!(t->font() == cache->measuredIn) || cache->widths.size() > 20000) {
        cache->widths.clear();
        cache->measuredIn = t->font();
    }
    return *cache;
}

// The width of a text as the list shows it (every text reaches a list as ToQ makes it).
static int TextWidth(TextWidths& cache, const QTreeWidget* t, const std::string& text)
{
    auto it = cache.widths.find(text);
    if (it == cache.widths.end())
        it = cache.widths.emplace(text, t->fontMetrics().horizontalAdvance(ToQ(text))).first;
    return it->second;
}

static void widenColumns(QTreeWidget* t, const std::vector<int>& need)
{
    for (size_t c = 0; c < need.size(); ++c)
        if (t->columnWidth(static_cast<int>(c)) < need[c])
            t->setColumnWidth(static_cast<int>(c), need[c]);
}

// Fetches widths measured elsewhere (waiting for them if need be) and
// widens the columns to the texts that waited for them.
static void settleWidths(QTreeWidget* t)
{
    TextWidths* cache = FindWidths(t);
    if (!cache || !cache->later)
        return;
    const std::function<ListTextWidths()> later = std::exchange(cache->later, nullptr);
    const std::vector<UnmeasuredText> waiting = std::exchange(cache->waiting, {});
    for (QObject* o : cache->Painted())
        o->removeEventFilter(cache);
    ListTextWidths measured = later();
    TextWidths& widths = WidthsOf(t);
    // The list keeps what was measured elsewhere for its later refreshes.
    if (MeasuredInShownFont(t, measured.font)) {
        if (widths.widths.empty())
            widths.widths = std::move(measured.widths);
        else
            widths.widths.merge(measured.widths);
    }
    std::vector<int> need(static_cast<size_t>(std::max(1, t->columnCount())), 0);
    for (const UnmeasuredText& w : waiting)
        if (w.column < need.size())
            need[w.column] = std::max(need[w.column], TextWidth(widths, t, w.source) + w.extra);
    widenColumns(t, need);
}

bool TextWidths::eventFilter(QObject* watched, QEvent* event)
{
    // Before any of the list is drawn: the header and rows then paint at
    // their settled widths.
    if (event->type() == QEvent::Paint)
        settleWidths(static_cast<QTreeWidget*>(parent()));
    return QObject::eventFilter(watched, event);
}

// The width column `col` of item `it` needs: its text, the margins, and in
// the first column the row's image and check box.
static int neededWidth(const QTreeWidget* t, const QTreeWidgetItem* it, int col)
{
    int need = TextWidth(WidthsOf(t), t, FromQ(it->text(col))) + 2 * t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 12;
    if (col == 0 && !it->icon(0).isNull())
        need += t->iconSize().isValid() ? t->iconSize().width() + 6 : 22;
    if (col == 0 && (it->flags() & Qt::ItemIsUserCheckable))
        need += 22;
    return need;
}

static void widenToFit(QTreeWidget* t, int row, int col)
{
    const int need = neededWidth(t, t->topLevelItem(row), col);
    if (t->columnWidth(col) < need)
        t->setColumnWidth(col, need);
}

static bool hasCheckBoxes(const QTreeWidget* t) { return t->property(kListCheckBoxesProperty).toBool(); }

static void setRowImage(const QStringList& paths, QTreeWidgetItem* it, int image)
{
    it->setData(0, kListImageRole, image);
    it->setIcon(0, image >= 0 && image < paths.size() ? ListStatusIcon(paths[image]) : QIcon());
}

int CListCtrl::InsertItem(int row, const std::string& text, int image)
{
    auto* t = tree(m_widget);
    if (!t)
        return -1;
    const int at = (row < 0 || row > t->topLevelItemCount()) ? t->topLevelItemCount() : row;
    QTreeWidgetItem* it = NewListItem(hasCheckBoxes(t));
    it->setText(0, ToQ(text));
    t->insertTopLevelItem(at, it);
    if (image >= 0)
        SetItemImage(at, image);
    widenToFit(t, at, 0);
    return at;
}

struct CListRows::State {
    QTreeWidget* t = nullptr;
    ListRowShape::Data shape;
    std::unique_ptr<ListItemMaker> maker;
    int margin = 0, iconExtra = 0, checkExtra = 0;
    std::vector<int> need;
    TextWidths* widths = nullptr;
    // A column often repeats the text of the row above (stamps of scenarios
    // made together): its width is known without a look-up.
    std::vector<std::string> lastSource;
    std::vector<int> lastWidth, lastExtra;
    // Texts not measured yet when added: measured at Commit, so that texts
    // measured meanwhile on another thread need no measuring here.
    std::vector<UnmeasuredText> pending;
    std::function<ListTextWidths()> later;
    QList<QTreeWidgetItem*> items;

    // Notes the widths the texts of `row` need.
    void NoteWidths(const ListRow& row);
};

CListRows::CListRows(CListCtrl& list) : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    s.t = tree(list.widget());
    if (!s.t)
        return;
    s.shape = ListShapeOf(s.t, list.GetColumnCount());
    s.maker = std::make_unique<ListItemMaker>(s.shape);
    const size_t columns = s.shape.columns;
    // The same measure as neededWidth, with what is alike for every row taken once.
    s.margin = 2 * s.t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, s.t) + 12;
    s.iconExtra = s.t->iconSize().isValid() ? s.t->iconSize().width() + 6 : 22;
    s.checkExtra = s.shape.checkBoxes ? 22 : 0;
    s.need.assign(columns, 0);
    s.widths = &WidthsOf(s.t);
    s.lastSource.resize(columns);
    s.lastWidth.assign(columns, -1);
    s.lastExtra.assign(columns, -1);
}

CListRows::~CListRows() { qDeleteAll(m_state->items); }

void CListRows::State::NoteWidths(const ListRow& row)
{
    const size_t shown = std::min(std::max<size_t>(1, row.texts.size()), need.size());
    static const std::string kNone;
    for (size_t c = 0; c < shown; ++c) {
        const std::string& source = c < row.texts.size() ? row.texts[c] : kNone;
        const bool sameText = lastExtra[c] >= 0 && source == lastSource[c];
        if (!sameText) {
            lastSource[c] = source;
            const auto known = widths->widths.find(source);
            lastWidth[c] = known == widths->widths.end() ? -1 : known->second;
        }
        int extra = margin;
        if (c == 0) {
            if (row.image >= 0 && static_cast<size_t>(row.image) < shape.icons.size() &&
                !shape.icons[static_cast<size_t>(row.image)].isNull())
                extra += iconExtra;
            extra += checkExtra;
        }
        if (lastWidth[c] >= 0)
            need[c] = std::max(need[c], lastWidth[c] + extra);
        else if (!sameText || extra != lastExtra[c])
            pending.push_back({source, c, extra});
        lastExtra[c] = extra;
    }
}

void CListRows::Add(const ListRow& row)
{
    State& s = *m_state;
    if (!s.t)
        return;
    QTreeWidgetItem* it = s.maker->Make(row);
    s.NoteWidths(row);
    s.items.append(it);
}

void CListRows::Add(ListRowsAhead&& rows)
{
    State& s = *m_state;
    ListRowsAhead made = std::move(rows);
    if (!s.t)
        return;
    if (!made.m_shape.m_data || !(*made.m_shape.m_data == s.shape) || !made.m_items ||
        made.m_items->size() != made.m_rows.size()) {
        for (const ListRow& row : made.m_rows)
            Add(row);
        return;
    }
    std::vector<QTreeWidgetItem*>& items = *made.m_items;
    for (size_t i = 0; i < made.m_rows.size(); ++i) {
        s.NoteWidths(made.m_rows[i]);
        s.items.append(std::exchange(items[i], nullptr));
    }
    items.clear();
}

void CListRows::UseMeasuredTexts(std::function<ListTextWidths()> measured) { m_state->later = std::move(measured); }

void CListRows::Commit()
{
    State& s = *m_state;
    if (!s.t || s.items.isEmpty())
        return;
    if (s.later) {
        // The texts not measured yet wait for the widths being measured;
        // the list keeps those for its later refreshes.
        settleWidths(s.t);
        TextWidths& cache = *s.widths;
        cache.waiting = std::move(s.pending);
        cache.later = std::move(s.later);
        for (QObject* o : cache.Painted())
            o->installEventFilter(&cache);
    } else {
        for (const UnmeasuredText& p : s.pending)
            s.need[p.column] = std::max(s.need[p.column], TextWidth(*s.widths, s.t, p.source) + p.extra);
    }
    s.pending.clear();
    const QSignalBlocker block(s.t);
    s.t->addTopLevelItems(s.items);
    s.items.clear();
    widenColumns(s.t, s.need);
}

void CListCtrl::InsertItems(const std::vector<ListRow>& rows)
{
    if (!tree(m_widget) || rows.empty())
        return;
    CListRows batch(*this);
    for (const ListRow& row : rows)
        batch.Add(row);
    batch.Commit();
}

bool CListCtrl::SetItemText(int row, int col, const std::string& text)
{
    auto* t = tree(m_widget);
    if (!t || row < 0 || row >= t->topLevelItemCount() || col < 0 || col >= std::max(1, GetColumnCount()))
        return false;
    const QSignalBlocker block(t);
    t->topLevelItem(row)->setText(col, ToQ(text));
    widenToFit(t, row, col);
    return true;
}

std::string CListCtrl::GetItemText(int row, int col) const
{
    auto* t = tree(m_widget);
    if (!t || row < 0 || row >= t->topLevelItemCount())
        return {};
    return FromQ(t->topLevelItem(row)->text(col));
}

bool CListCtrl::SetItemImage(int row, int image)
{
    auto* t = tree(m_widget);
    if (!t || row < 0 || row >= t->topLevelItemCount())
        return false;
    const QSignalBlocker block(t);
    setRowImage(t->property(kListImagesProperty).toStringList(), t->topLevelItem(row), image);
    return true;
}

int CListCtrl::GetItemImage(int row) const
{
    auto* t = tree(m_widget);
    if (!t || row < 0 || row >= t->topLevelItemCount())
        return -1;
    const QVariant v = t->topLevelItem(row)->data(0, kListImageRole);
    return v.isValid() ? v.toInt() : -1;
}

bool CListCtrl::DeleteItem(int row)
{
    auto* t = tree(m_widget);
    if (!t || row < 0 || row >= t->topLevelItemCount())
        return false;
    settleWidths(t);
    const QSignalBlocker block(t);
    delete t->takeTopLevelItem(row);
    return true;
}

void CListCtrl::DeleteAllItems()
{
    if (auto* t = tree(m_widget)) {
        settleWidths(t);
        const QSignalBlocker block(t);
        t->clear();
    }
}

int CListCtrl::GetItemCount() const
{
    auto* t = tree(m_widget);
    return t ? t->topLevelItemCount() : 0;
}

bool CListCtrl::GetCheck(int row) const
{
    auto* t = tree(m_widget);
    return t && row >= 0 && row < t->topLevelItemCount() && t->topLevelItem(row)->checkState(0) == Qt::Checked;
}

bool CListCtrl::SetCheck(int row, bool check)
{
    auto* t = tree(m_widget);
    if (!t || row < 0 || row >= t->topLevelItemCount())
        return false;
    const QSignalBlocker block(t);
    t->topLevelItem(row)->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
    return true;
}

std::vector<int> CListCtrl::GetSelectedItems() const
{
    // From the selection itself, not a look at every row: a list of a
    // thousand scenarios is asked at every change of selection.
    std::vector<int> out;
    auto* t = tree(m_widget);
    if (!t || !t->selectionModel())
        return out;
    for (const QModelIndex& index : t->selectionModel()->selectedIndexes())
        if (index.column() == 0 && !index.parent().isValid())
            out.push_back(index.row());
    std::sort(out.begin(), out.end());
    return out;
}

int CListCtrl::GetSelectionMark() const
{
    const auto sel = GetSelectedItems();
    return sel.empty() ? -1 : sel.front();
}

bool CListCtrl::SetSelected(int row, bool select)
{
    auto* t = tree(m_widget);
    if (!t || row < 0 || row >= t->topLevelItemCount())
        return false;
    const QSignalBlocker block(t);
    t->topLevelItem(row)->setSelected(select);
    if (select)
        t->setCurrentItem(t->topLevelItem(row), 0, QItemSelectionModel::NoUpdate);
    return true;
}

void CListCtrl::SetItemData(int row, DWORD_PTR data)
{
    if (auto* t = tree(m_widget); t && row >= 0 && row < t->topLevelItemCount()) {
        const QSignalBlocker block(t);
        t->topLevelItem(row)->setData(0, kDataRole, QVariant::fromValue<qulonglong>(data));
    }
}

DWORD_PTR CListCtrl::GetItemData(int row) const
{
    auto* t = tree(m_widget);
    return t && row >= 0 && row < t->topLevelItemCount()
               ? DWORD_PTR(t->topLevelItem(row)->data(0, kDataRole).toULongLong())
               : 0;
}

void CListCtrl::EnsureVisible(int row)
{
    if (auto* t = tree(m_widget); t && row >= 0 && row < t->topLevelItemCount())
        t->scrollToItem(t->topLevelItem(row));
}
