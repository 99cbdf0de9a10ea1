/*
 * Builds a dialog's controls as Qt widgets from a template, lays them out, and turns Qt signals
 * and events into notifications addressed by control id. CreateControls hands each spec in order
 * to AddControl, which makes the widget, registers it with a handle and places it. Placement
 * depends on that order, because the grid cursor, the running radio group and the last created
 * widget carry over from one control to the next. Signals and filtered events meet in dispatch,
 * which looks up a handler by code and id, while context menus are called straight from the
 * filter. The counter m_lockNotify silences both whenever it is above zero.
 */
#include "platform/controlshost.h"

#include "platform/bitmappicture.h"
#include "platform/controls_lists.h"
#include "platform/controls_ranges.h"
#include "platform/controls_widgets.h"
#include "platform/ddx.h"
#include "platform/prompter.h"
#include "platform/reportlist.h"

#include <QAbstractScrollArea>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

// Delivers focus loss, clicks on statics and context menus, which Qt gives
// as events rather than signals.
class HostEventFilter : public QObject {
public:
    HostEventFilter(CControlsHost* host, QObject* parent) : QObject(parent), m_host(host) {}

protected:
    // Finds the control through the id property that RegisterControl puts on the widget and on its
    // viewport or inner line edit, so one filter serves them all. Returning true swallows the
    // event; false lets the widget handle it as usual.
    bool eventFilter(QObject* watched, QEvent* ev) override
    {
        const QVariant idv = watched->property("nivorId");
        if (!idv.isValid())
            return false;
        const int id = idv.toInt();
        switch (ev->type()) {
        case QEvent::FocusOut:
            m_host->dispatch(Notify::KillFocus, id);
            break;
        case QEvent::MouseButtonRelease:
            // Labels have no click signal of their own. Buttons do, and dispatching for them here
            // as well would deliver each click twice.
            if (qobject_cast<QLabel*>(watched))
                m_host->dispatch(Notify::Clicked, id);
            break;
        case QEvent::KeyPress: {
            // Enter on a list acts as a double click on its current item
            // (the project window's scenario list opens the scenario).
            const int key = static_cast<QKeyEvent*>(ev)->key();
            // The key is swallowed only when a double-click handler exists and notifications are
            // not locked. Otherwise it goes on to the list and from there to the dialog.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
                (qobject_cast<ReportListView*>(watched) || qobject_cast<QListWidget*>(watched)) &&
                m_host->m_handlers.count({int(Notify::DblClk), id}) && m_host->m_lockNotify == 0) {
                m_host->dispatch(Notify::DblClk, id);
                return true;
            }
            break;
        }
        case QEvent::ContextMenu: {
            auto it = m_host->m_contextMenus.find(id);
            // Without a registered handler the event passes through, so an edit keeps Qt's
            // built-in menu.
            if (it != m_host->m_contextMenus.end() && m_host->m_lockNotify == 0) {
                const QPoint p = static_cast<QContextMenuEvent*>(ev)->globalPos();
                it->second(p.x(), p.y());
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    CControlsHost* m_host;
};

namespace {
// The class chosen here is a contract: AddControl casts a Bitmap handle to CBitmapPicture and the
// radio functions cast a Radio handle to CButton, both with static_cast. The caller owns the
// result.
CWnd* makeHandle(Ctl kind, QWidget* w, int id)
{
    switch (kind) {
    case Ctl::Static:
    case Ctl::GroupBox: return new CStatic(w, id);
    case Ctl::Edit: return new CEdit(w, id);
    case Ctl::Button:
    case Ctl::CheckBox:
    case Ctl::Radio:
    case Ctl::IconButton: return new CButton(w, id);
    case Ctl::Combo: return new CComboBox(w, id);
    case Ctl::List: return new CListBox(w, id);
    case Ctl::CheckList: return new CCheckListBox(w, id);
    case Ctl::Report: return new CListCtrl(w, id);
    case Ctl::Spin: return new CSpinButtonCtrl(w, id);
    case Ctl::Slider: return new CSliderCtrl(w, id);
    case Ctl::Progress: return new CProgressCtrl(w, id);
    case Ctl::DatePicker: return new CDateTimeCtrl(w, id);
    case Ctl::Tab: return new CTabCtrl(w, id);
    case Ctl::Bitmap: return new CBitmapPicture(w, id);
    }
    return new CWnd(w, id);
}

// Makes the bare widget with the settings that depend on kind and style. Caption text, id,
// signals, position and the Disabled and Hidden styles are applied afterwards by AddControl and
// the methods it calls.
QWidget* makeWidget(const ControlSpec& s, QWidget* parent)
{
    const unsigned st = s.style;
    switch (s.kind) {
    case Ctl::Static: {
        auto* l = new QLabel(parent);
        // Text that looks like markup is shown as written; by default a label guesses whether its
        // text is rich text.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap((st & Sty::MultiLine) || s.caption.find('\n') != std::string::npos);
        if (st & Sty::RightAlign)
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A label of several lines keeps their room when a shorter text
        // replaces them ("Checking Row: 12"), as a control of fixed size
        // does: the controls below it stay where the user aims.
        if (const long lines = std::count(s.caption.begin(), s.caption.end(), '\n'); lines > 0)
            l->setMinimumHeight(static_cast<int>(lines + 1) * l->fontMetrics().lineSpacing());
        return l;
    }
    case Ctl::GroupBox: return new QGroupBox(parent);
    case Ctl::Edit: {
        // A multi-line edit is a different Qt class from a single-line one, so code that casts to
        // QLineEdit does not see it; connectSignals has a branch for each.
        if (st & Sty::MultiLine) {
            auto* p = new QPlainTextEdit(parent);
            p->setReadOnly(st & Sty::ReadOnly);
            // Tab moves on, as in every other field: a tab typed into a
            // description would be saved into the project file.
            p->setTabChangesFocus(true);
            return p;
        }
        auto* e = new ElidingLineEdit(parent);
        e->setReadOnly(st & Sty::ReadOnly);
        if (st & Sty::Number)
            EditValidatorOf(e)->digitsOnly = true;
        if (st & Sty::Password)
            e->setEchoMode(QLineEdit::Password);
        if (st & Sty::RightAlign)
            e->setAlignment(Qt::AlignRight);
        return e;
    }
    case Ctl::Button:
    case Ctl::IconButton: {
        auto* b = new QPushButton(parent);
        b->setAutoDefault(true);
        // The OK button answers Enter even when the template does not mark it DefPush.
        if (s.id == IDOK || (st & Sty::DefPush))
            b->setDefault(true);
        if (s.kind == Ctl::IconButton)
            b->setIconSize(QSize(64, 64));
        return b;
    }
    case Ctl::CheckBox: return new QCheckBox(parent);
    case Ctl::Radio: {
        QRadioButton* r = (st & Sty::ManualRadio) ? new ManualRadioButton(parent) : new QRadioButton(parent);
        r->setAutoExclusive(false); // exclusivity comes from the group, not the parent
        return r;
    }
    case Ctl::Combo: {
        auto* c = new QComboBox(parent);
        // This decides whether the combo has an inner line edit. It has to happen before
        // registration, where that line edit gets its id and its signal.
        c->setEditable(!(st & Sty::DropDownList));
        // By default Enter in an editable combo would add the typed text to the list.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setProperty("nivorSorted", bool(st & Sty::Sorted));
        c->setCurrentIndex(-1);
        return c;
    }
    case Ctl::List:
    case Ctl::CheckList: {
        auto* l = new QListWidget(parent);
        // MultiSel wins when both multiple-selection styles are set.
        l->setSelectionMode((st & Sty::MultiSel)      ? QAbstractItemView::MultiSelection
                            : (st & Sty::ExtendedSel) ? QAbstractItemView::ExtendedSelection
                                                      : QAbstractItemView::SingleSelection);
        // The sort style is only recorded here as a property; Qt's own sorting is not turned on.
        l->setProperty("nivorSorted", bool(st & Sty::Sorted));
        l->setProperty("nivorCheckList", s.kind == Ctl::CheckList);
        return l;
    }
    case Ctl::Report: {
        auto* t = new ReportListView(parent);
        // Either multiple-selection style gives extended selection here, unlike the list box
        // above, where the two differ.
        t->setSelectionMode((st & (Sty::MultiSel | Sty::ExtendedSel)) ? QAbstractItemView::ExtendedSelection
                                                                      : QAbstractItemView::SingleSelection);
        return t;
    }
    case Ctl::Spin: {
        auto* sp = new SpinArrows(parent);
        sp->setFixedWidth(18);
        return sp;
    }
    case Ctl::Slider: {
        auto* sl = new QSlider(Qt::Horizontal, parent);
        sl->setRange(0, 100);
        return sl;
    }
    case Ctl::Progress: {
        auto* pb = new QProgressBar(parent);
        pb->setRange(0, 100);
        pb->setValue(0);
        pb->setTextVisible(false);
        return pb;
    }
    case Ctl::DatePicker: {
        auto* d = new QDateEdit(QDate::currentDate(), parent);
        d->setCalendarPopup(true);
        // The order is month first whatever the system locale says.
        d->setDisplayFormat(QStringLiteral("M/d/yyyy"));
        return d;
    }
    case Ctl::Tab: return new VetoTabBar(parent);
    case Ctl::Bitmap: {
        auto* l = new QLabel(parent);
        l->setScaledContents(true);
        return l;
    }
    }
    return new QWidget(parent);
}

// Picks the OK, Cancel and Help buttons that go to the row at the bottom instead of the grid. An
// explicit place or SameRow keeps such a button among the other controls.
bool isStandardButton(const ControlSpec& s)
{
    return s.kind == Ctl::Button && s.place.kind == Place::Auto && !(s.style & Sty::SameRow) &&
           (s.id == IDOK || s.id == IDCANCEL || s.id == IDHELP);
}
} // namespace

namespace {
std::function<bool()> g_helpAvailable;
}

std::function<bool()> SetHelpAvailable(std::function<bool()> check)
{
    return std::exchange(g_helpAvailable, std::move(check));
}
// The check runs at each call, but CreateControls asks once, so a later change of the answer does
// not reach a Help button that already exists.
bool IsHelpAvailable() { return g_helpAvailable && g_helpAvailable(); }

namespace {

// A group box placed in a grid cell frames the controls declared right
// after it whose cells start within its columns below its title (within its
// rows when it spans several): they go into a grid of its own, and its
// frame grows over them. The first control that is not its, or a dialog's
// OK, Cancel or Help, ends it. The host's child object holds the group
// being filled.
void endCellGroup(QWidget* host);

class CellGroup : public QObject {
public:
    // Ending the open group first keeps at most one CellGroup under a host, which is why Open may
    // return the first one it finds.
    static void Start(QWidget* host, QGridLayout* outer, const Place& p, QWidget* box)
    {
        endCellGroup(host);
        outer->addWidget(box, p.row, p.col, p.rowSpan, p.colSpan);
        auto* g = new CellGroup(host);
        g->m_outer = outer;
        g->m_box = box;
        g->m_inner = new QGridLayout(box);
        g->m_row = p.row;
        g->m_col = p.col;
        // A one-row group's title takes its row; a taller one holds its rows.
        g->m_top = p.rowSpan > 1 ? p.row : p.row + 1;
        // A one-row box at row 3, column 1, two columns wide, gets top 4, bottom 3 and right 2.
        // Its bottom lies above its top until the first control is taken.
        g->m_bottom = p.row + p.rowSpan - 1;
        g->m_right = p.col + p.colSpan - 1;
    }
    static CellGroup* Open(QWidget* host)
    {
        // Not findChild: without a meta-object of its own every child would match.
        for (QObject* child : host->children())
            if (auto* g = dynamic_cast<CellGroup*>(child))
                return g;
        return nullptr;
    }
    // Places `w` in the group when its cell is the group's; false otherwise.
    bool Take(const Place& p, QWidget* w)
    {
        // With that box, a control at row 4, column 2 lands in inner cell (0, 1) and the bottom
        // grows to 4, so the box then spans two rows. Columns outside the box are refused, while a
        // row below the present bottom is accepted and stretches the frame.
        if (!m_box || p.row < m_top || p.col < m_col || p.col > m_right)
            return false;
        m_inner->addWidget(w, p.row - m_top, p.col - m_col, p.rowSpan, p.colSpan);
        const int bottom = std::max(m_bottom, p.row + p.rowSpan - 1);
        const int right = std::max(m_right, p.col + p.colSpan - 1);
        if (bottom != m_bottom || right != m_right) {
            m_bottom = bottom;
            m_right = right;
            // A grid item's span cannot be changed in place, so the box is taken out and added
            // again at the same corner. Removing it from the layout does not delete it.
            m_outer->removeWidget(m_box);
            m_outer->addWidget(m_box, m_row, m_col, m_bottom - m_row + 1, m_right - m_col + 1);
        }
        return true;
    }

private:
    explicit CellGroup(QObject* host) : QObject(host) {}
    // A plain pointer to a layout the group does not own, so the group has to end before that
    // layout is deleted.
    QGridLayout* m_outer = nullptr;
    // Becomes null when the box is deleted, after which Take refuses further controls.
    QPointer<QWidget> m_box;
    QGridLayout* m_inner = nullptr;
    int m_row = 0, m_col = 0, m_top = 0, m_bottom = 0, m_right = 0;
};

void endCellGroup(QWidget* host)
{
    // Drops just the bookkeeping; the box, its inner grid and the controls in it stay. With no
    // open group this deletes a null pointer, which does nothing.
    delete CellGroup::Open(host);
}

} // namespace

CControlsHost::CControlsHost(QWidget* host) : m_host(host) {}

// If the widget class has already called ShutdownControls, this second run finds no filter,
// entries or groups left to delete.
CControlsHost::~CControlsHost() { ShutdownControls(); }

void CControlsHost::ShutdownControls()
{
    // Set high rather than incremented, so the paired increment and decrement in DestroyControls
    // cannot bring it back to zero and the host stays silent for good.
    m_lockNotify = 1 << 20;
    delete m_filter;
    m_filter = nullptr;
    DestroyControls();
}

// Turns a caption into a name that fits on one line of a prompt: "NOPTMAX :" becomes "NOPTMAX",
// and "  Row\nlimit: " becomes "Row limit". Trailing spaces and colons go in any mixture.
std::string CControlsHost::FieldLabel(int id) const
{
    const auto it = m_fieldLabels.find(id);
    if (it == m_fieldLabels.end())
        return {};
    std::string label = it->second;
    std::replace(label.begin(), label.end(), '\n', ' ');
    while (!label.empty() && (label.back() == ' ' || label.back() == ':'))
        label.pop_back();
    const std::size_t first = label.find_first_not_of(' ');
    // A label with nothing left gives npos here, and substr would throw for it.
    return first == std::string::npos ? std::string() : label.substr(first);
}

void CControlsHost::CreateControls(const DialogTemplate& t)
{
    if (!m_filter)
        m_filter = new HostEventFilter(this, m_host);
    // A template with a size makes a fixed window whose controls carry their own coordinates, so
    // no grid is built. Otherwise the host gets a grid on top and a button row below, unless it
    // already has a layout.
    if (t.width > 0 && t.height > 0) {
        m_host->resize(t.width, t.height);
        m_host->setMinimumSize(t.width, t.height);
    } else if (!m_host->layout()) {
        auto* outer = new QVBoxLayout(m_host);
        m_grid = new QGridLayout;
        outer->addLayout(m_grid);
        // The stretch takes the spare height, which keeps the grid at the top and the buttons at
        // the bottom.
        outer->addStretch(1);
        m_buttonRow = new QHBoxLayout;
        m_buttonRow->addStretch(1);
        outer->addLayout(m_buttonRow);
    }
    const ControlSpec* previous = nullptr;
    for (const ControlSpec& s : t.controls) {
        AddControl(s);
        // Only a label directly before the edit counts; a control between them breaks the link.
        // Edits with IDC_STATIC are left out because many controls may share that id.
        if (previous && previous->kind == Ctl::Static && s.kind == Ctl::Edit && s.id != IDC_STATIC)
            m_fieldLabels[s.id] = previous->caption;
        previous = &s;
    }
    // Without this, a control added later at run time would land inside the last group box.
    endGroup();
    if (!IsHelpAvailable())
        EnableItem(IDHELP, false);
}

// Closes both kinds of group: the cell group and the frame opened by an automatically placed group
// box. For the latter it restores the cursor saved in m_outer, where a null grid means no frame is
// open. One saved state is enough because place calls this before it opens another frame.
void CControlsHost::endGroup()
{
    endCellGroup(m_host);
    if (!m_outer.grid)
        return;
    m_grid = m_outer.grid;
    m_nextRow = m_outer.nextRow;
    m_lastRow = m_outer.lastRow;
    m_lastCol = m_outer.lastCol;
    m_outer = {};
}

CWnd* CControlsHost::AddControl(const ControlSpec& spec)
{
    if (!m_filter)
        m_filter = new HostEventFilter(this, m_host);
    QWidget* w = makeWidget(spec, m_host);
    CWnd* h = RegisterControl(spec.id, spec.kind, w);
    // RegisterControl has just appended this entry. The reference survives growth of the vector,
    // since the entries are held by pointer.
    Entry& e = *m_entries.back();

    // For a bitmap the caption selects the picture. Kinds not listed in either branch, such as
    // lists and sliders, ignore their caption.
    if (spec.kind == Ctl::Bitmap) {
        if (!spec.caption.empty())
            static_cast<CBitmapPicture*>(h)->SetBitmap(spec.caption);
    } else if (spec.kind == Ctl::Static || spec.kind == Ctl::GroupBox || spec.kind == Ctl::Edit ||
               spec.kind == Ctl::Button || spec.kind == Ctl::IconButton || spec.kind == Ctl::CheckBox ||
               spec.kind == Ctl::Radio) {
        if (!spec.caption.empty())
            h->SetWindowText(spec.caption);
    }

    // Radio groups: Sty::Group starts one; any other control marked
    // Sty::Group ends the running one (radios of one group may have other
    // controls between them). Manual radios join groups too: a click does
    // not check them, but checking one from code clears the others.
    if (spec.kind == Ctl::Radio) {
        // A radio also starts a group when none is running. For radio A with Group, a plain check
        // box, radio B, an edit with Group and radio C, the result is A and B together and C
        // alone.
        if ((spec.style & Sty::Group) || !m_radioGroup) {
            m_radioGroup = new QButtonGroup(m_host);
            m_radioGroup->setExclusive(true);
            m_groups.push_back(m_radioGroup);
        }
        m_radioGroup->addButton(static_cast<QAbstractButton*>(w));
        e.group = m_radioGroup;
    } else if (spec.style & Sty::Group) {
        m_radioGroup = nullptr;
    }

    // The buddy is whatever AddControl made just before, so the arrows must directly follow their
    // field in the template.
    if (spec.kind == Ctl::Spin && (spec.style & Sty::AutoBuddy) && m_lastCreated)
        static_cast<SpinArrows*>(w)->setBuddy(m_lastCreated);

    if (spec.style & Sty::Disabled)
        w->setEnabled(false);
    place(spec, w);
    // Needed for controls added at run time: a child created after its parent is on screen stays
    // hidden until it is shown.
    w->setVisible(!(spec.style & Sty::Hidden));
    // Updated after place, which compares the neighbouring cell with the previous widget to
    // recognise the field of a spin control.
    m_lastCreated = w;
    return h;
}

// Places a control by fixed coordinates, by an explicit grid cell, or by flowing after the one
// before. The flow cursor is m_nextRow, the first unused row, with m_lastRow and m_lastCol for the
// latest cell; a last row of -1 means nothing has been placed yet.
void CControlsHost::place(const ControlSpec& spec, QWidget* w)
{
    const Place& p = spec.place;
    if (p.kind == Place::Absolute) {
        w->setGeometry(p.x, p.y, p.w, p.h);
        return;
    }
    if (!m_grid)
        return; // fixed-size dialog: a control without a place stays at 0,0
    if (p.kind == Place::GridCell) {
        if (spec.kind == Ctl::GroupBox) {
            CellGroup::Start(m_host, m_grid, p, w);
        } else {
            CellGroup* g = CellGroup::Open(m_host);
            const bool dialogButton = spec.id == IDOK || spec.id == IDCANCEL || spec.id == IDHELP;
            // Take must be tested last, because it places the widget as a side effect. Once a
            // control fails the test the group is closed, and later controls cannot join it.
            if (!g || dialogButton || !g->Take(p, w)) {
                endCellGroup(m_host);
                m_grid->addWidget(w, p.row, p.col, p.rowSpan, p.colSpan);
            }
        }
        // Moves the cursor past the cell so flowing controls land below it: row 2 with three rows,
        // column 1 with two columns, gives a next row of at least 5 and a last column of 2. The
        // maximum keeps a cell declared higher up from pulling the cursor back.
        m_nextRow = std::max(m_nextRow, p.row + p.rowSpan);
        m_lastRow = p.row;
        m_lastCol = p.col + p.colSpan - 1;
        return;
    }
    // These buttons neither move the cursor nor end an open frame.
    if (isStandardButton(spec)) {
        m_buttonRow->addWidget(w);
        return;
    }
    if (spec.kind == Ctl::GroupBox) {
        // A group box frames the controls that follow it, up to the next
        // group box or the end of the template.
        endGroup();
        // This relies on endGroup having restored the outer grid and cursor; otherwise the
        // neighbour would be looked up inside the frame just closed.
        QLayoutItem* previous = m_lastRow >= 0 ? m_grid->itemAtPosition(m_lastRow, m_lastCol) : nullptr;
        if ((spec.style & Sty::SameRow) && previous && qobject_cast<QGroupBox*>(previous->widget())) {
            // Beside the previous group box, which then keeps to its own column
            // (a page of groups side by side stays within a screen's height).
            QWidget* left = previous->widget();
            // The first box of a row was added across all columns, so it is put back with a span
            // of one to free the cells on its right. Boxes further right already occupy a single
            // cell.
            if (m_lastCol == 0) {
                m_grid->removeWidget(left);
                m_grid->addWidget(left, m_lastRow, 0);
            }
            m_grid->addWidget(w, m_lastRow, ++m_lastCol);
            m_grid->setAlignment(w, Qt::AlignTop);
            m_grid->setAlignment(left, Qt::AlignTop);
        } else {
            m_lastRow = m_nextRow++;
            m_lastCol = 0;
            // A column span of -1 reaches to the right edge of the grid.
            m_grid->addWidget(w, m_lastRow, 0, 1, -1);
        }
        // Saves the outer cursor for endGroup, then starts an empty one inside the box. Controls
        // added to the inner grid become children of the box, although they were created as
        // children of the host.
        m_outer = {m_grid, m_nextRow, m_lastRow, m_lastCol};
        m_grid = new QGridLayout(w);
        m_nextRow = 0;
        m_lastRow = -1;
        m_lastCol = 0;
        return;
    }
    if (spec.kind == Ctl::Spin && (spec.style & (Sty::SameRow | Sty::AutoBuddy)) == (Sty::SameRow | Sty::AutoBuddy) &&
        m_lastRow >= 0) {
        // The arrows sit against their field, in its cell, not in a column of
        // their own that wider controls above push away from it.
        QLayoutItem* item = m_grid->itemAtPosition(m_lastRow, m_lastCol);
        // The cell may hold a nested layout, or a widget other than the field. In that case the
        // arrows fall through and take a column of their own.
        if (QWidget* buddy = item ? item->widget() : nullptr; buddy && buddy == m_lastCreated) {
            m_grid->removeWidget(buddy);
            auto* pair = new QHBoxLayout;
            pair->setSpacing(0);
            // The stretch gives the field the spare width while the arrows keep their fixed one.
            // The cursor does not move, so a following SameRow control goes into the next column.
            pair->addWidget(buddy, 1);
            pair->addWidget(w);
            m_grid->addLayout(pair, m_lastRow, m_lastCol);
            return;
        }
    }
    // A label, an edit with SameRow and a second label land in cells (0, 0), (0, 1) and (1, 0).
    // SameRow on the very first control has no row to join and starts one.
    if ((spec.style & Sty::SameRow) && m_lastRow >= 0) {
        ++m_lastCol;
    } else {
        m_lastRow = m_nextRow++;
        m_lastCol = 0;
    }
    m_grid->addWidget(w, m_lastRow, m_lastCol);
}

// Ties the widget to its id, handle, event filter and signals, but does not place it. The entry
// owns the returned handle. When an id is registered twice, lookups find the later control, while
// the entry list keeps both; IDC_STATIC cannot be looked up at all.
CWnd* CControlsHost::RegisterControl(int id, Ctl kind, QWidget* w)
{
    auto e = std::make_unique<Entry>();
    e->id = id;
    e->kind = kind;
    e->widget = w;
    e->handle.reset(makeHandle(kind, w, id));
    w->setProperty("nivorId", id);
    if (id != IDC_STATIC)
        w->setObjectName(QString::number(id));
    if (!m_filter)
        m_filter = new HostEventFilter(this, m_host);
    w->installEventFilter(m_filter);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
        // Lists and multi-line edits get mouse events on their viewport.
        area->viewport()->setProperty("nivorId", id);
        area->viewport()->installEventFilter(m_filter);
    }
    // The text field of an editable combo is a widget of its own, so it carries the combo's id for
    // the events delivered to it.
    if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) {
        c->lineEdit()->setProperty("nivorId", id);
        c->lineEdit()->installEventFilter(m_filter);
    }
    Entry* raw = e.get();
    m_entries.push_back(std::move(e));
    if (id != IDC_STATIC)
        m_byId[id] = raw;
    connectSignals(*raw);
    return raw->handle.get();
}

// The first matching cast decides which signals are connected. Using the widget as context ends
// each connection when the widget is deleted. Labels match no branch, as their clicks come from
// the event filter.
void CControlsHost::connectSignals(Entry& e)
{
    QWidget* w = e.widget;
    const int id = e.id;
    // Makes a slot without parameters, which Qt accepts for a signal with any arguments; the
    // handler reads the new state from the control itself.
    auto fire = [this, id](Notify n) { return [this, id, n] { dispatch(n, id); }; };
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        QObject::connect(b, &QAbstractButton::clicked, w, fire(Notify::Clicked));
    } else if (auto* le = qobject_cast<QLineEdit*>(w)) {
        // Fires for changes made by code as well as by typing, unlike textEdited, used for combos
        // below.
        QObject::connect(le, &QLineEdit::textChanged, w, fire(Notify::EditChange));
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        QObject::connect(pe, &QPlainTextEdit::textChanged, w, fire(Notify::EditChange));
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // Reports a choice by the user, even of the item already selected, and not an index set by
        // code.
        QObject::connect(c, &QComboBox::activated, w, fire(Notify::SelChange));
        if (c->lineEdit())
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, w, fire(Notify::EditChange));
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        QObject::connect(l, &QListWidget::itemSelectionChanged, w, fire(Notify::SelChange));
        QObject::connect(l, &QListWidget::itemDoubleClicked, w, fire(Notify::DblClk));
        QObject::connect(l, &QListWidget::itemChanged, w, fire(Notify::CheckChange));
    } else if (auto* t = qobject_cast<ReportListView*>(w)) {
        QObject::connect(t, &ReportListView::rowSelectionChanged, w, fire(Notify::SelChange));
        QObject::connect(t, &QAbstractItemView::doubleClicked, w, fire(Notify::DblClk));
        QObject::connect(&t->Rows(), &ReportListModel::checkedByUser, w, fire(Notify::CheckChange));
    } else if (auto* sp = qobject_cast<SpinArrows*>(w)) {
        QObject::connect(sp, &SpinArrows::scrolled, w, fire(Notify::Scroll));
    } else if (auto* sl = qobject_cast<QSlider*>(w)) {
        QObject::connect(sl, &QSlider::valueChanged, w, fire(Notify::Scroll));
    } else if (auto* d = qobject_cast<QDateEdit*>(w)) {
        QObject::connect(d, &QDateEdit::dateChanged, w, fire(Notify::SelChange));
    } else if (auto* tb = qobject_cast<VetoTabBar*>(w)) {
        QObject::connect(tb, &VetoTabBar::changeRequested, w, [this, id](int wanted) { requestTab(id, wanted); });
    }
}

