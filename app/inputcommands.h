#ifndef APP_INPUTCOMMANDS_H
#define APP_INPUTCOMMANDS_H

// Plugs the scenario input editors into the scenario window's commands.
// Call once at start-up, before a scenario window opens.
void RegisterInputCommands();

#endif
