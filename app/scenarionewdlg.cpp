/*
 * Runs the dialog that makes a new scenario folder in a project, copied from the start-up folder
 * or from the open scenario. OnInitDialog fills the fields and greys the choice that has no
 * source; OnOK checks the name, has nivor::CreateScenario make the folder, and only then opens the
 * copy and closes the dialog. A refused name or a failed creation keeps the dialog up with the
 * name field ready for typing. OpenScenarioCopy is a free function because Scenario Save As ends
 * with it too.
 */
#include "app/scenarionewdlg.h"

#include "app/nivor98app.h"
#include "app/projectnewdlg.h"
#include "app/scenarionew.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/presetfield.h"

namespace {

const DialogTemplate& NewScenarioForm()
{
    static const DialogTemplate t{
        "Create New Scenario",
        {
            {IDC_STATIC, Ctl::Static, "Enter new scenario directory name"},
            {CScenarioNew::IDC_NAME, Ctl::Edit, ""},
            {IDC_STATIC, Ctl::GroupBox, "How to create the new scenario"},
            {CScenarioNew::IDC_FROM_DEFAULT, Ctl::Radio, "Create from system default scenario", Sty::Group},
            {CScenarioNew::IDC_FROM_CURRENT, Ctl::Radio, "Create from current scenario:"},
            {CScenarioNew::IDC_SOURCE, Ctl::Edit, "", Sty::ReadOnly},
            {CScenarioNew::IDC_FROM_WIZARD, Ctl::Radio, "Create from New Scenario Wizard", Sty::Group | Sty::Disabled},
            {IDOK, Ctl::Button, "OK"},
            {IDCANCEL, Ctl::Button, "Cancel"},
        }};
    return t;
}

} // namespace

CScenarioNew::CScenarioNew(const std::string& sourceDir, const std::string& projectDir, ScenarioRecords& records,
                           QWidget* parent)
    : CDialog(IDD, NewScenarioForm(), parent), m_strSourceDir(sourceDir), m_strProjectDir(projectDir),
      m_records(records)
{
}

bool CScenarioNew::OnInitDialog()
{
    m_strSource = m_strSourceDir;
    CDialog::OnInitDialog();
    // Without an open scenario there is no current one to copy: the choice
    // is grey, and its field names no folder (not the program's own).
    const bool current = !m_strSourceDir.empty();
    EnableItem(IDC_FROM_CURRENT, current);
    EnableItem(IDC_SOURCE, current);
    SelectForTyping(*this, IDC_NAME);
    return false; // the focus is set
}

void CScenarioNew::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_SOURCE, m_strSource);
    DDX_Text(pDX, IDC_NAME, m_strName);
    // The value counts the radios from IDC_FROM_DEFAULT up to the next Sty::Group: 0 is the
    // default scenario, 1 the current one. The wizard's radio starts a group of its own, so it has
    // no value here.
    DDX_Radio(pDX, IDC_FROM_DEFAULT, m_nSource);
}

void CScenarioNew::OnOK()
{
    if (!UpdateData(true))
        return;
    if (!CheckNewScenarioName(m_strName, "Enter new scenario directory name", "New Scenario Name: ",
                              "Create New Scenario", this, m_strProjectDir))
        return SelectForTyping(*this, IDC_NAME);
    // Choice 1 counts only with an open scenario: if m_strSourceDir is empty, the start-up folder
    // is the source and fromCurrent is false, so the two arguments always agree.
    const bool fromCurrent = m_nSource == 1 && !m_strSourceDir.empty();
    const std::string source = fromCurrent ? m_strSourceDir : theApp.Dirs().startup;
    std::string newDir, message;
    if (!nivor::CreateScenario(m_strProjectDir, m_strName, source, fromCurrent, newDir, message, m_records)) {
        NivorMessageBox(this, message, "Create New Scenario", MB_OK | MB_ICONINFORMATION);
        return SelectForTyping(*this, IDC_NAME);
    }
    OpenScenarioCopy(newDir);
    // Set only once the folder exists, so it stays empty after Cancel or a failed try.
    m_strNewDir = newDir;
    EndDialog(IDOK);
}

void OpenScenarioCopy(const std::string& newDir)
{
    theApp.Project().SetScenarioDir(newDir);
    // The copy's DSSAT control files name the current database folders.
    theApp.UpdateDatabaseLocationsOrTell(newDir);
}
