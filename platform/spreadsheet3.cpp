/*
 * Joins a QTableView to a grid core whose cells count from 1, with row 0 for the column titles and
 * column 0 for the row headers, while Qt's indexes count from 0. An edit goes from the delegate's
 * editor to the model's setData, and the hooks set in the constructor turn its outcome into the
 * page's callbacks or a message box. Three positions are kept apart: the cursor that code reads
 * and writes through, the view's current cell, and the selection block in m_sel. The flags m_quiet
 * and m_leaveRefused carry a refused cell change from currentChanged to the click that caused it.
 */
#include "platform/spreadsheet3.h"

#include "platform/griddesign.h"
#include "platform/gridfile.h"
#include "platform/gridmodel.h"
#include "platform/prompter.h"
#include "platform/spreadsheet3print.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <QTimer>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Editors by cell type: they keep the user to the type while typing; the
// core still checks the whole text (and pastes) when the edit is committed.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(GridModel* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

    // The grid's constructor points this at PressButton. Left unset, a click on a button cell is
    // still used up but calls nothing.
    std::function<void(int col, int row)> buttonPressed;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        const CellFormat& f = m_model->core().format(GridModel::ColOf(index), GridModel::RowOf(index));
        switch (f.kind) {
        case CellKind::Integer: {
            // A spin box needs both ends of its range; a spin cell with one limit or none gets the
            // plain text field below.
            if (f.spin && f.hasMin && f.hasMax) {
                auto* spin = new QSpinBox(parent);
                spin->setRange(int(f.min), int(f.max));
                return spin;
            }
            auto* e = new QLineEdit(parent);
            // An optional sign and up to 15 digits. Empty text and a lone sign also match, so a
            // value can be cleared or begun; whether the finished text is a number is settled at
            // the commit.
            e->setValidator(new QRegularExpressionValidator(QRegularExpression("[+-]?\\d{0,15}"), e));
            return e;
        }
        case CellKind::Float: {
            auto* e = new QLineEdit(parent);
            // With 2 decimals the pattern ends in an optional point and up to 2 digits, so 12.34
            // can be typed and 12.345 cannot. With 0 decimals a bare point may still end the
            // number, as in "12.".
            QString places = f.decimals > 0 ? QString("(\\.\\d{0,%1})?").arg(f.decimals) : QString("\\.?");
            e->setValidator(new QRegularExpressionValidator(QRegularExpression("[+-]?\\d{0,8}" + places), e));
            return e;
        }
        case CellKind::Combo: {
            auto* cb = new QComboBox(parent);
            for (const auto& item : f.items)
                cb->addItem(QString::fromStdString(item));
            cb->setEditable(false);
            return cb;
        }
        case CellKind::Text: {
            auto* e = new QLineEdit(parent);
            // A length of 0 or less sets no limit, so the field keeps Qt's own.
            if (f.maxLength > 0)
                e->setMaxLength(f.maxLength);
            return e;
        }
        // Dates are typed freely, with no validator to hold back a half-typed one.
        case CellKind::Date:
            return new QLineEdit(parent);
        default:
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* cb = qobject_cast<QComboBox*>(editor)) {
            bool ok = false;
            // The value of a combo cell is the item's index as text: "2" selects the third item.
            // Text that is no number, an empty cell's included, selects none (-1), so the box does
            // not pretend that the first item was chosen.
            int i = index.data(GridModel::ValueRole).toString().toInt(&ok);
            cb->setCurrentIndex(ok ? i : -1);
        } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            // Text that is no whole number reads as 0, and the spin box then pulls it into its
            // range: with 5 to 10 an empty cell opens at 5.
            spin->setValue(index.data(Qt::EditRole).toString().toInt());
        } else if (auto* e = qobject_cast<QLineEdit*>(editor)) {
            e->setText(index.data(Qt::EditRole).toString());
        } else {
            QStyledItemDelegate::setEditorData(editor, index);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        QString text;
        // A combo commits the text of its item, not the index that setEditorData started from; it
        // is compared with, and written under, the edit role like the other editors' text.
        if (auto* cb = qobject_cast<QComboBox*>(editor))
            text = cb->currentText();
        else if (auto* spin = qobject_cast<QSpinBox*>(editor))
            text = QString::number(spin->value());
        else if (auto* e = qobject_cast<QLineEdit*>(editor))
            text = e->text();
        else
            return QStyledItemDelegate::setModelData(editor, model, index);
        if (text == index.data(Qt::EditRole).toString())
            return; // nothing changed: no Change event
        // The flag is up just while setData runs. The onValidate and onRefused hooks read it to
        // put their message box off until the editor is done; left up, it would delay the boxes
        // for edits made from code as well.
        m_model->m_editorCommit = true;
        const bool taken = model->setData(index, text, Qt::EditRole);
        m_model->m_editorCommit = false;
        if (!taken)
            QApplication::beep();
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int kind = index.data(GridModel::KindRole).toInt();
        if (kind == int(CellKind::Check))
            return paintCheck(painter, option, index);
        if (kind != int(CellKind::Button))
            return QStyledItemDelegate::paint(painter, option, index);
        QStyleOptionButton b;
        // One pixel is left free on each side, so the buttons of neighbouring cells do not touch.
        b.rect = option.rect.adjusted(1, 1, -1, -1);
        b.text = index.data(Qt::DisplayRole).toString();
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &b, painter);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        // A check box drawn where its cell's alignment puts it is clicked there too.
        if (index.data(GridModel::KindRole).toInt() == int(CellKind::Check) &&
            (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)) {
            auto* me = static_cast<QMouseEvent*>(event);
            // A click beside the box, with another mouse button or on a disabled cell is answered
            // with false: the value stays as it is.
            if (me->button() != Qt::LeftButton || !(index.flags() & Qt::ItemIsEnabled) ||
                !checkRect(option, index).contains(me->position().toPoint()))
                return false;
            if (event->type() == QEvent::MouseButtonDblClick)
                return true; // the second click of a double click does not toggle back
            // The new state is the opposite of what the model holds now, and it goes through
            // setData, so a click on the box takes the same way as PressButton.
            const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
        if (index.data(GridModel::KindRole).toInt() == int(CellKind::Button) &&
            event->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            // The release must fall inside the cell, so a press can be called off by dragging
            // away. The event is used up in either case and does not reach the base class.
            if (me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint()) && buttonPressed)
                buttonPressed(GridModel::ColOf(index), GridModel::RowOf(index));
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    // The check indicator's place: the style's size, at the cell's alignment.
    QRect checkRect(const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        // The style is asked for the indicator with the cell's full option, but just its size is
        // used. The place comes from the cell's horizontal alignment, centred vertically: a 16
        // pixel box centred in a cell 100 wide starts 42 pixels in. Painting and clicking both
        // call this, so they agree on the place.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, opt.widget);
        const Qt::Alignment h =
            Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
        return QStyle::alignedRect(opt.direction, h | Qt::AlignVCenter, box.size(), option.rect);
    }

    void paintCheck(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        const QRect box = checkRect(option, index);
        // The cell (background, selection, focus) without its check, then the check in its place.
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        // A fresh option for the box, since opt has just lost its check feature; its rectangle
        // shrinks from the cell to the box.
        QStyleOptionViewItem check = option;
        initStyleOption(&check, index);
        check.rect = box;
        // The cell drawn above already shows the focus; without this the style could draw it again
        // around the box.
        check.state = check.state & ~QStyle::State_HasFocus;
        check.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, opt.widget);
    }

    GridModel* m_model;
};

