/*
 * Fills a dialog with fixed release notes: the constructor turns each table entry into a wrapped
 * label, top to bottom in table order, and ends with an OK button.
 */
#include "app/whatsnew.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

Cwhatsnew::Cwhatsnew(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("What's New?"));
    auto* layout = new QVBoxLayout(this);
    // Adding a note takes only a new entry here; its position sets where it shows.
    const struct {
        int id;
        const char* text;
    } notes[] = {
        {1979, "- NIVOR2 is Windows XP/7/8/10 compatible. Win10 requires admin rights.\n\n"
               "- CRITICAL : IF Prompted, Import previous Scenario using INPUT IMPORT\n"
               "   QV*.DAT, RUN then SAVE for new QV2 format. \n\n"},
        {1563, "- Science Updates: 30m profile, ET Deficit Irrigation, irrigation limits, alternate plant water "
               "stress algorithms, phenology  I/O, pesticide daughter formation foliar, surface, residue and soil. "
               "Reset soil water to observed values. OMBER ET Model option. "},
        {1564, "Grisel overland flow erosion. Hermes Crop Model."},
        {1980, "- Interface Updates: Experimental Data, Site Description, Output Performance Graphics, and P-Est "
               "(Parameter Estimation, Optimization and Nonlinear Uncertainty Analysis) added. Run Scenario or Run "
               "with Uncertainty or Run with Distributed Input"},
        {1566, "Generic Crop GUI and Hermes Model GUI"},
        {1565, "** The detailed NIVORreadme, NIVOR2 User Guide and and other\n"
               "    publications are in the NIVOR2/DOCUMENTATION Install Dir **"},
    };
    for (const auto& note : notes) {
        // The label guesses its text format: a note containing HTML-like tags would show as rich
        // text and lose its \n line breaks.
        auto* label = new QLabel(QString::fromUtf8(note.text), this);
        // The number serves only as the label's object name, so 1979 is found as "1979" with
        // findChild.
        label->setObjectName(QString::number(note.id));
        label->setWordWrap(true);
        label->setMaximumWidth(560);
        layout->addWidget(label);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The button box only emits accepted; without this connection OK would leave the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
