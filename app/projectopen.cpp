/*
 * Lets the user pick a project file and, once CheckOpenProject accepts it, makes its folder the
 * application's project.
 */
#include "app/projectopen.h"

#include "app/nivor98app.h"
#include "app/projectops.h"
#include "platform/prompter.h"

#include <vector>

int RunOpenProjectDialog(std::string& message)
{
    message.clear();
    FileRequest r;
    r.title = "Open Project File";
    r.filter = "NIVOR98 project files (*.qvp)|*.qvp||";
    r.defaultExt = "qvp";
    r.initialName = "Project";
    r.initialDir = theApp.Project().GetFolder();
    r.okLabel = "Open Project";
    const std::vector<std::string> chosen = CurrentPrompter().chooseFiles(r);
    if (chosen.empty())
        return 2;
    std::string folder;
    if (nivor::CheckOpenProject(chosen.front(), folder, message) != 1)
        return 2;
    // Reached only after the check, so a cancelled or refused choice leaves the current project as
    // it was.
    theApp.Project().SetFolder(folder);
    return 1;
}
