/*
 * Carries out the calls of the range controls and the tab strip on the Qt widgets that draw them.
 * A handle keeps little of its own: each call casts the held widget to the class it needs, and
 * then works on that widget, so values, ranges and tabs live there and handles to the same widget
 * agree. When the cast fails, setters do nothing and getters give a neutral answer such as 0, -1
 * or an empty value. Changes to tabs go through the strip's quiet calls, so its owner is not asked
 * to approve what code does.
 */
#include "platform/controls_ranges.h"

#include "platform/controls_widgets.h"

#include <QDateEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

namespace {
// Gives null when the widget has been destroyed (QPointer clears itself) and also when it is of
// another class, so the result must be tested before use. The four casts below behave the same.
SpinArrows* spin(const QPointer<QWidget>& w) { return qobject_cast<SpinArrows*>(w.data()); }
QSlider* slider(const QPointer<QWidget>& w) { return qobject_cast<QSlider*>(w.data()); }
QProgressBar* bar(const QPointer<QWidget>& w) { return qobject_cast<QProgressBar*>(w.data()); }
QDateEdit* dateEdit(const QPointer<QWidget>& w) { return qobject_cast<QDateEdit*>(w.data()); }
VetoTabBar* tabs(const QPointer<QWidget>& w) { return qobject_cast<VetoTabBar*>(w.data()); }

QDate toQDate(const DateValue& d) { return QDate(d.year, d.month, d.day); }
// An invalid QDate becomes the all-zero DateValue, which stands for no date. The way back agrees,
// since QDate has no year 0 and calls such a date invalid.
DateValue fromQDate(const QDate& d) { return d.isValid() ? DateValue{d.year(), d.month(), d.day()} : DateValue{}; }
} // namespace

// ---- CSpinButtonCtrl

void CSpinButtonCtrl::SetRange(int lower, int upper)
{
    if (auto* s = spin(m_widget))
        s->setRange(lower, upper);
}

// Without a spin widget both arguments keep the caller's values, so set them beforehand if they
// are read afterwards.
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    if (auto* s = spin(m_widget)) {
        lower = s->lower();
        upper = s->upper();
    }
}

void CSpinButtonCtrl::SetBuddy(CWnd* buddy)
{
    if (auto* s = spin(m_widget))
        s->setBuddy(buddy ? buddy->widget() : nullptr);
}

CWnd CSpinButtonCtrl::GetBuddy() const
{
    auto* s = spin(m_widget);
    QWidget* b = s ? s->buddy() : nullptr;
    // The handle is built anew from the widget and the id stored on it as a property; a widget
    // without that property gives id 0.
    return b ? CWnd(b, b->property("nivorId").toInt()) : CWnd();
}

int CSpinButtonCtrl::SetPos(int pos)
{
    auto* s = spin(m_widget);
    return s ? s->setPos(pos) : 0;
}

int CSpinButtonCtrl::GetPos() const
{
    auto* s = spin(m_widget);
    return s ? s->pos() : 0;
}

void CSpinButtonCtrl::StepUp()
{
    if (auto* s = spin(m_widget))
        s->step(true);
}

void CSpinButtonCtrl::StepDown()
{
    if (auto* s = spin(m_widget))
        s->step(false);
}

// ---- CSliderCtrl

void CSliderCtrl::SetRange(int minPos, int maxPos, bool)
{
    if (auto* s = slider(m_widget))
        s->setRange(minPos, maxPos);
}

int CSliderCtrl::GetRangeMin() const
{
    auto* s = slider(m_widget);
    return s ? s->minimum() : 0;
}

int CSliderCtrl::GetRangeMax() const
{
    auto* s = slider(m_widget);
    return s ? s->maximum() : 0;
}

void CSliderCtrl::SetPos(int pos)
{
    // Setting from code does not notify, as the original track bar.
    if (auto* s = slider(m_widget)) {
        const QSignalBlocker block(s);
        s->setValue(pos);
    }
}

int CSliderCtrl::GetPos() const
{
    auto* s = slider(m_widget);
    return s ? s->value() : 0;
}

void CSliderCtrl::SetTicFreq(int freq)
{
    if (auto* s = slider(m_widget)) {
        // A QSlider draws no ticks by default, so the interval alone would show nothing.
        s->setTickPosition(QSlider::TicksBelow);
        s->setTickInterval(freq);
    }
}

void CSliderCtrl::SetPageSize(int size)
{
    if (auto* s = slider(m_widget))
        s->setPageStep(size);
}

// ---- CProgressCtrl

void CProgressCtrl::SetRange32(int lower, int upper)
{
    if (auto* b = bar(m_widget))
        b->setRange(lower, upper);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    if (auto* b = bar(m_widget)) {
        lower = b->minimum();
        upper = b->maximum();
    }
}

int CProgressCtrl::SetPos(int pos)
{
    auto* b = bar(m_widget);
    if (!b)
        return 0;
    // QProgressBar holds a value below its minimum until one is set or after a reset; callers get
    // the minimum instead.
    const int old = b->value() < b->minimum() ? b->minimum() : b->value();
    // QProgressBar ignores a value outside its range, so without the clamp a position past the end
    // would leave the bar where it was.
    b->setValue(std::clamp(pos, b->minimum(), b->maximum()));
    return old;
}

