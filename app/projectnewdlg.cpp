/*
 * Asks for a new project's name, description and location, has the project made on disk and makes
 * it the application's current one. The name and path checks beside the dialog take caption and
 * owner from their caller, so other dialogs can use them. OnOK reads the controls into the
 * members, then goes from the name through the run path length and the location to the target, so
 * its questions come before the project's folder is made. A step that fails returns without
 * EndDialog, which leaves the dialog up for another try. The disk work is CreateNewProject's,
 * whose paths MakeProjectCurrent hands to theApp.
 */
#include "app/projectnewdlg.h"

#include "app/nivor98app.h"
#include "app/projectops.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/presetfield.h"
#include "runs/enginerun.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/scenarionames.h"
#include "shared/strformat.h"


namespace {

// The ids must agree with DoDataExchange and the constructor. The two radios must stay in this
// order: 1112 opens the group and so reads as 0, 1110 as 1, and OnOK makes the example scenario
// for 0.
const DialogTemplate kProjectNew{"New Project Workspace", {
    {IDC_STATIC, Ctl::GroupBox, "Type of project", 0, At(10, 8, 460, 128)},
    {IDC_STATIC, Ctl::Static,
     "Create a NEW Project\nBy default you create a project with an example scenario, \n"
     "or choose a blank project without an example scenario.", Sty::MultiLine, At(20, 28, 440, 54)},
    {1112, Ctl::Radio, "Create project with example scenario", Sty::Group, At(20, 86, 420, 20)},
    {1110, Ctl::Radio, "Create blank project", 0, At(20, 108, 420, 20)},
    {IDC_STATIC, Ctl::Static, "Name:", 0, At(10, 150, 76, 20)},
    {1455, Ctl::Edit, "", 0, At(90, 148, 380, 24)},
    {IDC_STATIC, Ctl::Static, "Description", 0, At(10, 180, 120, 20)},
    {1062, Ctl::Edit, "", Sty::MultiLine, At(10, 200, 460, 80)},
    {IDC_STATIC, Ctl::Static, "Location:", 0, At(10, 294, 76, 20)},
    {1219, Ctl::Edit, "", 0, At(90, 292, 300, 24)},
    {1456, Ctl::Button, "Browse", 0, At(396, 291, 74, 26)},
    {IDOK, Ctl::Button, "OK", Sty::DefPush, At(216, 332, 80, 28)},
    {IDCANCEL, Ctl::Button, "Cancel", 0, At(302, 332, 80, 28)},
    {IDHELP, Ctl::Button, "Help", 0, At(388, 332, 82, 28)},
}, 480, 370};

} // namespace

// Only the edit's text changes here. In CProjectNew the choice reaches m_strLocation when OnOK
// calls UpdateData(true).
void BrowseForProjectLocation(CControlsHost& host, int editId, QWidget* owner)
{
    const std::string chosen =
        CurrentPrompter().chooseFolder({"Choose a directory", host.GetDlgItemText(editId), owner});
    if (chosen.empty())
        return;
    host.SetDlgItemText(editId, chosen);
}

// The hint is a cue banner and not the edit's text, so a description left alone is still read as
// empty.
void ShowDescriptionHint(CControlsHost& host, int editId)
{
    if (auto* edit = host.GetDlgItemAs<CEdit>(editId))
        edit->SetCueBanner("Enter project description here");
}