// Windows virtual-key codes the pages test (46 = Delete).
int VirtualKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: break;
    }
    // Both systems number the function keys in sequence, so the distance from F1 carries over: F5
    // is 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return 112 + (qtKey - Qt::Key_F1);
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey; // the same codes as ASCII
    // Other keys give the low 16 bits of Qt's own code, which need not be a Windows code; a page
    // that tests for a further key needs it in the switch above.
    return qtKey & 0xFFFF;
}

} // namespace

// The model is built on m_core and keeps working on it, so the core has to exist first and outlast
// the model; the destructor sees to the second half.
CSpreadSheet3::CSpreadSheet3(QWidget* parent) : QTableView(parent), m_core(1, 1)
{
    m_model = new GridModel(m_core, this);
    setModel(m_model);
    auto* delegate = new GridDelegate(m_model, this);
    delegate->buttonPressed = [this](int col, int row) { PressButton(col, row); };
    setItemDelegate(delegate);

    // Uniform rows, scrolled a row at a time: a 2,000,000-row grid scrolls
    // without measuring its rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One height for all rows, taken from the font with 6 pixels to spare.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A click selects; typing, F2 or a double click edits. (An edit opened
    // by a second click waits out the double-click time, and keys typed
    // meanwhile would be lost.)
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);

    m_model->onValidate = [this](int col, int row, const std::string& text) {
        if (!onValidateEdit)
            return true;
        // The page answers with the text of its refusal; empty text means that the edit is taken.
        const std::string refusal = onValidateEdit(col, row, text);
        if (refusal.empty())
            return true;
        // A box opened while the in-cell editor commits would run its loop
        // under the editor, which the view may delete meanwhile: it waits.
        if (m_model->m_editorCommit)
            QTimer::singleShot(0, this, [refusal] { AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION); });
        else
            AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        return false;
    };
    // Typing the grid cannot take is refused aloud, naming the column and why;
    // values set from code are kept as given.
    m_model->onRefused = [this](int col, int row, const std::string& text, const std::string& reason) {
        const std::string message = RefusedEditText(col, row, text, reason);
        if (m_model->m_editorCommit)
            QTimer::singleShot(0, this, [message] { AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION); });
        else
            AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    };
    m_model->onCommitted = [this](int col, int row) {
        // A check box reports its new state first, 1 or 0, and Change follows, so a page that
        // handles both sees ButtonClicked before Change. The value is read back from the core,
        // where the commit has put it.
        if (m_core.format(col, row).kind == CellKind::Check && onButtonClicked)
            onButtonClicked(col, row, m_core.value(col, row) == "1" ? 1 : 0);
        if (onChange)
            onChange(col, row);
    };
    m_model->tipProvider = [this](int col, int row) -> QString {
        if (!onTextTipFetch)
            return {};
        int multiLine = 0, width = 0;
        std::string text;
        // The page has to ask for the tip: unless the callback sets show, its text is dropped.
        bool show = false;
        onTextTipFetch(col, row, multiLine, width, text, show);
        return show ? QString::fromStdString(text) : QString();
    };

    // The mouse press has moved the current cell before this signal comes, so currentChanged has
    // already set the flag if the page refused the move. Reading it also clears it; otherwise the
    // next good click would be lost.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        // A click whose cell LeaveCell refused is no click on that cell.
        if (std::exchange(m_leaveRefused, false))
            return;
        if (onClick)
            onClick(GridModel::ColOf(i), GridModel::RowOf(i));
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (onDblClick)
            onDblClick(GridModel::ColOf(i), GridModel::RowOf(i));
    });
    connect(horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int) {
        // The view may have selected the column before the kind is known here, and in a grid of
        // one column or one row the block depends on the kind. So it is worked out again;
        // onBlockSelected stays silent if nothing changed.
        m_selKind = SelKind::Cols;
        updateSelectionBlock();
    });
    connect(verticalHeader(), &QHeaderView::sectionPressed, this, [this](int) {
        m_selKind = SelKind::Rows;
        updateSelectionBlock();
    });
    // Sections count from 0 and the page's columns from 1; row 0 says that the title was clicked.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) {
        if (onClick)
            onClick(s + 1, 0);
    });
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int s) {
        if (onClick)
            onClick(0, s + 1);
    });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int s) {
        if (onDblClick)
            onDblClick(s + 1, 0);
    });
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int s) {
        if (onDblClick)
            onDblClick(0, s + 1);
    });
    // Right clicks on the titles: type 1 for a column title, 2 for a row number.
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        const QPoint g = horizontalHeader()->mapToGlobal(p);
        // Beyond the last title logicalIndexAt gives -1, so the page is told column 0.
        RightClickCell(horizontalHeader()->logicalIndexAt(p) + 1, 0, g.x(), g.y());
    });
    connect(verticalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        const QPoint g = verticalHeader()->mapToGlobal(p);
        RightClickCell(0, verticalHeader()->logicalIndexAt(p) + 1, g.x(), g.y());
    });
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o, int first, int last) {
        // Any change of a row header refits the whole header column. For titles, sections first to
        // last are columns first + 1 to last + 1, and setting the same width again makes
        // SetColWidth measure the new title.
        if (o == Qt::Vertical) {
            fitRowHeaders();
            return;
        }
        // A title set later (a date in it, say) widens its column as one set at first.
        for (int c = std::max(first, 0) + 1; c <= last + 1 && c <= m_core.maxCols(); ++c)
            if (m_core.colWidth(c) > 0)
                SetColWidth(c, m_core.colWidth(c));
    });
    // The view follows a grid reset (new shape, loaded file) with its widths.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this]() {
        // Starts at 0 to take in the row headers. A column with no width of its own is skipped and
        // keeps the one the view gives it.
        for (int c = 0; c <= m_core.maxCols(); ++c)
            if (m_core.colWidth(c) > 0)
                SetColWidth(c, m_core.colWidth(c));
        // Four zeros mean that nothing is selected; selectionBlock then falls back to the active
        // cell.
        m_sel = {0, 0, 0, 0};
    });
}

