#ifndef APP_OBSERVEDCOMMANDS_H
#define APP_OBSERVEDCOMMANDS_H

// Plugs the observed-data editor into the scenario window: "&Edit
// Experimental Data" (32883) runs the observed-data sheet on the open
// scenario; "Delete Old Experimental Data" (32884) deletes "expdata.dat"
// and the engine's "Comp2Exp.Out" after a Yes.
void RegisterObservedCommands();

#endif
