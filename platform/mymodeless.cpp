#include "platform/mymodeless.h"

#include "platform/busywait.h"
#include "platform/openboxes.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// 187 x 112 dialog units, the text 155 x 70, at the usual 1.5 x 1.625
// pixels per unit.
constexpr int kWidth = 281, kHeight = 182;
constexpr int kTextWidth = 233, kTextHeight = 114;
} // namespace

CMyModeless::CMyModeless(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::FramelessWindowHint)
{
    setModal(false);
    setFixedSize(kWidth, kHeight);
    m_text = new QLabel(this);
    m_text->setObjectName("1439");
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setFrameShape(QFrame::Box);
    m_text->setFixedSize(kTextWidth, kTextHeight);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 0, Qt::AlignCenter);
}

bool CMyModeless::Create(int id, QWidget* parent)
{
    if (id != IDD)
        return false;
    if (parent && parent != parentWidget())
        setParent(parent, windowFlags());
    if (QWidget* p = parentWidget())
        move(p->mapToGlobal(p->rect().center()) - rect().center());
    show();
    raise();
    Pump();
    return true;
}

QWidget* CMyModeless::GetDlgItem(int id) const
{
    return id == IDC_TEXT ? m_text : nullptr;
}

void CMyModeless::SetDlgItemText(int id, const std::string& text)
{
    if (id != IDC_TEXT)
        return;
    m_text->setText(QString::fromStdString(text));
    // A longer text than the box was drawn for grows the box rather than
    // losing its last lines (the wait box names the files being made).
    const int frame = 2 * m_text->frameWidth();
    const QRect bounds = m_text->fontMetrics().boundingRect(QRect(0, 0, kTextWidth - frame, 100000),
                                                            Qt::AlignCenter | Qt::TextWordWrap, m_text->text());
    const int needed = bounds.height() + frame;
    const int textHeight = needed > kTextHeight ? needed : kTextHeight;
    if (textHeight != m_text->height()) {
        const QPoint centre = geometry().center();
        m_text->setFixedSize(kTextWidth, textHeight);
        setFixedSize(kWidth, kHeight + textHeight - kTextHeight + buttonHeight());
        move(centre - rect().center());
    }
    Pump();
}

std::string CMyModeless::GetDlgItemText(int id) const
{
    return id == IDC_TEXT ? m_text->text().toStdString() : std::string();
}

void CMyModeless::Pump()
{
    if (isVisible())
        repaint();
    KeepWindowsPainted();
}

void CMyModeless::SetCancel(std::function<void()> onCancel)
{
    m_onCancel = std::move(onCancel);
    if (!m_cancel) {
        m_cancel = new QPushButton("Cancel", this);
        m_cancel->setObjectName("2");
        layout()->addWidget(m_cancel);
        connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
        setFixedSize(kWidth, height() + buttonHeight());
    }
    // Only the box takes input while it is up, so its button can be pressed.
    setWindowModality(Qt::ApplicationModal);
}

int CMyModeless::buttonHeight() const
{
    return m_cancel ? m_cancel->sizeHint().height() + layout()->spacing() : 0;
}

void CMyModeless::PumpWithCancel()
{
    if (isVisible())
        repaint();
    KeepDialogResponsive(this);
}

void CMyModeless::reject()
{
    // The box closes only through DestroyWindow; Escape and the button cancel.
    if (m_onCancel)
        m_onCancel();
}

void CMyModeless::DestroyWindow()
{
    // The waiting code may end inside a box over this one (a timer's): the
    // box is closed first and the wait box goes after it.
    CloseWindowWhenFree(this, [this] {
        hide();
        delete this;
    });
}
