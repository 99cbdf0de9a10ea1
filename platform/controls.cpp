/*
 * Carries out the calls of the control handles on the Qt widgets behind them, and holds several of
 * those widgets. A text call finds out the widget's class with qobject_cast when it is made, so
 * one method serves edits, labels, buttons, boxes and combos; with no widget it does nothing or
 * answers empty. What a Qt widget has no field for, such as a label's caption with its "&" marks,
 * stays on the widget as a dynamic property, so a second handle on the same widget sees it too.
 * The widgets further down work through Qt's signals and overrides: the tab strip undoes a change
 * and asks for it instead, and the arrows read and write the number in the edit beside them.
 */
#include "platform/controls.h"

#include "platform/controls_widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <utility>
#include <cerrno>
#include <cstdlib>

QString ToQ(const std::string& s) { return QString::fromStdString(s); }
std::string FromQ(const QString& s) { return s.toStdString(); }

namespace {
// Statics show "&&" as "&" and drop a single "&" (its mnemonic mark), as
// the original statics do; the caption as given stays readable.
QString staticText(const QString& s)
{
    // "Save && &Exit" becomes "Save & Exit": the pair gives one "&", the single one goes. A lone
    // "&" at the very end goes too.
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&')) {
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                // Skips the second "&" of the pair; otherwise it would be read as the start of
                // another mark.
                ++i;
            }
            continue;
        }
        out += s[i];
    }
    return out;
}
// Property of a label that holds its caption as given, before staticText drops the marks.
const char* kWinText = "nivorWindowText";
} // namespace

void CWnd::EnableWindow(bool enable)
{
    if (m_widget)
        m_widget->setEnabled(enable);
}

// Qt also reports a widget as disabled while one of its parents is disabled.
bool CWnd::IsWindowEnabled() const { return m_widget && m_widget->isEnabled(); }

void CWnd::ShowWindow(int cmdShow)
{
    // Any value other than SW_HIDE shows the widget, not just SW_SHOW.
    if (m_widget)
        m_widget->setVisible(cmdShow != SW_HIDE);
}

// isVisible would also ask for every parent to be on screen; isHidden looks at the widget's own
// state.
bool CWnd::IsWindowVisible() const { return m_widget && !m_widget->isHidden(); }

// The first class that fits takes the text; a widget of none of these classes gets it as its
// window title. GetWindowText goes through the same classes, so a kind added here needs its branch
// there as well.
void CWnd::SetWindowText(const std::string& text)
{
    if (!m_widget)
        return;
    const QString q = ToQ(text);
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) {
        e->setText(q);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(m_widget)) {
        // Line breaks are kept as a bare "\n" in the edit and get their "\r" back in
        // GetWindowText: "a\r\nb" survives the round trip, while "a\nb" comes back as "a\r\nb".
        QString t = q;
        t.remove(QLatin1Char('\r'));
        p->setPlainText(t);
    } else if (auto* l = qobject_cast<QLabel*>(m_widget)) {
        l->setProperty(kWinText, q);
        // A text changed while the window shows (a run's status) keeps the
        // label's width: the dialog does not grow under the user's eyes.
        if (l->isVisible() && !l->wordWrap() && l->minimumWidth() == 0)
            l->setMinimumWidth(l->width());
        l->setText(staticText(q));
    } else if (auto* b = qobject_cast<QAbstractButton*>(m_widget)) {
        b->setText(q);
    } else if (auto* g = qobject_cast<QGroupBox*>(m_widget)) {
        g->setTitle(q);
    } else if (auto* c = qobject_cast<QComboBox*>(m_widget)) {
        // The list search ignores case. A text that matches no item gives -1, which clears the
        // selection.
        if (c->isEditable()) {
            c->setEditText(q);
        } else {
            // A drop-down list shows only its items: select the matching one.
            c->setCurrentIndex(c->findText(q, Qt::MatchFixedString));
        }
    } else {
        m_widget->setWindowTitle(q);
    }
}

std::string CWnd::GetWindowText() const
{
    if (!m_widget)
        return {};
    if (auto* e = qobject_cast<QLineEdit*>(m_widget))
        return FromQ(e->text());
    if (auto* p = qobject_cast<QPlainTextEdit*>(m_widget)) {
        // Multi-line edits give CR LF line breaks, as the stored texts hold them.
        QString t = p->toPlainText();
        t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        return FromQ(t);
    }
    if (auto* l = qobject_cast<QLabel*>(m_widget)) {
        const QVariant v = l->property(kWinText);
        // Without the property the label's own text is the answer.
        return FromQ(v.isValid() ? v.toString() : l->text());
    }
    if (auto* b = qobject_cast<QAbstractButton*>(m_widget))
        return FromQ(b->text());
    if (auto* g = qobject_cast<QGroupBox*>(m_widget))
        return FromQ(g->title());
    if (auto* c = qobject_cast<QComboBox*>(m_widget))
        return FromQ(c->currentText());
    return FromQ(m_widget->windowTitle());
}

