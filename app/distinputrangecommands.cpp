#include "app/distinputrangecommands.h"

#include "app/commandids.h"
#include "app/nivor98app.h"
#include "app/scenarioview.h"
#include "distinput/distinputeditsheet.h"
#include "shared/workbenchdirs.h"

void RegisterDistInputRangeCommands()
{
    CScenarioView::PlugCommand(ID_DIST_INPUT_RANGE, [](CScenarioView& view) {
        // Cancel drops the choices made on the pages, which they apply only
        // with OK; what a page wrote at once is saved however the sheet closes.
        RunDistInputRangeSheet(&view, view.GetScenario(), view.GetScenarioName(), view.GetProjectDir());
    });
}
