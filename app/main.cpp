// NIVOR2: the workbench's entry point.

#include "app/mainframe.h"
#include "platform/clocale.h"
#include "platform/prompter.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ForceCLocaleNumbers();
    ConnectNotifyToPrompter();
    CMainFrame frame;
    frame.show();
    return app.exec();
}
