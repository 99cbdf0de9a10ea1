/*
 * Decides whether a command or a scenario window may work on a scenario folder that another
 * workbench may have open. Commands collect their holds first, stop if a folder is held elsewhere,
 * and ask before going on with unprotected ones. A window keeps its own hold in m_lock, taken for
 * the folder GetScenarioDir names and given back before the window moves to another scenario.
 */
#include "app/scenarioholds.h"

#include "app/childframe.h"
#include "app/doctemplate.h"
#include "app/nivor98app.h"
#include "app/scenarioview.h"
#include "platform/prompter.h"
#include "shared/fileops.h"

#include <filesystem>

using namespace nivor;

// Folders are compared as file system objects, so two spellings of one path find the same window.
// A folder that cannot be looked up counts as no match instead of throwing.
CScenarioView* CScenarioView::ViewOf(const std::string& scenarioDir)
{
    // A closing window let go of its scenario before its frame goes: a
    // command then holds the scenario itself.
    for (CChildFrame* frame : theApp.GetScenarioTemplate()->GetFrames())
        if (auto* view = qobject_cast<CScenarioView*>(frame->GetActiveView());
            view && !view->OpenRefused() && !view->m_bClosing)
            if (std::error_code ec; std::filesystem::equivalent(scenarioDir, view->GetScenarioDir(), ec))
                return view;
    return nullptr;
}

bool IsOpenInThisWorkbench(const std::string& scenarioDir) { return CScenarioView::ViewOf(scenarioDir) != nullptr; }

ScenarioHolds HoldForCommand(const std::vector<std::string>& scenarioDirs)
{
    return HoldScenarios(scenarioDirs, IsOpenInThisWorkbench);
}

bool RefuseHeldElsewhere(QWidget* owner, const ScenarioHolds& held, const std::string& notDone,
                         const std::string& caption)
{
    if (held.elsewhere.empty())
        return false;
    NivorMessageBox(owner, HeldElsewhereText(held, notDone), caption, MB_OK | MB_ICONWARNING);
    return true;
}

// True means go on, the opposite sense of RefuseHeldElsewhere. With nothing unprotected no
// question is put; otherwise only a Yes goes on, and No is the default button.
bool GoAheadUnprotected(QWidget* owner, const ScenarioHolds& held, const std::string& question,
                        const std::string& caption)
{
    if (held.unprotected.empty())
        return true;
    return NivorMessageBox(owner, UnprotectedCommandText(held, question), caption,
                           MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

// --- The scenario window's own hold ------------------------------------------------

bool CScenarioView::HoldScenario(bool tellNow)
{
    using State = ScenarioLock::State;
    // False shows no message, so telling the user is left to the caller. An unprotected folder
    // still gives true, with the warning shown now or added to the opening notes.
    const State state = m_lock.Take(GetScenarioDir());
    if (state == State::HeldElsewhere)
        return false;
    if (state == State::Unprotected) {
        // Another workbench may have it open all the same: its backup and
        // temporaries are not this window's to remake or clean.
        const std::string text = UnprotectedText(m_lock) +
                                 "\nSo that nothing another workbench may be using is changed, this window leaves the "
                                 "folder as it found it: it finishes no step a crash may have cut and makes no working "
                                 "backup. Changes made here cannot be discarded: Exit and New Scenario only offer to "
                                 "save them.";
        if (tellNow)
            Ask(text, MB_OK | MB_ICONWARNING);
        else
            m_strOpenNotes += (m_strOpenNotes.empty() ? "" : "\n\n") + text;
    }
    return true;
}

void CScenarioView::MoveToMadeScenario(const std::string& scenarioDir)
{
    // Must come before AdoptScenario, since it cleans and releases the folder GetScenarioDir names
    // at that moment.
    LetGoOfScenario();
    AdoptScenario(scenarioDir);
    // Made by this window a moment ago: held already, another workbench
    // opened it in between.
    if (!HoldScenario(true))
        Ask(OpenElsewhereText({m_strScenarioName}) +
                "\nThis window shows it as well: close one of the two before changing it.",
            MB_OK | MB_ICONWARNING);
}

bool CScenarioView::HoldsScenario() const
{
    return m_lock.Holds();
}

void CScenarioView::LetGoOfScenario()
{
    if (!HoldsScenario() || GetScenarioDir().empty())
        return;
    // Temporaries go while the lock is still held: once it is released, another workbench could
    // take the folder and have its own there.
    DeleteTempFiles(GetScenarioDir());
    m_lock.Release();
}

std::string CScenarioView::OpenRefusal() const
{
    // A recorded reason comes first. Without one the text says the scenario is open elsewhere, so
    // ask only after an opening was refused.
    if (!m_strOpenRefusal.empty())
        return m_strOpenRefusal;
    return OpenElsewhereText({m_strScenarioName}) +
           "\nIt was not opened here, and nothing in it was changed. Close it there (Exit), then open it again.";
}
