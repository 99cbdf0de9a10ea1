#include "app/weathercommands.h"

#include "app/childframe.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/resultsstatus.h"
#include "app/scenarioview.h"
#include "platform/prompter.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/strformat.h"
#include "shared/workbenchdirs.h"
#include "weather/brkcreatedlg.h"
#include "weather/brkedit.h"
#include "weather/brkhourlydlg.h"
#include "weather/metcreatedlg.h"
#include "weather/metedit.h"
#include "weather/metgenerate.h"
#include "weather/metselect.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A tool may have made or replaced a weather file a scenario reads: the
// weather lists are read again and every scenario's light is checked, an
// open window's by its own check, the others' in their "Scenario.qvp"; the
// project list then shows them all.
void AfterWeatherTool(CProjectForm& form)
{
    CScenarioView::RefreshAllWeatherLists();
    std::vector<std::string> open;
    for (CChildFrame* frame : theApp.GetScenarioTemplate()->GetFrames())
        if (auto* view = qobject_cast<CScenarioView*>(frame->GetActiveView())) {
            open.push_back(view->GetScenarioDir());
            view->OnCheckResultsCurrent();
        }
    const CProjectDoc& project = theApp.Project();
    for (const nivor::CScenInfo& info : form.GetScenarioList()) {
        const std::string dir = nivor::JoinPath(project.GetFolder(), info.name);
        // A light that cannot be written keeps its colour until the window checks it.
        // The same folder as an open window's, however spelt, is that window's to check.
        const bool isOpen = std::any_of(open.begin(), open.end(), [&dir](const std::string& o) {
            std::error_code ec;
            return std::filesystem::equivalent(o, dir, ec);
        });
        if (!isOpen)
            nivor::RecheckResultsStatus(dir, project.GetMetDir());
    }
    form.OnRefreshList();
}

} // namespace

void EditMeteorologyFile(CProjectForm& form)
{
    std::string path;
    const int chosen = SelectMetFile(theApp.Project().GetMetDir(), path);
    if (chosen == 4) {
        AfxMessageBox(nivor::StrFormat("Only valid NIVOR2 meteorology data files are allowed (*.met, *.brk, "
                                       "*.hmt).\n\"%s\" is not a valid meteorology file.\n Please choose another...",
                                       path.c_str()),
                      MB_OK | MB_ICONERROR);
        return;
    }
    if (chosen != 1)
        return;
    // The kind goes by the file's name, never by a folder the path passes.
    const std::string name = nivor::ToUpperAscii(nivor::PathName(path));
    if (name.find(".MET") != std::string::npos) {
        CMetEdit dlg(path);
        dlg.DoModal();
    } else if (name.find(".HMT") != std::string::npos) {
        CHrlyMetEdit dlg(path);
        dlg.DoModal();
    } else {
        CBrkEdit dlg(path);
        dlg.DoModal();
    }
    AfterWeatherTool(form);
}

void GenerateClimate(CProjectForm& form)
{
    CMetGenerate dlg(theApp.Project().GetMetDir(), theApp.Dirs());
    dlg.DoModal();
    AfterWeatherTool(form);
}

void RegisterWeatherCommands()
{
    CProjectForm::PlugCommand(ID_MET_EDIT, EditMeteorologyFile);
    CProjectForm::PlugCommand(ID_MET_GENERATE, GenerateClimate);
    CProjectForm::PlugCommand(ID_MET_FROM_MEASURED, [](CProjectForm& form) {
        CCreateMetFile dlg(theApp.Project().GetMetDir(), theApp.Dirs().startup);
        dlg.DoModal();
        AfterWeatherTool(form);
    });
    CProjectForm::PlugCommand(ID_BRK_FROM_HOURLY, [](CProjectForm& form) {
        CBrkPointFromHourly dlg(theApp.Project().GetMetDir());
        dlg.DoModal();
        AfterWeatherTool(form);
    });
    // No menu item issues it: a breakpoint file from an existing weather file.
    CProjectForm::PlugCommand(ID_BRK_FROM_MET, [](CProjectForm& form) {
        CBrkCreatefrommetrain dlg(theApp.Project().GetMetDir());
        dlg.DoModal();
        AfterWeatherTool(form);
    });
}