// The strip moves here, after the OnTabChanging handler has agreed; on refusal neither the strip
// nor the TabChanged handler is touched. While notifications are locked the question is skipped,
// the tab still changes, and dispatch drops the notification.
void CControlsHost::requestTab(int id, int wanted)
{
    auto* tb = qobject_cast<VetoTabBar*>(GetDlgItem(id) ? GetDlgItem(id)->widget() : nullptr);
    if (!tb)
        return;
    if (m_lockNotify == 0) {
        auto it = m_tabChanging.find(id);
        if (it != m_tabChanging.end() && it->second && !it->second())
            return;
    }
    tb->setCurrentQuietly(wanted);
    dispatch(Notify::TabChanged, id);
}

void CControlsHost::DestroyControls()
{
    // Deleting a focused control moves the focus: no handler may run on a
    // half-destroyed set of controls.
    ++m_lockNotify;
    // The map holds plain pointers into the entries, so it is emptied before they go. Registered
    // handlers are kept, so they also serve controls created afterwards.
    m_byId.clear();
    std::vector<std::unique_ptr<Entry>> entries;
    // With the list swapped out, a lookup made while widgets are being deleted finds no controls.
    // The handles live until this function returns, so each outlasts its widget; pointers obtained
    // from GetDlgItem are invalid from then on.
    entries.swap(m_entries);
    // Deleting a group box also deletes the controls inside it. Their QPointers are null by the
    // time the loop reaches them, so nothing is deleted twice.
    for (auto& e : entries)
        delete e->widget.data();
    // The groups are children of the host, not of a control, and would otherwise pile up each time
    // the window is created again.
    for (QButtonGroup* g : m_groups)
        delete g;
    m_groups.clear();
    m_radioGroup = nullptr;
    m_outer = {};
    endCellGroup(m_host);
    // A grid exists only if CreateControls built the host's layout; a layout the host brought
    // along is left alone. Deleting the outer layout takes the grid and button row with it and
    // lets the next CreateControls build new ones.
    if (m_grid) {
        delete m_host->layout();
        m_grid = nullptr;
        m_buttonRow = nullptr;
    }
    m_nextRow = 0;
    m_lastRow = -1;
    m_lastCol = 0;
    m_lastCreated = nullptr;
    --m_lockNotify;
}

