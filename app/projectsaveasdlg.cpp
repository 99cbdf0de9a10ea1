#include "app/projectsaveasdlg.h"

#include "app/nivor98app.h"
#include "app/projectnewdlg.h"
#include "app/projectform.h"
#include "app/projectops.h"
#include "app/scenarioholds.h"
#include "platform/ddx.h"
#include "platform/presetfield.h"
#include "shared/paths.h"

namespace {

const DialogTemplate kProjectSaveAs{"Save Project As", {
    {IDC_STATIC, Ctl::Static,
     "Save Project As...\nThis will copy the entire current project (including all scenarios) \n"
     "into the new project directory selected.\nThe new project will be opened following selection.",
     Sty::MultiLine, At(10, 8, 460, 76)},
    {IDC_STATIC, Ctl::Static, "Name:", 0, At(10, 96, 76, 20)},
    {1457, Ctl::Edit, "", 0, At(90, 94, 380, 24)},
    {IDC_STATIC, Ctl::Static, "Description", 0, At(10, 126, 120, 20)},
    {1458, Ctl::Edit, "", Sty::MultiLine, At(10, 146, 460, 80)},
    {IDC_STATIC, Ctl::Static, "Location:", 0, At(10, 240, 76, 20)},
    {1459, Ctl::Edit, "", 0, At(90, 238, 300, 24)},
    {1456, Ctl::Button, "Browse", 0, At(396, 237, 74, 26)},
    {IDOK, Ctl::Button, "OK", Sty::DefPush, At(216, 278, 80, 28)},
    {IDCANCEL, Ctl::Button, "Cancel", 0, At(302, 278, 80, 28)},
    {IDHELP, Ctl::Button, "Help", 0, At(388, 278, 82, 28)},
}, 480, 316};

} // namespace

CProjectSaveAs::CProjectSaveAs(QWidget* parent) : CDialog(146, kProjectSaveAs, parent)
{
    OnClicked(1456, [this] { BrowseForProjectLocation(*this, 1459, this); });
}

bool CProjectSaveAs::OnInitDialog()
{
    m_strLocation = nivor::DefaultProjectLocation(theApp.Project().GetFolder());
    // The copy keeps the project's description unless the user changes it.
    m_strDescription = CurrentProjectDescription();
    CDialog::OnInitDialog();
    ShowDescriptionHint(*this, 1458);
    SelectForTyping(*this, 1457);
    return false; // the focus is set
}

void CProjectSaveAs::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, 1457, m_strName);
    DDX_Text(pDX, 1458, m_strDescription);
    DDX_Text(pDX, 1459, m_strLocation);
}

void CProjectSaveAs::OnOK()
{
    if (!UpdateData(true))
        return;
    if (!CheckNewProjectName(m_strName, "Project Directory: ", "Create New Project Directory", this))
        return SelectForTyping(*this, 1457);
    // A typed relative location is taken in the project being copied.
    const std::string from = theApp.Project().GetFolder();
    const std::string location = nivor::PathInFolder(from, m_strLocation);
    // Every scenario is held while it is copied: one open in another
    // workbench may be half-way through its edits.
    const std::vector<std::string> scenarioDirs = nivor::ProjectScenarioDirs(from);
    std::vector<std::string> names;
    for (const std::string& dir : scenarioDirs)
        names.push_back(nivor::PathName(dir));
    // Asked before anything is held or copied: No leaves all as it was.
    if (!GoAheadWithLongRunPaths(names, nivor::JoinPath(location, m_strName), "Copy the project all the same?",
                                 "Create New Project Directory", this))
        return SelectForTyping(*this, 1459);
    const nivor::ScenarioHolds held = HoldForCommand(scenarioDirs);
    if (RefuseHeldElsewhere(this, held,
                            std::string("The project was not copied: close ") + nivor::ItOrThem(held.elsewhere) +
                                " there first."))
        return;
    if (!GoAheadUnprotected(this, held,
                            std::string("If ") + (held.unprotected.size() == 1 ? "it is" : "one is") +
                                " open there, the copy may take changes not saved there. Copy the project anyway? " +
                                (held.unprotected.size() == 1 ? "That scenario is copied as it is, and nothing in it is changed."
                                                                 : "Those scenarios are copied as they are, and "
                                                                   "nothing in them is changed.")))
        return;
    nivor::ProjectPaths paths;
    std::string message;
    // A scenario open here, or one not held, is copied as it is: what looks
    // cut short in it may be a step going on in a window.
    const nivor::OpenHere asItIs = [&held](const std::string& dir) {
        return held.IsUnprotected(dir) || IsOpenInThisWorkbench(dir);
    };
    if (!nivor::SaveProjectAs(from, scenarioDirs, location, m_strName, m_strDescription, paths, message, asItIs)) {
        NivorMessageBox(this, message, "NIVOR2", MB_OK);
        return SelectForTyping(*this, 1457);
    }
    // What was finished or left out before the copy.
    if (!message.empty())
        NivorMessageBox(this, message, "NIVOR2", MB_OK | MB_ICONINFORMATION);
    MakeProjectCurrent(paths); // SaveProjectAs leaves paths.scenarioDir empty
    EndDialog(IDOK);
}
