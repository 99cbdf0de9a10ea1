/*
 * Lets the user check plot files of a scenario folder and opens charts for them. DoModal is the
 * way in: it fills the list first and runs the modal loop only if a file was found, so calling
 * exec directly would show an empty list. OK leads to OnOK, which hands each checked file to one
 * display object and then accepts; DoModal turns that outcome into IDOK.
 */
#include "runs/autoplot.h"

#include "platform/prompter.h"
#include "runs/plotfiledisplay.h"
#include "shared/paths.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

std::vector<std::string> ListPlotFiles(const std::string& folder)
{
    return nivor::FindFilesToList(folder.empty() ? "." : folder, "*.plt", nivor::FindKind::Files);
}

CAutoPlot::CAutoPlot(QWidget* parent, std::string scenarioDir)
    : QDialog(parent), m_strScenarioDir(std::move(scenarioDir))
{
    setWindowTitle(QStringLiteral("AutoPlot Selection"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral(
        "Check all NIVOR2 plot files to be automatically plotted.  You will get a seperate window for each "
        "subplot defined within that file."), this));
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(IDC_PLOT_LIST));
    // Kept in the order ListPlotFiles gives: sorted without regard to case.
    layout->addWidget(m_list);
    m_timeConvert = new QCheckBox(
        QStringLiteral("Convert time axis to character based equivalent \n(ex. day 56 in 1992 becomes Feb 25 1992)"), this);
    m_timeConvert->setObjectName(QString::number(IDC_TIME_CONVERT));
    layout->addWidget(m_timeConvert);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The names are the values of IDOK and IDCANCEL as text, in line with the list and the check
    // box, which are named by their control ids.
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CAutoPlot::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int CAutoPlot::FillPlotFileList()
{
    m_list->clear();
    for (const std::string& name : ListPlotFiles(m_strScenarioDir)) {
        // Passing m_list as parent appends the item and makes the list its owner; the clear above
        // deletes the items of an earlier fill.
        auto* item = new QListWidgetItem(QString::fromStdString(name), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws no check box until a state is set, so even Unchecked has to be given.
        item->setCheckState(Qt::Unchecked);
    }
    m_nFiles = m_list->count();
    if (m_nFiles == 0)
        NivorMessageBox(this, "No NIVOR2 plot files were found", "NIVOR2", MB_OK);
    return m_nFiles;
}

bool CAutoPlot::OnInitDialog()
{
    if (FillPlotFileList() == 0)
        return false;
    m_timeConvert->setChecked(true);
    return true;
}

void CAutoPlot::OnOK()
{
    // The display gets the dialog's parent, not the dialog itself, which closes at the end of this
    // method.
    const std::string& dir = m_strScenarioDir;
    // A scenario's folder is named after it.
    CPlotFileDisplay display(parentWidget(), dir, nivor::PathName(dir));
    const bool calendar = m_timeConvert->isChecked();
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem* item = m_list->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        m_strPlotFile = nivor::JoinPath(dir, item->text().toStdString());
        display.Display(m_strPlotFile, "", calendar);
    }
    // Reached with nothing checked too, so IDOK does not mean that a chart was opened.
    accept();
}

int CAutoPlot::DoModal()
{
    if (!OnInitDialog())
        return IDCANCEL;
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
