/*
 * Builds a dialog with one label, holding a caption and the support address, above an OK button
 * that closes it as accepted.
 */
#include "app/contactus.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

const char* const CContactUs::kSupportAddress = "support@nivor-model.example";

CContactUs::CContactUs(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Contact Us "));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("  Nivor Model Support \n") + QLatin1String(kSupportAddress), this);
    text->setObjectName(QStringLiteral("1564"));
    // Lets the user mark the address with the mouse and copy it.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
