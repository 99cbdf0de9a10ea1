#ifndef APP_WORKBENCHSTARTUP_H
#define APP_WORKBENCHSTARTUP_H

// Everything main() plugs into the application before start-up: the hooks
// of the folders below app/ (app/workbenchservices.h), the window kinds, the
// project dialogs, and every subsystem's commands. Journey tests
// call this same function so that a command wired only in a test fails.
// Each subsystem adds its one registration call here.
void RegisterWorkbench();

#endif