// Also gives nullptr when the widget was deleted elsewhere while its entry remains.
CWnd* CControlsHost::GetDlgItem(int id) const
{
    auto it = m_byId.find(id);
    return it == m_byId.end() || !it->second->widget ? nullptr : it->second->handle.get();
}

std::vector<int> CControlsHost::GetControlIds() const
{
    std::vector<int> ids;
    for (const auto& e : m_entries)
        if (e->id != IDC_STATIC)
            ids.push_back(e->id);
    return ids;
}

// An id without a control is passed over silently, here and in the other setters by id.
void CControlsHost::SetDlgItemText(int id, const std::string& text)
{
    if (CWnd* w = GetDlgItem(id))
        w->SetWindowText(text);
}

std::string CControlsHost::GetDlgItemText(int id) const
{
    CWnd* w = GetDlgItem(id);
    return w ? w->GetWindowText() : std::string();
}

void CControlsHost::SetDlgItemInt(int id, int value) { SetDlgItemText(id, std::to_string(value)); }

// Accepts a whole decimal number with blanks around it: "12 " gives 12, while "12a", an empty text
// and "99999999999" give 0 and set ok to false. Pass ok to tell a real 0 from a refused text.
int CControlsHost::GetDlgItemInt(int id, bool* ok) const
{
    const std::string t = GetDlgItemText(id);
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old error would spoil a good
    // number.
    errno = 0;
    const long v = std::strtol(t.c_str(), &end, 10);
    // The range test matters where long is wider than int.
    bool good = end != t.c_str() && errno == 0 && v >= INT_MIN && v <= INT_MAX;
    while (good && end && (*end == ' ' || *end == '\t'))
        ++end;
    good = good && end && *end == '\0';
    if (ok)
        *ok = good;
    return good ? int(v) : 0;
}

