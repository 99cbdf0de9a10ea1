/*
 * Plugs in a command that opens the distributed input run sheet with the scenario, name and
 * folders of the window it came from.
 */
#include "app/distinputruncommands.h"

#include "app/commandids.h"
#include "app/nivor98app.h"
#include "app/scenarioview.h"
#include "distinput/distinputrunsheet.h"

void RegisterDistInputRunCommands()
{
    CScenarioView::PlugCommand(ID_DIST_INPUT_RUN, [](CScenarioView& view) {
        RunDistributedInputSheet(&view, view.GetScenario(), view.GetScenarioName(), view.GetProjectDir(),
                                 view.GetMetDir());
    });
}