void CWnd::SetFocus()
{
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}

void CWnd::MoveWindow(int x, int y, int width, int height)
{
    if (m_widget)
        m_widget->setGeometry(x, y, width, height);
}

bool CWnd::HasFocus() const
{
    if (!m_widget)
        return false;
    // Offscreen windows that are not active never report focus: compare with
    // the widget the window would give focus to.
    QWidget* win = m_widget->window();
    QWidget* f = win ? win->focusWidget() : nullptr;
    // Focus on a child inside the control counts as the control's own.
    return f == m_widget || (f && m_widget->isAncestorOf(f));
}

void CWnd::SetToolTip(const std::string& text)
{
    if (m_widget)
        m_widget->setToolTip(ToQ(text));
}

void CStatic::SetTextColor(int r, int g, int b)
{
    if (!m_widget)
        return;
    // Works on a copy of the palette, so the label's other colors stay as they are; WindowText is
    // the role a label draws its text with.
    QPalette pal = m_widget->palette();
    pal.setColor(QPalette::WindowText, QColor(r, g, b));
    m_widget->setPalette(pal);
}

// A line edit holds its limit in its validator, where a negative number becomes 0, no limit. Other
// widgets get the number as a property, which GetLimitText reads back.
void CEdit::SetLimitText(int maxChars)
{
    if (auto* e = qobject_cast<QLineEdit*>(m_widget))
        EditValidatorOf(e)->maxChars = std::max(0, maxChars);
    else if (m_widget)
        m_widget->setProperty("nivorLimitText", maxChars);
}

int CEdit::GetLimitText() const
{
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) {
        auto* v = dynamic_cast<const EditValidator*>(e->validator());
        return v ? v->maxChars : 0;
    }
    return m_widget ? m_widget->property("nivorLimitText").toInt() : 0;
}

void CEdit::SetReadOnly(bool readOnly)
{
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) {
        e->setReadOnly(readOnly);
        // Switching read-only does not change the text, so textChanged does not fire and the
        // tooltip has to be brought up to date here.
        if (auto* el = dynamic_cast<ElidingLineEdit*>(e))
            el->syncToolTip();
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(m_widget))
        p->setReadOnly(readOnly);
}

bool CEdit::IsReadOnly() const
{
    if (auto* e = qobject_cast<QLineEdit*>(m_widget))
        return e->isReadOnly();
    if (auto* p = qobject_cast<QPlainTextEdit*>(m_widget))
        return p->isReadOnly();
    return false;
}

void CEdit::SetCueBanner(const std::string& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(m_widget))
        e->setPlaceholderText(QString::fromStdString(text));
    else if (auto* p = qobject_cast<QPlainTextEdit*>(m_widget))
        p->setPlaceholderText(QString::fromStdString(text));
}

void CEdit::SetSel(int start, int end)
{
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) {
        const int len = int(e->text().size());
        const int s = std::clamp(start, 0, len);
        // With "12345", (1, 3) selects "23" and (0, -1) all five characters. An end before the
        // start is raised to it: (4, 2) gives an empty selection at 4.
        const int t = end < 0 ? len : std::clamp(end, s, len);
        e->setSelection(s, t - s);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(m_widget)) {
        // A multi-line edit answers just to the call for the whole text; other ranges leave its
        // selection alone.
        if (start == 0 && end < 0)
            p->selectAll();
    }
}

// Both Qt calls replace the selected text, or insert at the cursor when nothing is selected.
void CEdit::ReplaceSel(const std::string& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(m_widget))
        e->insert(ToQ(text));
    else if (auto* p = qobject_cast<QPlainTextEdit*>(m_widget))
        p->insertPlainText(ToQ(text));
}

int CButton::GetCheck() const
{
    auto* b = qobject_cast<QAbstractButton*>(m_widget);
    // No widget, or one that is not a button, counts as unchecked.
    return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int check)
{
    auto* b = qobject_cast<QAbstractButton*>(m_widget);
    if (!b)
        return;
    QButtonGroup* g = b->group();
    if (g && g->exclusive() && check != BST_CHECKED && b->isChecked()) {
        // An exclusive group refuses to clear its checked button; the
        // original lets a group have none checked.
        g->setExclusive(false);
        b->setChecked(false);
        // Made exclusive again at once, so that the next check in the group clears the others as
        // before.
        g->setExclusive(true);
        return;
    }
    b->setChecked(check == BST_CHECKED);
}