int CProgressCtrl::GetPos() const
{
    auto* b = bar(m_widget);
    if (!b)
        return 0;
    return b->value() < b->minimum() ? b->minimum() : b->value();
}

// Stops at the ends, where StepIt wraps: from 95 in 0 to 100, a delta of 10 gives 100. Returns the
// position before the move.
int CProgressCtrl::OffsetPos(int delta) { return SetPos(GetPos() + delta); }

void CProgressCtrl::SetStep(int step)
{
    // Kept on the widget and not in the handle, so another handle to the same bar steps by the
    // same amount.
    if (m_widget)
        m_widget->setProperty("nivorStep", step);
}

int CProgressCtrl::step() const
{
    const QVariant v = m_widget ? m_widget->property("nivorStep") : QVariant();
    return v.isValid() ? v.toInt() : 10;
}

int CProgressCtrl::StepIt()
{
    auto* b = bar(m_widget);
    if (!b)
        return 0;
    // The original wraps to the start when a step passes the end.
    int next = GetPos() + step();
    // With range 0 to 100, position 95 and step 10, next is 105 and becomes 0 + 5 = 5. Reaching
    // 100 exactly does not wrap. A step longer than the range can still land past the end, and
    // SetPos then clamps it.
    if (next > b->maximum())
        next = b->minimum() + (next - b->maximum());
    return SetPos(next);
}

// ---- CDateTimeCtrl

bool CDateTimeCtrl::SetTime(const DateValue& date)
{
    auto* d = dateEdit(m_widget);
    const QDate q = toQDate(date);
    // An empty or impossible date, such as 30 February, is refused and the shown date stays.
    if (!d || !q.isValid())
        return false;
    // Keeps dateChanged from firing for a date set by code.
    const QSignalBlocker block(d);
    d->setDate(q);
    return true;
}

DateValue CDateTimeCtrl::GetTime() const
{
    auto* d = dateEdit(m_widget);
    return d ? fromQDate(d->date()) : DateValue{};
}

void CDateTimeCtrl::SetRange(const DateValue& minDate, const DateValue& maxDate)
{
    auto* d = dateEdit(m_widget);
    if (!d)
        return;
    const QDate lo = toQDate(minDate);
    const QDate hi = toQDate(maxDate);
    // An open side is stored as a fixed outermost date, which GetRange turns back into an empty
    // DateValue. The two methods must use the same pair of dates.
    d->setMinimumDate(lo.isValid() ? lo : QDate(100, 1, 1));
    d->setMaximumDate(hi.isValid() ? hi : QDate(9999, 12, 31));
}

void CDateTimeCtrl::GetRange(DateValue& minDate, DateValue& maxDate) const
{
    if (auto* d = dateEdit(m_widget)) {
        minDate = d->minimumDate() == QDate(100, 1, 1) ? DateValue{} : fromQDate(d->minimumDate());
        maxDate = d->maximumDate() == QDate(9999, 12, 31) ? DateValue{} : fromQDate(d->maximumDate());
    }
}

// ---- CTabCtrl

int CTabCtrl::InsertItem(int index, const std::string& text)
{
    auto* t = tabs(m_widget);
    if (!t)
        return -1;
    int at = -1;
    // The first tab added becomes current, which would otherwise be offered to the owner as a
    // change. A negative index appends.
    t->quietly([&] { at = t->insertTab(index < 0 ? t->count() : index, ToQ(text)); });
    return at;
}

bool CTabCtrl::DeleteItem(int index)
{
    auto* t = tabs(m_widget);
    if (!t || index < 0 || index >= t->count())
        return false;
    t->quietly([&] { t->removeTab(index); });
    return true;
}

void CTabCtrl::DeleteAllItems()
{
    if (auto* t = tabs(m_widget))
        t->quietly([&] {
            // Removing a tab shifts the rest down, so index 0 is taken until none remain. The
            // whole loop is one quiet change because removing the current tab selects another.
            while (t->count() > 0)
                t->removeTab(0);
        });
}

int CTabCtrl::GetItemCount() const
{
    auto* t = tabs(m_widget);
    return t ? t->count() : 0;
}

bool CTabCtrl::SetItemText(int index, const std::string& text)
{
    auto* t = tabs(m_widget);
    if (!t || index < 0 || index >= t->count())
        return false;
    t->setTabText(index, ToQ(text));
    return true;
}

std::string CTabCtrl::GetItemText(int index) const
{
    auto* t = tabs(m_widget);
    return t && index >= 0 && index < t->count() ? FromQ(t->tabText(index)) : std::string();
}

int CTabCtrl::GetCurSel() const
{
    auto* t = tabs(m_widget);
    return t ? t->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int index)
{
    auto* t = tabs(m_widget);
    // A bad index, -1 included, leaves the selection as it is, so this cannot clear it.
    if (!t || index < 0 || index >= t->count())
        return -1;
    const int old = t->currentIndex();
    t->setCurrentQuietly(index);
    return old;
}
