/*
 * Sets up a scrolling credits control over an OK button and starts it, so the text is already
 * moving when the dialog appears.
 */
#include "app/creditsdialog.h"

#include "app/creditlines.h"
#include "app/creditstatic.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

CCreditsDialog::CCreditsDialog(QWidget* parent) : QDialog(parent), m_wndCredits(new CCreditStatic(this))
{
    setWindowTitle(QStringLiteral("Credits"));
    m_wndCredits->setObjectName(QStringLiteral("1508"));
    m_wndCredits->setFixedSize(300, 260);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_wndCredits);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);

    // The credits must be set before StartScrolling, which does nothing while there are no lines.
    m_wndCredits->SetCredits(CreditsText(), '|');
    // A delay of 0 stores nothing; it only selects entry 2 of the delay table.
    m_wndCredits->SetSpeed(2, 0);
    m_wndCredits->SetColor(0, QColor(0, 0, 255));
    m_wndCredits->SetTransparent(true);
    m_wndCredits->SetBkImage(QStringLiteral("228"));
    m_wndCredits->StartScrolling();
}
