#ifndef APP_EXPORTCOMMANDS_H
#define APP_EXPORTCOMMANDS_H

// Plugs the project export for the cloud service into the application's
// commands. Call once at start-up.
void RegisterExportCommands();

#endif