bool CheckNewName(const std::string& name, const std::string& field, const std::string& prefix, const char* caption,
                  QWidget* owner)
{
    // A blank name gets its own box and ends the check, as the character tests below have nothing
    // useful to say about it.
    if (nivor::IsBlankName(name)) {
        NivorMessageBox(owner, nivor::BlankNameMessage(field), caption, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    std::vector<std::string> messages = nivor::IllegalNameMessages(name, prefix);
    if (nivor::EndsWithBlank(name))
        messages.push_back(nivor::EndsWithBlankMessage(name, prefix));
    // The faults are collected first and shown one after another, so the user can mend them in one
    // go: a name with one illegal character and a blank at its end brings two boxes.
    for (const std::string& m : messages)
        NivorMessageBox(owner, m, caption, MB_OK | MB_ICONINFORMATION);
    return messages.empty();
}

bool CheckNewProjectName(const std::string& name, const std::string& prefix, const char* caption, QWidget* owner)
{
    if (!CheckNewName(name, "Name", prefix, caption, owner))
        return false;
    // CheckNewName has refused blank names, so there is a first character to look at.
    if (name[0] != '.')
        return true;
    NivorMessageBox(owner,
                    prefix + "\"" + name + "\" begins with \".\", which hides the project's folder: folder lists and "
                    "choosers would not show it.\n  Please choose a name that begins with another character",
                    caption, MB_OK | MB_ICONINFORMATION);
    return false;
}

bool CheckNewScenarioName(const std::string& name, const std::string& field, const std::string& prefix,
                          const char* caption, QWidget* owner, const std::string& projectDir)
{
    if (!CheckNewName(name, field, prefix, caption, owner))
        return false;
    if (nivor::IsReservedScenarioName(name)) {
        NivorMessageBox(owner, nivor::ReservedScenarioNameMessage(name), caption, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The path length comes last because it is a question and not a refusal: it is put only for a
    // name that is otherwise usable, and Yes lets the name through.
    return GoAheadWithLongRunPaths({name}, projectDir, "Make it all the same?", caption, owner);
}

bool GoAheadWithLongRunPaths(const std::vector<std::string>& names, const std::string& projectDir,
                             const char* question, const char* caption, QWidget* owner)
{
    // A scenario whose every run the engine refuses is no use there.
    std::vector<std::string> tooLong;
    // The longest of the refused folders, not of all the folders; the message quotes it as the
    // worst case. With a single refused name it is that scenario's own folder.
    std::string longest;
    for (const std::string& name : names) {
        const std::string dir = nivor::JoinPath(projectDir, name);
        if (!nivor::CheckRunPathLength(dir).refuse)
            continue;
        tooLong.push_back(name);
        if (dir.size() > longest.size())
            longest = dir;
    }
    if (tooLong.empty())
        return true;
    const std::string text =
        tooLong.size() == 1
            ? nivor::StrFormat("The scenario's folder would be %s, %zu characters long: the engine takes a folder of "
                               "at most %zu, so every run of this scenario would be refused until the project moves "
                               "to a shorter path.\n%s",
                               longest.c_str(), longest.size(), nivor::kLongestRunPath, question)
            : nivor::StrFormat("The folders of the scenarios %s would be longer than the engine takes (at most %zu "
                               "characters; the longest would be %s, %zu characters long), so every run of these "
                               "scenarios would be refused until the project moves to a shorter path.\n%s",
                               nivor::NamesListed(tooLong).c_str(), nivor::kLongestRunPath, longest.c_str(),
                               longest.size(), question);
    // Anything but Yes counts as No, so closing the box does not go ahead.
    return NivorMessageBox(owner, text, caption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

CProjectNew::CProjectNew(QWidget* parent) : CDialog(145, kProjectNew, parent)
{
    OnClicked(1456, [this] { BrowseForProjectLocation(*this, 1219, this); });
}

bool CProjectNew::OnInitDialog()
{
    // Set before the base call, which puts the members into the controls; set later, the location
    // edit would not show it. A location the caller put into the member is overwritten.
    m_strLocation = nivor::DefaultProjectLocation(theApp.Project().GetFolder());
    CDialog::OnInitDialog();
    ShowDescriptionHint(*this, 1062);
    // The name is what a new project needs first.
    SelectForTyping(*this, 1455);
    // False tells the dialog that the focus has been placed here; true would let it move to the
    // first control.
    return false;
}

// Runs in both directions: members to controls when the dialog opens, controls to members at
// UpdateData(true) in OnOK.
void CProjectNew::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, 1112, m_nProjectType);
    DDX_Text(pDX, 1455, m_strName);
    DDX_Text(pDX, 1062, m_strDescription);
    DDX_Text(pDX, 1219, m_strLocation);
}

void CProjectNew::OnOK()
{
    // All the checks below read the members, so nothing may be tested before this exchange has
    // succeeded.
    if (!UpdateData(true))
        return;
    // The name first: no location is made for a project that cannot be.
    if (!CheckNewProjectName(m_strName, "New Project Directory: ", "Create New Project Directory", this))
        return SelectForTyping(*this, 1455);
    // A typed relative location is taken in the project the dialog was opened over.
    const std::string location = nivor::PathInFolder(theApp.Project().GetFolder(), m_strLocation);
    // Asked before any folder is made: No leaves the disk as it was.
    if (m_nProjectType == 0 &&
        !GoAheadWithLongRunPaths({nivor::kExampleScenarioName}, nivor::JoinPath(location, m_strName),
                                 "Make the project all the same?", "Create New Project Directory", this))
        return SelectForTyping(*this, 1219);
    if (!nivor::IsDirectory(location)) {
        if (NivorMessageBox(this, location + "\n\nDoes NOT exist! \nDo you want to create it?", "NIVOR2", MB_YESNO) !=
            IDYES)
            return SelectForTyping(*this, 1219); // no project is made anywhere but where the user said
        nivor::MakeDirectory(location);
        if (!nivor::IsDirectory(location))
            return;
    }
    // The project's own folder is what the user asked for: it is made
    // without a question.
    std::string refusal = nivor::CheckNewProjectTarget(location, m_strName);
    if (nivor::IsWorkspaceFolder(location))
        refusal = nivor::kWorkspaceInWorkspace;
    // The cursor goes back to the name, since another name in the same location can get past a
    // target already in use.
    if (!refusal.empty()) {
        NivorMessageBox(this, refusal, "NIVOR2", MB_OK);
        return SelectForTyping(*this, 1455);
    }
    nivor::ProjectPaths paths;
    std::string message;
    // False means that there is no project to open, and the dialog stays up. True with a message
    // means that the project exists but a part of it is missing, so the dialog warns and goes on.
    if (!nivor::CreateNewProject(location, m_strName, m_strDescription, m_nProjectType == 0, theApp.Dirs().startup,
                                 paths, message)) {
        NivorMessageBox(this, message, "NIVOR2", MB_OK | MB_ICONERROR);
        return;
    }
    // Made, but not all of it: said before the project opens.
    if (!message.empty())
        NivorMessageBox(this, message, "NIVOR2", MB_OK | MB_ICONWARNING);
    // Done before EndDialog, so a caller that sees IDOK already finds the new project in theApp.
    MakeProjectCurrent(paths);
    EndDialog(IDOK);
}

// Both values are set together, as a scenario folder kept from the former project would not belong
// to the new one.
void MakeProjectCurrent(const nivor::ProjectPaths& paths)
{
    theApp.Project().SetFolder(paths.projectDir);
    theApp.Project().SetScenarioDir(paths.scenarioDir);
}
