#ifndef APP_DISTINPUTRUNCOMMANDS_H
#define APP_DISTINPUTRUNCOMMANDS_H

// The scenario window's "R&un Distributed Input" command.
void RegisterDistInputRunCommands();

#endif
