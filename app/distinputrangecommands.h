#ifndef APP_DISTINPUTRANGECOMMANDS_H
#define APP_DISTINPUTRANGECOMMANDS_H

// Plugs "Distributed Input - Ranges" (Define Input Range) into the scenario
// window's commands. Call once at start-up, before a scenario window opens.
void RegisterDistInputRangeCommands();

#endif
