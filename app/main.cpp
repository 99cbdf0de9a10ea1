// NIVOR2: the workbench's entry point.

#include "app/nivor98app.h"
#include "app/workbenchstartup.h"
#include "platform/clocale.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ForceCLocaleNumbers();
    // QApplication has taken its own options out of argv.
    std::vector<std::string> args(argv + 1, argv + argc);
    RegisterWorkbench();
    if (!theApp.InitInstance(args, QCoreApplication::applicationDirPath().toStdString()))
        return 1;
    const int rc = app.exec();
    theApp.ExitInstance();
    return rc;
}
