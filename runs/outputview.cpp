#include "runs/outputview.h"

#include "platform/textviewer.h"
#include "shared/fileops.h"
#include "shared/paths.h"

FileRequest COutputView::Request(const std::string& scenarioDir, QWidget* owner)
{
    FileRequest r;
    r.title = "View NIVOR Output Files";
    // A run's version of a file that a publish put beside the user's
    // ("<name>.from-run", "-2" ...) keeps its name whole, so that nothing
    // that lists files by their ending takes it for the file: it is offered
    // with the outputs and under a filter of its own.
    r.filter = "NIVOR Output Files (*.OUT *.OUT.from-run*)|*.OUT;*.OUT.from-run*|NIVOR Input Files (*.DAT)|*.DAT|"
               "NIVOR Plot Files (*.PLT)|*.PLT|NIVOR Log Files (*.LOG)|*.LOG|DSSAT Cul Files (*.CUL)|*.CUL|"
               "DSSAT CTNL Files (*.QVX)|*.QVX|ANALYSIS Files (*.ANA)|*.ANA|"
               "Run's Versions Put Beside (*.from-run*)|*.from-run*|All Files (*.*)|*.*||";
    r.defaultExt = "OUT";
    r.initialDir = scenarioDir;
    r.initialName = "NIVOR";
    r.multiSelect = true;
    r.mustExist = true;
    r.okLabel = "View";
    r.owner = owner;
    return r;
}

int ViewOutputFile(const std::string& scenarioDir, QWidget* owner)
{
    // A log left by an earlier version of the engine is not shown.
    // One that stays is only offered among the others.
    (void)nivor::RemoveIfPresent(nivor::JoinPath(scenarioDir, "NIVOR98.LOG"));
    const std::vector<std::string> chosen = CurrentPrompter().chooseFiles(COutputView::Request(scenarioDir, owner));
    if (chosen.empty())
        return 2;
    // Only the first of several chosen files is opened. The path travels as
    // one argument, so blanks in it need no quoting.
    const std::string& path = chosen.front();
    ViewFileOrSay(path, owner);
    return 1;
}
