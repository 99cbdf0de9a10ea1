#ifndef APP_SUMMARYCOMMANDS_H
#define APP_SUMMARYCOMMANDS_H

// Plugs "Project Summary" (32837) into the project window (the summaries
// dialog on the project's Analysis folder) and the observed-versus-simulated
// graphs "Time Series" (32927) and "1:1 Performance" (32928) into the
// scenario window. Call once at start-up.
void RegisterSummaryCommands();

#endif
