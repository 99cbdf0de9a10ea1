#ifndef PLATFORM_OUTPUTWINDOW_H
#define PLATFORM_OUTPUTWINDOW_H

// Some outside programs ran in a visible console window: the calibration
// suite started with the keep switch ("/K") or shown, the engine of a new
// case scenario. Here such a program's merged output goes to a read-only
// window of ours while the GUI thread waits for the program (windows stay
// painted, input waits). We wait for the program, never for the user: with
// `keepOpen` the window stays until the user closes it, otherwise it
// closes when the program ends. A program whose output the command sends
// to a file gets no window.

#include "shared/process.h"

#include <string>

nivor::RunResult RunInOutputWindow(nivor::ProcessSpec spec, const std::string& title, bool keepOpen);

#endif