void CButton::Click()
{
    if (auto* b = qobject_cast<QAbstractButton*>(m_widget))
        b->click();
}

void CButton::SetIconFile(const std::string& imagePath)
{
    if (auto* b = qobject_cast<QAbstractButton*>(m_widget)) {
        b->setIcon(QIcon(ToQ(imagePath)));
        b->setIconSize(QSize(64, 64));
    }
}

// Answers Invalid or Acceptable, not Intermediate, so a keystroke that breaks a rule is refused on
// the spot. With maxChars 3, "123" passes and "1234" does not. An empty text passes both rules.
QValidator::State EditValidator::validate(QString& input, int&) const
{
    if (maxChars > 0 && input.size() > maxChars)
        return Invalid;
    // Compares with ASCII digits: a sign, a space or a digit of another script is refused.
    if (digitsOnly)
        for (QChar c : input)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return Invalid;
    return Acceptable;
}

ElidingLineEdit::ElidingLineEdit(QWidget* parent) : QLineEdit(parent)
{
    // textChanged also fires when the program sets the text, unlike textEdited, so the tooltip
    // follows both.
    connect(this, &QLineEdit::textChanged, this, [this] { syncToolTip(); });
}

QString ElidingLineEdit::shownText() const
{
    if (!isReadOnly())
        return text();
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    // The same rectangle as in paintEvent. Change both together, or the text is shortened to a
    // width other than the one it is drawn in.
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).adjusted(2, 0, -2, 0);
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, r.width());
}

void ElidingLineEdit::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    // With the focus the full text is painted as usual, so the user can move through it and select
    // from it.
    if (shown == text() || hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).adjusted(2, 0, -2, 0);
    // The text is drawn by hand here, so the grey of a disabled edit has to be chosen by hand too.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void ElidingLineEdit::syncToolTip()
{
    // A tooltip that differs from the last automatic one was set from elsewhere and is kept.
    if (!toolTip().isEmpty() && toolTip() != m_autoTip)
        return;
    // An editable edit shows its text unshortened and needs no automatic tip; the empty string
    // removes the old one.
    m_autoTip = isReadOnly() ? text() : QString();
    setToolTip(m_autoTip);
}

// Returns the edit's validator, putting a new one in place when there is none or it is of another
// class. The edit is the new validator's parent and deletes it. The const_cast is needed because
// Qt hands validators out as const, while callers set the limits on this one.
EditValidator* EditValidatorOf(QLineEdit* edit)
{
    if (auto* v = dynamic_cast<EditValidator*>(const_cast<QValidator*>(edit->validator())))
        return v;
    auto* v = new EditValidator(edit);
    edit->setValidator(v);
    return v;
}

namespace {
// Draws an item's text with the list's tab stops; the rest (selection,
// check box, focus) as the style draws it.
class TabStopDelegate : public QStyledItemDelegate {
public:
    TabStopDelegate(const QList<qreal>& stops, QObject* parent) : QStyledItemDelegate(parent), m_stops(stops) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QString text = o.text;
        // With its text taken out, the style draws the rest of the item and the text is not
        // painted twice.
        o.text.clear();
        const QWidget* w = o.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
        const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &o, w).adjusted(2, 0, -2, 0);
        QTextOption to(Qt::AlignLeft | Qt::AlignVCenter);
        to.setWrapMode(QTextOption::NoWrap);
        to.setTabArray(m_stops);
        // The view uses the same painter for other items, so the pen must not leak out.
        painter->save();
        painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                         : QPalette::Text));
        painter->drawText(QRectF(r), text, to);
        painter->restore();
    }

private:
    // Tab positions in pixels, counted from the left edge of the text.
    QList<qreal> m_stops;
};
} // namespace

void SetListTabStops(QListWidget* list, const QList<qreal>& stops)
{
    QAbstractItemDelegate* old = list->itemDelegate();
    list->setItemDelegate(new TabStopDelegate(stops, list));
    // setItemDelegate does not take ownership, so the replaced delegate would stay until the list
    // goes. One with another parent is left alone, as it may serve other views.
    if (old && old->parent() == list)
        old->deleteLater();
}

