/*
 * Runs the dialog that copies the open scenario to a new folder of its project and goes on with
 * the copy. OnInitDialog offers the description held in the shared records and sizes the window to
 * the project's path. OnOK checks the name, lets nivor::SaveScenarioAs do the copying, and on
 * success hands the new folder to OpenScenarioCopy before closing. A refused name or a failed copy
 * returns to the name field with the dialog still open.
 */
#include "app/scenariosaveasdlg.h"

#include "app/projectnewdlg.h"
#include "app/scenarionew.h"
#include "app/scenarionewdlg.h"
#include "platform/ddx.h"
#include "platform/presetfield.h"
#include "shared/scenariorecords.h"
#include "shared/cmasters.h"

#include <QFontMetrics>
#include <QScreen>

#include <algorithm>
#include <cstring>

namespace {

const DialogTemplate& SaveAsForm()
{
    static const DialogTemplate t{
        "Scenario Save As....",
        {
            {IDC_STATIC, Ctl::GroupBox, "New Scenario Information"},
            {IDC_STATIC, Ctl::Static, "Name"},
            {CScenarioSaveAs::IDC_NAME, Ctl::Edit, ""},
            {IDC_STATIC, Ctl::Static, "Description"},
            {CScenarioSaveAs::IDC_DESCRIPTION, Ctl::Edit, ""},
            {IDC_STATIC, Ctl::GroupBox, "Project Directory"},
            {CScenarioSaveAs::IDC_PROJECT, Ctl::Edit, "", Sty::ReadOnly},
            {IDOK, Ctl::Button, "OK"},
            {IDCANCEL, Ctl::Button, "Cancel"},
        }};
    return t;
}

} // namespace

// The project folder is kept twice: m_strProjectDir is exchanged with the read-only field, while
// m_strProject stays out of DoDataExchange and is the one OnOK uses.
CScenarioSaveAs::CScenarioSaveAs(const std::string& scenarioDir, const std::string& scenarioName,
                                 const std::string& projectDir, ScenarioRecords& records, QWidget* parent)
    : CDialog(IDD, SaveAsForm(), parent), m_strProjectDir(projectDir), m_strName(scenarioName),
      m_strScenarioDir(scenarioDir), m_strProject(projectDir), m_records(records)
{
}

bool CScenarioSaveAs::OnInitDialog()
{
    const CMasters& settings = m_records.masters;
    // The length is bounded by the array's size, so a description that fills it with no closing
    // zero is not read past its end.
    m_strDescription.assign(settings.scenarioDescription,
                            strnlen(settings.scenarioDescription, sizeof settings.scenarioDescription));
    CDialog::OnInitDialog();
    // Wide enough for its title and the project's path; a path wider than
    // half the screen is shortened in the middle and shown whole as a tip.
    const QFontMetrics metrics(font());
    // With a path 500 pixels wide, wanted is 580; a screen 1000 wide gives room for 500, so the
    // minimum becomes 500. On a screen 800 wide room is 400, and kMinWidth still holds it at 420.
    const int wanted = std::max(kMinWidth, metrics.horizontalAdvance(QString::fromStdString(m_strProjectDir)) + 80);
    const int room = screen() ? screen()->availableGeometry().width() / 2 : wanted;
    setMinimumWidth(std::max(kMinWidth, std::min(wanted, room)));
    SelectForTyping(*this, IDC_NAME);
    return false; // the focus is set
}

void CScenarioSaveAs::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_PROJECT, m_strProjectDir);
    DDX_Text(pDX, IDC_DESCRIPTION, m_strDescription);
    DDX_Text(pDX, IDC_NAME, m_strName);
}

void CScenarioSaveAs::OnOK()
{
    if (!UpdateData(true))
        return;
    // The copy goes into the scenario's own project, whatever the field shows.
    const std::string& projectDir = m_strProject;
    if (!CheckNewScenarioName(m_strName, "Name", "Scenario name: ", "Scenario Save As", this, projectDir))
        return SelectForTyping(*this, IDC_NAME);
    std::string newDir;
    const nivor::ScenarioCopyResult made =
        nivor::SaveScenarioAs(projectDir, m_strScenarioDir, m_strName, m_strDescription, newDir, m_records);
    // A folder that already exists is told apart before the general failure, because it gets its
    // own text and an information icon, where other failures show made.error as an error.
    if (made.exists) {
        NivorMessageBox(this, "New Scenario Directory : " + m_strName + " already exists.\n  Please choose another...",
                        "Create New Scenario Directory", MB_OK | MB_ICONINFORMATION);
        return SelectForTyping(*this, IDC_NAME);
    }
    // The open scenario is left as it was; the dialog stays for another try.
    if (!made.ok) {
        NivorMessageBox(this, made.error, "Create New Scenario Directory", MB_OK | MB_ICONERROR);
        return SelectForTyping(*this, IDC_NAME);
    }
    OpenScenarioCopy(newDir);
    m_strNewDir = newDir;
    EndDialog(IDOK);
}
