#ifndef APP_SUMMARYCOMMANDS_H
#define APP_SUMMARYCOMMANDS_H

// Plugs "Project Summary" (32837) into the project window: the summaries
// dialog on the project's Analysis folder. Call once at start-up.
void RegisterSummaryCommands();

#endif