// Qt calls this on a click. It does not check the button, so that is left to the program; it just
// clears a check the group does not count as its own.
void ManualRadioButton::nextCheckState()
{
    if (isChecked() && group() && group()->checkedButton() != this)
        setChecked(false);
}

// ---- VetoTabBar

VetoTabBar::VetoTabBar(QWidget* parent) : QTabBar(parent)
{
    connect(this, &QTabBar::currentChanged, this, &VetoTabBar::onCurrentChanged);
}

QSize VetoTabBar::sizeHint() const
{
    QSize hint = QTabBar::sizeHint();
    // Caps the width for a strip that can scroll: on a screen with 1280 usable pixels it asks for
    // 1180 at most.
    if (const QScreen* s = screen(); s && usesScrollButtons())
        hint.setWidth(std::min(hint.width(), s->availableGeometry().width() - 100));
    return hint;
}

void VetoTabBar::setCurrentQuietly(int index)
{
    quietly([&] { setCurrentIndex(index); });
}

void VetoTabBar::quietly(const std::function<void()>& change)
{
    // Remembers the earlier flag, so a nested call does not end the quiet of the outer one.
    const bool was = std::exchange(m_quiet, true);
    change();
    m_quiet = was;
    // Read after the change, as added or removed tabs may have shifted the current index.
    m_last = currentIndex();
}

// Qt has already moved when this runs. From tab 0, a click on tab 2 goes back to 0 and emits
// changeRequested(2); the page changes once setCurrentQuietly(2) is called. A plain
// setCurrentIndex(2) would be turned into a request again.
void VetoTabBar::onCurrentChanged(int index)
{
    if (m_quiet) {
        m_last = index;
        return;
    }
    if (m_last < 0 || m_last >= count()) {
        // Nothing to go back to (the first tab of an empty strip).
        m_last = index;
        return;
    }
    // Goes back before the signal, so that listeners find the old tab current.
    setCurrentQuietly(m_last);
    emit changeRequested(index);
}

// ---- SpinArrows

SpinArrows::SpinArrows(QWidget* parent) : QWidget(parent)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    // A held arrow sends clicked again and again, each one a step.
    up->setAutoRepeat(true);
    auto* down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    down->setAutoRepeat(true);
    // The arrows share the height of the field beside them, as one control,
    // instead of standing taller than it.
    for (QToolButton* b : {up, down}) {
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        b->setIconSize(QSize(8, 6));
    }
    setMinimumHeight(16);
    lay->addWidget(up);
    lay->addWidget(down);
    connect(up, &QToolButton::clicked, this, [this] { step(true); });
    connect(down, &QToolButton::clicked, this, [this] { step(false); });
}

void SpinArrows::setRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    // Brings the stored position into the new range; the text in the buddy is not rewritten.
    m_pos = clamp(m_pos);
}

int SpinArrows::clamp(int v) const
{
    // The range may run backwards, such as 10 to 0, but std::clamp needs its lower bound first.
    return std::clamp(v, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
}

int SpinArrows::setPos(int pos)
{
    // Read before the change, so a number typed into the buddy is what the caller gets back.
    const int old = this->pos();
    m_pos = clamp(pos);
    showInBuddy();
    return old;
}

// A whole number in the buddy wins over the stored position, so typed values count. With the range
// 0 to 100, "250" gives 100; "12a" or an empty edit gives m_pos.
int SpinArrows::pos() const
{
    if (m_buddy) {
        std::string t;
        if (auto* e = qobject_cast<QLineEdit*>(m_buddy))
            t = FromQ(e->text().trimmed());
        if (!t.empty()) {
            char* end = nullptr;
            errno = 0;
            const long v = std::strtol(t.c_str(), &end, 10);
            // errno catches numbers too large for long, and *end any characters left after the
            // digits. The inner clamp keeps the cast to int in range where long is wider.
            if (errno == 0 && end && *end == '\0')
                return clamp(int(std::clamp<long>(v, INT_MIN, INT_MAX)));
        }
    }
    return m_pos;
}

void SpinArrows::step(bool up)
{
    // Up moves towards m_upper. For 0 to 10 that is +1; for 10 to 0 the first comparison is false,
    // so up gives -1 and down +1.
    const int dir = (m_upper >= m_lower) == up ? 1 : -1;
    m_pos = clamp(pos() + dir);
    showInBuddy();
    // Sent even when the position was already at its end and did not move.
    emit scrolled(m_pos);
}

void SpinArrows::showInBuddy()
{
    if (auto* e = qobject_cast<QLineEdit*>(m_buddy))
        e->setText(QString::number(m_pos));
}
