#include "app/distinputrangecommands.h"

#include "app/commandids.h"
#include "app/nivor98app.h"
#include "app/scenarioview.h"
#include "distinput/distinputeditsheet.h"
#include "shared/workbenchdirs.h"

void RegisterDistInputRangeCommands()
{
    CScenarioView::PlugCommand(ID_DIST_INPUT_RANGE, [](CScenarioView& view) {
        // The record is saved after OK and Cancel alike: pages write some fields at once.
        RunDistInputRangeSheet(&view, view.GetScenario(), view.GetScenarioName(), view.GetProjectDir());
    });
}
