#ifndef APP_BATCHCOMMANDS_H
#define APP_BATCHCOMMANDS_H

// Plugs "Batch Simulations" (32805) into the project window: the batch
// selection dialog, then the run dialog on the accepted scenarios. Call once
// at start-up.
void RegisterBatchCommands();

#endif
