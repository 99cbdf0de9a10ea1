// A dialog larger than the screen: its content scrolls, its buttons stay.
#include "platform/dialog.h"

#include "platform/propertysheet.h"
#include "platform/screenfit.h"

#include <QBoxLayout>
#include <QLayout>
#include <QStyle>
#include <QVariant>

#include <algorithm>

#include <vector>

namespace {

// The buttons that end or explain a dialog: they stay in sight.
bool IsDialogButton(const QWidget* w)
{
    bool ok = false;
    const int id = w->property("nivorId").toInt(&ok);
    return ok && (id == IDOK || id == IDCANCEL || id == IDHELP || id == ID_APPLY_NOW);
}

// Qt hides a widget that changes parent: it is shown again with its new one
// unless it was hidden on purpose.
void Reparent(QWidget* w, QWidget* parent)
{
    const bool hidden = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
    const QPoint at = w->pos();
    w->setParent(parent);
    w->move(at);
    w->setVisible(!hidden);
}

bool TakeFromLayout(QLayout* layout, QWidget* w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w) {
            delete layout->takeAt(i);
            return true;
        }
        if (item->layout() && TakeFromLayout(item->layout(), w))
            return true;
    }
    return false;
}

// The dialog buttons among the window's controls, in the order they were made.
std::vector<QWidget*> DialogButtons(QWidget* window)
{
    std::vector<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window && IsDialogButton(w) && !w->isHidden())
            out.push_back(w);
    return out;
}

// Moves a layout's items, in order and with their stretch, into `to`.
void MoveItems(QBoxLayout* from, QBoxLayout* to)
{
    while (from->count() > 0) {
        const int stretch = from->stretch(0);
        QLayoutItem* item = from->takeAt(0);
        if (QLayout* l = item->layout()) {
            to->addLayout(l, stretch); // the item is the layout itself
        } else if (QWidget* w = item->widget()) {
            to->addWidget(w, stretch, item->alignment());
            delete item;
        } else {
            to->addItem(item);
            to->setStretch(to->count() - 1, stretch);
        }
    }
}

} // namespace

void CDialog::OnFitToScreen()
{
    const QSize room = ScreenRoom(this);
    QSize least = minimumSize();
    if (QLayout* l = layout())
        least = least.expandedTo(l->totalMinimumSize());
    if (room.isEmpty() || (least.width() <= room.width() && least.height() <= room.height()))
        return;
    auto* top = qobject_cast<QBoxLayout*>(layout());
    if (layout() && !top)
        return; // every dialog lays out in a box or by places

    auto* body = new QWidget;
    if (top) {
        auto* inner = new QBoxLayout(top->direction(), body);
        inner->setContentsMargins(0, 0, 0, 0);
        MoveItems(top, inner);
        body->resize(body->sizeHint().expandedTo(body->minimumSizeHint()));
        inner->activate(); // the controls take their places
    } else {
        // Controls at fixed places: the body keeps the dialog's size.
        const QSize size = this->size().expandedTo(minimumSize());
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isWindow())
                Reparent(w, body);
        body->setMinimumSize(size);
        body->resize(size);
        top = new QVBoxLayout(this);
        m_fitMadeLayout = true;
    }
    m_fitOldMinimum = minimumSize();
    setMinimumSize(0, 0);
    m_fitScroller = new FitScroller(this);
    m_fitScroller->setWidget(body);
    top->addWidget(m_fitScroller, 1);

    // The buttons the first view of the content would not show leave it for
    // a row of their own below it; the others stay where they are seen.
    std::vector<QWidget*> away;
    int rowHeight = 0;
    for (QWidget* b : DialogButtons(this))
        rowHeight = std::max(rowHeight, b->sizeHint().height() + top->spacing());
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QRect view(QPoint(0, 0), room.shrunkBy(top->contentsMargins()) - QSize(bar, bar + rowHeight));
    for (QWidget* b : DialogButtons(this))
        if (!view.contains(QRect(b->mapTo(body, QPoint(0, 0)), b->size())))
            away.push_back(b);
    if (!away.empty()) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        for (QWidget* b : away) {
            if (b->parentWidget()->layout())
                TakeFromLayout(b->parentWidget()->layout(), b);
            Reparent(b, this);
            row->addWidget(b);
        }
        top->addLayout(row);
    }
    // Room for the content: the screen's room less the buttons and margins.
    m_fitScroller->SetRoom(room - (top->totalSizeHint() - m_fitScroller->sizeHint()));
    top->activate();
    resize(sizeHint().boundedTo(room).expandedTo(minimumSizeHint()));
}

void CDialog::unfitFromScreen()
{
    if (!m_fitScroller)
        return;
    // The controls go back to the dialog, to be destroyed as they would be
    // without the scroll area; whatever else the dialog made lives on.
    if (QWidget* body = m_fitScroller->widget())
        for (QWidget* w : body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            Reparent(w, this);
    delete m_fitScroller;
    m_fitScroller = nullptr;
    if (m_fitMadeLayout)
        delete layout();
    m_fitMadeLayout = false;
    setMinimumSize(m_fitOldMinimum);
}

void CDialog::FitToShownControls()
{
    if (!isWindow())
        return;
    // The layout measures what is shown now; a scrolled body first.
    if (m_fitScroller) {
        if (QWidget* body = m_fitScroller->widget(); body && body->layout())
            body->layout()->activate();
        m_fitScroller->updateGeometry();
    }
    if (QLayout* l = layout())
        l->activate();
    QSize want = sizeHint().expandedTo(minimumSizeHint());
    if (const QSize room = ScreenRoom(this); !room.isEmpty())
        want = want.boundedTo(room);
    resize(want.expandedTo(minimumSize()));
    PutOnScreen(this);
}
