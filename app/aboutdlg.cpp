/*
 * Builds the whole About dialog in the constructor: title row, status group, an optional note and
 * the button row, stacked in one vertical layout. The directories are read from theApp at that
 * moment, so a dialog left open does not follow later changes. Object names tie the parts
 * together: the constructor sets them and ControlText looks controls up by them, so a control
 * whose name changes is no longer found.
 */
#include "app/aboutdlg.h"

#include "app/commandids.h"
#include "app/creditsdialog.h"
#include "app/nivor98app.h"
#include "resources/nivorresources.h"
#include "shared/programs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About NIVOR2"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(LoadBitmapResource(QStringLiteral("icon128")));
    top->addWidget(icon);
    auto* title = new QLabel(LoadResourceString(IDR_MAINFRAME), this);
    title->setObjectName(QStringLiteral("1507"));
    top->addWidget(title, 1);
    layout->addLayout(top);

    auto* group = new QGroupBox(QStringLiteral("Current System Status"), this);
    auto* form = new QFormLayout(group);
    const CProjectDoc& project = theApp.Project();
    const std::string analysisDir = AnalysisDirOf(project.GetFolder());
    const struct {
        int id;
        const char* label;
        // A reference, not a copy: each string must live until the loop below has filled the
        // boxes. The computed analysis folder sits in a local that does.
        const std::string& value;
    } rows[] = {
        {1010, "Current Scenario Directory:", project.GetScenarioDir()},
        {1039, "Project Root Directory:", project.GetFolder()},
        {1047, "Executable Directory:", theApp.Dirs().executable},
        {1055, "Meteorology Directory:", project.GetMetDir()},
        {1059, "Analysis Directory:", analysisDir},
    };
    for (const auto& row : rows) {
        auto* edit = new QLineEdit(QString::fromStdString(row.value), group);
        edit->setObjectName(QString::number(row.id));
        edit->setReadOnly(true);
        edit->setMinimumWidth(360);
        form->addRow(QString::fromLatin1(row.label), edit);
    }
    layout->addWidget(group);

    // Results made by stand-ins are no model's: the user hears which they are.
    const std::vector<std::string> standIns = nivor::StandInPrograms(theApp.Dirs().executable);
    if (!standIns.empty()) {
        std::string names;
        // The separator goes before each name but the first: "a" and "b" give "a, b".
        for (const std::string& name : standIns)
            names += (names.empty() ? "" : ", ") + name;
        const std::string text = "These programs in the executable directory are stand-ins, whose results are "
                                 "not the model's: " + names + ". Put the real programs there under the same names.";
        auto* note = new QLabel(QString::fromStdString(text), this);
        note->setObjectName(QStringLiteral("standins"));
        // By default QLabel guesses whether its text is rich text; plain format shows a name
        // holding markup characters as it is.
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        layout->addWidget(note);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // A button with ActionRole emits neither accepted nor rejected, so a click runs OnCredits and
    // leaves this dialog open.
    QPushButton* credits = buttons->addButton(QStringLiteral("Credits"), QDialogButtonBox::ActionRole);
    credits->setObjectName(QStringLiteral("1068"));
    connect(credits, &QPushButton::clicked, this, &CAboutDlg::OnCredits);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

// Text boxes are tried before labels, and findChild also searches inside the group box. An id of
// another kind of control, such as the button 1068, gives an empty string, just as an empty box
// does.
QString CAboutDlg::ControlText(int id) const
{
    const QString name = QString::number(id);
    if (auto* edit = findChild<QLineEdit*>(name))
        return edit->text();
    if (auto* label = findChild<QLabel*>(name))
        return label->text();
    return {};
}

void CAboutDlg::OnCredits()
{
    CCreditsDialog dlg(this);
    dlg.exec();
}
