#include "app/weathercommands.h"

#include "app/commandids.h"
#include "app/projectform.h"
#include "app/scenarioview.h"
#include "platform/prompter.h"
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

void EditMeteorologyFile()
{
    const int chosen = SelectMetFile();
    if (chosen == 4) {
        const std::string path = g_strEditFilePath;
        g_strEditFilePath.clear();
        AfxMessageBox(nivor::StrFormat("Only valid NIVOR2 meteorology data files are allowed (*.met, *.brk, "
                                       "*.hmt).\n\"%s\" is not a valid meteorology file.\n Please choose another...",
                                       path.c_str()),
                      MB_OK | MB_ICONERROR);
        return;
    }
    if (chosen != 1)
        return;
    // The kind goes by the file's name, never by a folder the path passes.
    const std::string name = nivor::ToUpperAscii(nivor::PathName(g_strEditFilePath));
    if (name.find(".MET") != std::string::npos) {
        CMetEdit dlg;
        dlg.DoModal();
    } else if (name.find(".HMT") != std::string::npos) {
        CHrlyMetEdit dlg;
        dlg.DoModal();
    } else {
        CBrkEdit dlg;
        dlg.DoModal();
    }
    CScenarioView::RefreshAllWeatherLists();
}

void GenerateClimate()
{
    // A project-window command: it works in the scenario last opened.
    CMetGenerate dlg(g_strScenarioDir);
    dlg.DoModal();
    CScenarioView::RefreshAllWeatherLists();
}

void RegisterWeatherCommands()
{
    CProjectForm::PlugCommand(ID_MET_EDIT, [](CProjectForm&) { EditMeteorologyFile(); });
    CProjectForm::PlugCommand(ID_MET_GENERATE, [](CProjectForm&) { GenerateClimate(); });
    CProjectForm::PlugCommand(ID_MET_FROM_MEASURED, [](CProjectForm&) {
        if (g_bModelRunning)
            return;
        CCreateMetFile dlg;
        dlg.DoModal();
        CScenarioView::RefreshAllWeatherLists();
    });
    CProjectForm::PlugCommand(ID_BRK_FROM_HOURLY, [](CProjectForm&) {
        if (g_bModelRunning)
            return;
        CBrkPointFromHourly dlg;
        dlg.DoModal();
        CScenarioView::RefreshAllWeatherLists();
    });
    // No menu item issues it: a breakpoint file from an existing weather file.
    CProjectForm::PlugCommand(ID_BRK_FROM_MET, [](CProjectForm&) {
        CBrkCreatefrommetrain dlg;
        dlg.DoModal();
        CScenarioView::RefreshAllWeatherLists();
    });
}
