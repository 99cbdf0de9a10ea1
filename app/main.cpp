// NIVOR2: the workbench's entry point.

#include "app/chartwindows.h"
#include "app/importscenario.h"
#include "app/inputcommands.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarioview.h"
#include "platform/clocale.h"
#include "platform/prompter.h"
#include "shared/store.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ForceCLocaleNumbers();
    ConnectNotifyToPrompter();
    // A store image that cannot be read or written ends the program with its message.
    SetStoreFatalHandler([](const std::string& message) { FatalError(message); });
    // QApplication has taken its own options out of argv.
    std::vector<std::string> args(argv + 1, argv + argc);
    // Window kinds before start-up: a scenario named on the command line opens at once.
    RegisterProjectWindows();
    InstallScenarioWindow();
    InstallChartWindows();
    RegisterInputCommands();
    RegisterImportCommand();
    if (!theApp.InitInstance(args, QCoreApplication::applicationDirPath().toStdString()))
        return 1;
    const int rc = app.exec();
    theApp.ExitInstance();
    return rc;
}