void CControlsHost::CheckDlgButton(int id, int check)
{
    if (auto* b = GetDlgItemAs<CButton>(id))
        b->SetCheck(check);
}

int CControlsHost::IsDlgButtonChecked(int id) const
{
    auto* b = GetDlgItemAs<CButton>(id);
    return b ? b->GetCheck() : BST_UNCHECKED;
}

// Works on id numbers alone, across button groups. checkId is checked even if it lies outside the
// range.
void CControlsHost::CheckRadioButton(int firstId, int lastId, int checkId)
{
    for (const auto& e : m_entries) {
        if (e->kind != Ctl::Radio || e->id < firstId || e->id > lastId || e->id == checkId)
            continue;
        static_cast<CButton*>(e->handle.get())->SetCheck(BST_UNCHECKED);
    }
    CheckDlgButton(checkId, BST_CHECKED);
}

// If radios of several groups in the range are checked, the one created first wins.
int CControlsHost::GetCheckedRadioButton(int firstId, int lastId) const
{
    for (const auto& e : m_entries)
        if (e->kind == Ctl::Radio && e->id >= firstId && e->id <= lastId &&
            static_cast<CButton*>(e->handle.get())->GetCheck() == BST_CHECKED)
            return e->id;
    return 0;
}

// Walks in creation order, so for a group 101, 102, 103 a start at 102 gives 102 and 103. An
// unknown id or another kind of control gives an empty list.
std::vector<int> CControlsHost::RadioGroupFrom(int firstId) const
{
    std::vector<int> ids;
    auto it = m_byId.find(firstId);
    if (it == m_byId.end() || it->second->kind != Ctl::Radio)
        return ids;
    const Entry* first = it->second;
    bool started = false;
    for (const auto& e : m_entries) {
        if (e.get() == first)
            started = true;
        if (!started || e->kind != Ctl::Radio)
            continue;
        // A radio that was registered by hand belongs to no group and is returned alone.
        if (first->group ? e->group != first->group : e.get() != first)
            continue;
        ids.push_back(e->id);
    }
    return ids;
}