CSpreadSheet3::~CSpreadSheet3()
{
    // The model observes the core, which goes first as a member: detach now.
    setModel(nullptr);
    // The model is a child of this widget, so left alone it would be deleted by the QObject
    // destructor, which runs after the members are gone.
    delete m_model;
    m_model = nullptr;
}

void CSpreadSheet3::ApplyDesign(const GridDesign& design)
{
    ApplyGridDesign(m_core, design);
    m_deleteRemovesRows = design.deleteRemovesRows;
    // The headers are shown or hidden before the widths are set, because headerTextWidth counts a
    // hidden header as 0: in the other order the titles would not be measured by their new
    // visibility.
    horizontalHeader()->setVisible(design.colHeaders);
    verticalHeader()->setVisible(design.rowHeaders);
    for (int c = 0; c <= m_core.maxCols(); ++c)
        if (m_core.colWidth(c) > 0)
            SetColWidth(c, m_core.colWidth(c));
}

// ---- cursor ---------------------------------------------------------------------

std::string CSpreadSheet3::GetText() const
{
    // Titles are read from the model and not from the core, so the result is the text the header
    // displays. Model sections count from 0, hence the - 1.
    if (m_row == 0)
        return m_model->headerData(m_col - 1, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
    if (m_col == 0)
        return m_model->headerData(m_row - 1, Qt::Vertical, Qt::DisplayRole).toString().toStdString();
    return m_core.displayText(m_col, m_row);
}

std::string CSpreadSheet3::GetValue() const
{
    if (m_row == 0 || m_col == 0)
        return GetText();
    // The stored value, where GetText gives the cell as it is displayed; for titles the two are
    // the same.
    return m_core.value(m_col, m_row);
}

void CSpreadSheet3::SetText(const std::string& text)
{
    // Writes straight to the core and not through the model's setData, the way of user edits and
    // EditCell. Row 0 is tested first, so it takes the title even when the column is 0 as well.
    if (m_row == 0)
        m_core.setHeader(m_col, text);
    else if (m_col == 0)
        m_core.setRowHeader(m_row, text);
    else
        m_core.setValue(m_col, m_row, text);
}

void CSpreadSheet3::SetValue(const std::string& value)
{
    SetText(value);
}

void CSpreadSheet3::SetReDraw(bool on)
{
    m_model->setSuspended(!on);
}

bool CSpreadSheet3::GetReDraw() const
{
    return !m_model->suspended();
}

void CSpreadSheet3::SetMaxCols(int n)
{
    m_core.setMaxCols(n);
}

int CSpreadSheet3::GetActiveCol() const
{
    QModelIndex i = currentIndex();
    // With no current cell the answer is 1, a column that callers can use, rather than 0, which
    // would mean the row headers.
    return i.isValid() ? GridModel::ColOf(i) : 1;
}

int CSpreadSheet3::GetActiveRow() const
{
    QModelIndex i = currentIndex();
    return i.isValid() ? GridModel::RowOf(i) : 1;
}

void CSpreadSheet3::SetActiveCell(int col, int row)
{
    if (col < 1 || row < 1 || col > m_core.maxCols() || row > m_core.maxRows())
        return;
    // The model can show fewer rows than the core has, so the row is brought in before an index is
    // made for it.
    m_model->ensureRowShown(row);
    // setCurrentIndex calls currentChanged before it returns. The flag keeps a move made by code
    // from asking onLeaveCell, which could refuse it.
    m_quiet = true;
    setCurrentIndex(m_model->cellIndex(col, row));
    m_quiet = false;
}

int CSpreadSheet3::GetTopRow() const
{
    // The view scrolls by items, so the bar's value is the number of rows above the top one: a
    // value of 9 means row 10.
    return verticalScrollBar()->value() + 1;
}

void CSpreadSheet3::SetTopRow(int row)
{
    if (row < 1 || row > m_core.maxRows())
        return;
    // The bar cuts a value down to its maximum. Rows are therefore added below the wanted one, and
    // updateGeometries lets the bar learn of them, before its value is set; otherwise a far row
    // would not reach the top.
    m_model->ensureRowShown(row + GridModel::kSpareRows);
    updateGeometries();
    verticalScrollBar()->setValue(row - 1);
}

GridBlock CSpreadSheet3::cursorBlock() const
{
    // The second corner counts in block mode alone; without it the cursor is one cell, whatever
    // m_col2 and m_row2 still hold.
    if (m_blockMode)
        return {m_col, m_row, m_col2, m_row2};
    return {m_col, m_row, m_col, m_row};
}

void CSpreadSheet3::SetAction(int action)
{
    // Clearing and the row actions work on the cursor's block, set by code; copy, cut and paste
    // work on what the user has selected.
    const GridBlock b = cursorBlock();
    switch (action) {
    case ActionClear:
        m_core.clear(b);
        break;
    case ActionDeleteRow:
        // Titles cannot be deleted, so row 0 or less does nothing. A block without a last row
        // deletes its first row alone.
        if (b.row1 >= 1)
            m_core.deleteRows(b.row1, b.row2 >= 1 ? b.row2 : b.row1);
        break;
    case ActionInsertRow:
        // As many rows as the block is high: rows 4 to 6 insert 3 at row 4. A last row above the
        // first counts as one row.
        if (b.row1 >= 1)
            m_core.insertRows(b.row1, b.row2 >= b.row1 ? b.row2 - b.row1 + 1 : 1);
        break;
    case ActionRecalc:
        m_core.recalc();
        break;
    case ActionDeselect:
        clearSelection();
        m_sel = {0, 0, 0, 0};
        break;
    case ActionCopy:
        copySelection(false);
        break;
    case ActionCut:
        copySelection(true);
        break;
    case ActionPaste:
        pasteAtSelection();
        break;
    default:
        break;
    }
}

// ---- selection -------------------------------------------------------------------

void CSpreadSheet3::SetSelection(int col1, int row1, int col2, int row2)
{
    const int cols = m_core.maxCols();
    // A first column below 1 means whole rows, a first row below 1 whole columns: (-1, 3, -1, 5)
    // selects rows 3 to 5 across all columns, and both together select everything.
    const bool wholeRows = col1 < 1, wholeCols = row1 < 1;
    if (wholeCols && wholeRows)
        return selectAll();
    int c1 = wholeRows ? 1 : col1, c2 = wholeRows ? cols : std::max(col1, col2);
    // Whole columns end at the last row the model shows, which is also what updateSelectionBlock
    // compares with to recognise them. A last row or column smaller than the first is raised to
    // it, so (2, 5, 0, 0) is the one cell in column 2, row 5.
    int r1 = wholeCols ? 1 : row1, r2 = wholeCols ? m_model->rowCount() : std::max(row1, row2);
    if (!wholeCols)
        m_model->ensureRowShown(r2);
    // Set before select(), which runs updateSelectionBlock through selectionChanged before it
    // returns.
    m_selKind = wholeRows ? SelKind::Rows : wholeCols ? SelKind::Cols : SelKind::Cells;
    QItemSelection sel(m_model->cellIndex(c1, r1), m_model->cellIndex(c2, r2));
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

void CSpreadSheet3::updateSelectionBlock()
{
    const QItemSelection sel = selectionModel() ? selectionModel()->selection() : QItemSelection();
    GridBlock old = m_sel;
    if (sel.isEmpty()) {
        m_sel = {0, 0, 0, 0};
        return;
    }
    // The block is the rectangle around all selected ranges: column 2, row 2 and column 4, row 5
    // picked apart give columns 2 to 4, rows 2 to 5, with the unselected cells between them.
    int top = INT32_MAX, left = INT32_MAX, bottom = -1, right = -1;
    for (const QItemSelectionRange& r : sel) {
        top = std::min(top, r.top());
        left = std::min(left, r.left());
        bottom = std::max(bottom, r.bottom());
        right = std::max(right, r.right());
    }
    const bool allCols = left == 0 && right == m_core.maxCols() - 1;
    const bool allRows = top == 0 && bottom == m_model->rowCount() - 1;
    GridBlock b{left + 1, top + 1, right + 1, bottom + 1};
    // -1 stands for a whole row, or below for a whole column. In a grid of one column every cell
    // fills its row, so there the kind of the last selection decides whether a row or a cell is
    // meant.
    if (allCols && (m_core.maxCols() > 1 || m_selKind == SelKind::Rows))
        b.col1 = b.col2 = -1;
    if (allRows && (m_model->rowCount() > 1 || m_selKind == SelKind::Cols))
        b.row1 = b.row2 = -1;
    m_sel = b;
    // A single cell is no block and is not reported; whole rows and columns are, as their -1 fails
    // the test for > 0.
    const bool single = b.col1 == b.col2 && b.row1 == b.row2 && b.col1 > 0 && b.row1 > 0;
    // Comparing with the block before keeps one gesture that comes here twice, by selectionChanged
    // and by a header press, from being reported twice.
    if (!single && onBlockSelected &&
        (old.col1 != b.col1 || old.row1 != b.row1 || old.col2 != b.col2 || old.row2 != b.row2))
        onBlockSelected(b.col1, b.row1, b.col2, b.row2);
}

void CSpreadSheet3::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    updateSelectionBlock();
}

GridBlock CSpreadSheet3::selectionBlock() const
{
    // With nothing selected the active cell is the block, so copy, cut and paste have a target.
    // Whole rows and columns are passed on with their -1.
    if (m_sel.col1 == 0 && m_sel.row1 == 0)
        return {GetActiveCol(), GetActiveRow(), GetActiveCol(), GetActiveRow()};
    return m_sel;
}

void CSpreadSheet3::copySelection(bool cut)
{
    const GridBlock b = selectionBlock();
    // The text is taken before the clearing, which would empty the very cells it is read from.
    QGuiApplication::clipboard()->setText(QString::fromStdString(m_core.copyText(b)));
    if (cut)
        m_core.clear(b);
}

void CSpreadSheet3::pasteAtSelection()
{
    const GridBlock b = selectionBlock();
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    if (text.empty())
        return;
    // Just the top left corner of the selection counts; the text decides how far the paste
    // reaches. The -1 of a whole row or column becomes 1, so a paste on row 3 starts in its first
    // column.
    GridResult r = m_core.pasteText(std::max(1, b.col1), std::max(1, b.row1), text);
    if (r.refused > 0)
        QApplication::beep();
}

// ---- formats -----------------------------------------------------------------------

void CSpreadSheet3::SetCellFormat(const CellFormat& f)
{
    // Formats, like the locks and colours below, go to the cursor's cell or block, not to what the
    // user has selected.
    m_core.setFormat(cursorBlock(), f);
}

void CSpreadSheet3::SetLock(bool locked)
{
    m_core.setLock(cursorBlock(), locked);
}

void CSpreadSheet3::SetBackColor(WinColor color)
{
    m_core.setBackColor(cursorBlock(), color);
}

int CSpreadSheet3::pixelsForChars(double chars) const
{
    // Average character width times the count, and 8 pixels of padding: 10 characters at 7 pixels
    // make 78.
    return int(std::lround(chars * fontMetrics().averageCharWidth())) + 8;
}

void CSpreadSheet3::SetColWidth(int col, double chars)
{
    if (col < 0 || col > m_core.maxCols())
        return;
    // The core keeps the width even when it is 0 or less; the view's column is then left as it is,
    // and later refits skip it.
    m_core.setColWidth(col, chars);
    if (chars <= 0)
        return;
    // Column 0 is the row header, which the view keeps as a header and not as a column. The others
    // get the wider of the asked width and their title, so a column can come out wider than asked
    // for.
    if (col == 0)
        fitRowHeaders();
    else
        setColumnWidth(col - 1, std::max(pixelsForChars(chars), headerTextWidth(col)));
}

int CSpreadSheet3::headerTextWidth(int col) const
{
    const QHeaderView* header = horizontalHeader();
    if (header->isHidden())
        return 0;
    const QString title = QString::fromStdString(m_core.header(col));
    const bool wraps = header->defaultAlignment() & Qt::TextWordWrap;
    // The current column's title is drawn bold: measured so, it fits either way.
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    int widest = 0;
    // Each line of a title is measured by itself, and where the header wraps, each word: "Net
    // weight" needs room for "weight" if it wraps, for the whole text if not.
    for (const QString& line : title.split(QLatin1Char('\n')))
        for (const QString& piece : wraps ? line.split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList{line})
            widest = std::max(widest, fm.horizontalAdvance(piece));
    // A column without a title asks for nothing, not even the margins, so its width in characters
    // decides alone.
    if (widest == 0)
        return 0;
    // The style's margins around a title, each side, and a little to spare.
    return widest + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
}

void CSpreadSheet3::fitRowHeaders()
{
    const double chars = m_core.colWidth(0);
    if (chars <= 0)
        return;
    // The current row's header is drawn bold: its size hint measures the texts
    // in bold, so a header wide enough by characters can still need more.
    verticalHeader()->setFixedWidth(std::max(pixelsForChars(chars), verticalHeader()->sizeHint().width()));
}

double CSpreadSheet3::GetMaxTextColWidth(int col) const
{
    size_t widest = 0;
    auto measure = [&widest](const std::string& s) {
        size_t start = 0;
        for (;;) {
            size_t nl = s.find('\n', start);
            // The longest line counts, not the whole text: "ab" above "cdef" gives 4.
            widest = std::max(widest, (nl == std::string::npos ? s.size() : nl) - start);
            if (nl == std::string::npos)
                break;
            start = nl + 1;
        }
    };
    measure(m_core.header(col));
    // Rows after the core's last data row are not visited, which keeps this from walking the full
    // height of a very tall grid.
    const int rows = m_core.dataRowCount();
    for (int r = 1; r <= rows; ++r)
        measure(col == 0 ? m_core.rowHeader(r) : m_core.displayText(col, r));
    // In characters, the unit SetColWidth takes, with half a character to spare; a column of empty
    // texts gives 0.5.
    return double(widest) + 0.5;
}

void CSpreadSheet3::Sort(int col1, int row1, int col2, int row2, int key1, bool ascending1, int key2,
                         bool ascending2)
{
    m_core.sort({col1, row1, col2, row2}, {key1, ascending1}, {key2, ascending2});
}

// ---- files -------------------------------------------------------------------------

bool CSpreadSheet3::SaveTabFile(const std::string& path)
{
    nivor::FileResult r = nivor::WriteFileAtomic(path, m_core.tabText());
    // Also stored after a success, so an earlier failure's message does not linger.
    m_lastError = r.error;
    return r.ok;
}

bool CSpreadSheet3::SaveToFile(const std::string& path, bool dataOnly)
{
    return SaveGridFile(m_core, path, dataOnly, m_lastError);
}

bool CSpreadSheet3::LoadFromFile(const std::string& path)
{
    return LoadGridFile(m_core, path, m_lastError);
}

bool CSpreadSheet3::Print(const GridPrintSettings& settings)
{
    return PrintGrid(m_core, settings, m_lastError);
}

// ---- the user's gestures ------------------------------------------------------------

bool CSpreadSheet3::EditCell(int col, int row, const std::string& text)
{
    if (col < 1 || row < 1 || col > m_core.maxCols() || row > m_core.maxRows())
        return false;
    m_model->ensureRowShown(row);
    // The same setData as the in-cell editor uses, so the same hooks can refuse the text.
    // m_editorCommit is down here, so a refusal opens its box at once, and the result is false.
    return m_model->setData(m_model->cellIndex(col, row), QString::fromStdString(text), Qt::EditRole);
}

void CSpreadSheet3::ClickCell(int col, int row)
{
    if (row == 0 && col >= 1) {
        // The kind is set before the selection in each branch, because selecting runs
        // updateSelectionBlock straight away.
        m_selKind = SelKind::Cols;
        selectColumn(col - 1);
    } else if (col == 0 && row >= 1) {
        m_selKind = SelKind::Rows;
        m_model->ensureRowShown(row);
        selectRow(row - 1);
    } else if (col >= 1 && row >= 1) {
        m_selKind = SelKind::Cells;
        m_model->ensureRowShown(row);
        setCurrentIndex(m_model->cellIndex(col, row));
        // The page may have refused to leave the old cell during setCurrentIndex; then the click
        // is not reported, just as with the mouse.
        if (std::exchange(m_leaveRefused, false))
            return;
    }
    if (onClick)
        onClick(col, row);
}

void CSpreadSheet3::DoubleClickCell(int col, int row)
{
    if (onDblClick)
        onDblClick(col, row);
}

void CSpreadSheet3::RightClickCell(int col, int row, int x, int y)
{
    // Type 0 is a click on a cell; row 0 is tested first, so with both at 0 the type is 1.
    if (onRightClick)
        onRightClick(row == 0 ? 1 : col == 0 ? 2 : 0, col, row, x, y);
}

void CSpreadSheet3::PressButton(int col, int row)
{
    if (m_core.isLocked(col, row))
        return;
    const CellKind kind = m_core.format(col, row).kind;
    if (kind == CellKind::Button) {
        // A button has no state, so it reports 0; for a check box the last argument is the new
        // state, sent by the commit hook.
        if (onButtonClicked)
            onButtonClicked(col, row, 0);
    } else if (kind == CellKind::Check) {
        // Through the model, as the check box's own click goes: Change and
        // ButtonClicked follow from the commit.
        const bool on = m_core.value(col, row) == "1";
        m_model->setData(m_model->cellIndex(col, row), on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
}

// ---- view events ---------------------------------------------------------------------

void CSpreadSheet3::keyPressEvent(QKeyEvent* e)
{
    // The page hears of the key before the grid acts on it, Enter and the clipboard keys included.
    // The modifiers add up as bits: Shift 1, Ctrl 2, Alt 4, so Ctrl and Shift give 3.
    if (onKeyDown) {
        int shift = 0;
        if (e->modifiers() & Qt::ShiftModifier)
            shift |= 1;
        if (e->modifiers() & Qt::ControlModifier)
            shift |= 2;
        if (e->modifiers() & Qt::AltModifier)
            shift |= 4;
        onKeyDown(VirtualKey(e->key()), shift);
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter commits the cell and moves down, as in a spreadsheet; it
        // never reaches the dialog's default button. During an edit the
        // editor's commit is already queued: move once it has landed.
        e->accept();
        QPointer<CSpreadSheet3> self(this);
        auto moveDown = [self] {
            if (!self)
                return;
            // The current cell is read when the move runs, not when the key is pressed, since a
            // queued move comes later. On the last shown row the cursor stays.
            const QModelIndex at = self->currentIndex();
            if (!at.isValid() || at.row() + 1 >= self->model()->rowCount())
                return;
            self->setCurrentIndex(self->model()->index(at.row() + 1, at.column()));
        };
        if (state() == QAbstractItemView::EditingState)
            QMetaObject::invokeMethod(this, moveDown, Qt::QueuedConnection);
        else
            moveDown();
        return;
    }
    // Taken before the base class, whose own Copy would put just the current cell's text on the
    // clipboard and not the block.
    if (e->matches(QKeySequence::Copy))
        return SetAction(ActionCopy);
    if (e->matches(QKeySequence::Cut))
        return SetAction(ActionCut);
    if (e->matches(QKeySequence::Paste))
        return SetAction(ActionPaste);
    QTableView::keyPressEvent(e);
}

void CSpreadSheet3::contextMenuEvent(QContextMenuEvent* e)
{
    const QModelIndex i = indexAt(e->pos());
    // A right click on the empty area beside or below the cells is not reported.
    if (!i.isValid())
        return;
    RightClickCell(GridModel::ColOf(i), GridModel::RowOf(i), e->globalPos().x(), e->globalPos().y());
}

void CSpreadSheet3::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // One row more than the current one is made ready, so that the Down key or Enter has a row to
    // move to in a grid that shows part of its rows.
    if (current.isValid())
        m_model->ensureRowShown(GridModel::RowOf(current) + 1);
    // The page is asked just about moves between two real cells: not for the first cell that
    // becomes current, nor when a reset leaves none.
    if (m_quiet || !onLeaveCell || !previous.isValid() || !current.isValid())
        return;
    bool cancel = false;
    onLeaveCell(GridModel::ColOf(previous), GridModel::RowOf(previous), GridModel::ColOf(current),
                GridModel::RowOf(current), cancel);
    if (cancel) {
        // The move has already happened, so a refusal is carried out by going back. This flag
        // tells the click handlers to drop the click, and m_quiet keeps the way back, which comes
        // through this method again, from asking the page once more.
        m_leaveRefused = true;
        m_quiet = true;
        selectionModel()->setCurrentIndex(previous, QItemSelectionModel::ClearAndSelect);
        m_quiet = false;
    }
}

std::string CSpreadSheet3::RefusedEditText(int col, int row, const std::string& text, const std::string& reason) const
{
    // A title may run over several lines; breaks become spaces, so "Net" above "weight" reads "Net
    // weight, row 4" in the message.
    std::string column = m_core.header(col);
    for (char& c : column)
        if (c == '\n' || c == '\r')
            c = ' ';
    column = nivor::Trim(column);
    // A blank title gives way to numbers, as in "Row 4, column 3". The text is quoted without its
    // outer spaces, and the reason follows in brackets.
    return (column.empty() ? nivor::StrFormat("Row %d, column %d", row, col) : column + nivor::StrFormat(", row %d", row)) +
           ": \"" + nivor::Trim(text) + "\" was not taken (" + reason + ").\nThe cell keeps its value.";
}