void CControlsHost::SetToolTip(int id, const std::string& text)
{
    if (CWnd* w = GetDlgItem(id))
        w->SetToolTip(text);
}

void CControlsHost::EnableItem(int id, bool enable)
{
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(enable);
}

void CControlsHost::ShowItem(int id, bool show)
{
    if (CWnd* w = GetDlgItem(id))
        w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// There is one handler per code and id, so a second registration replaces the first. An empty
// handler counts as none.
void CControlsHost::OnNotify(Notify code, int id, Handler h) { m_handlers[{int(code), id}] = std::move(h); }

void CControlsHost::OnTabChanging(int id, std::function<bool()> h) { m_tabChanging[id] = std::move(h); }

void CControlsHost::OnContextMenu(int id, std::function<void(int, int)> h) { m_contextMenus[id] = std::move(h); }

// The lock and the fallback to OnCommand apply here too, but a TabChanged sent this way does not
// ask the OnTabChanging handler.
void CControlsHost::SendNotify(Notify code, int id) { dispatch(code, id); }

// The handler is looked up at delivery, so it may be registered after the control was made.
// Notifications that arrive while the lock is held are dropped, not queued.
void CControlsHost::dispatch(Notify code, int id)
{
    if (m_lockNotify > 0)
        return;
    auto it = m_handlers.find({int(code), id});
    if (it != m_handlers.end() && it->second) {
        // Copy: the handler may register or replace handlers.
        Handler h = it->second;
        h();
        return;
    }
    if (code == Notify::Clicked)
        OnCommand(id);
}

bool CControlsHost::OnCommand(int) { return false; }

// By default nothing is exchanged, so UpdateData returns true.
void CControlsHost::DoDataExchange(CDataExchange*) {}

bool CControlsHost::UpdateData(bool saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    // A counter rather than a flag, so an UpdateData or DestroyControls nested inside the exchange
    // does not lift the lock early.
    ++m_lockNotify;
    bool ok = true;
    try {
        // A CUserException ends the exchange at the refused field; what was transferred before it
        // is not rolled back here.
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        ok = false;
    }
    --m_lockNotify;
    return ok;
}
