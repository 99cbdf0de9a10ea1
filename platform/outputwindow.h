#ifndef PLATFORM_OUTPUTWINDOW_H
#define PLATFORM_OUTPUTWINDOW_H

// Some outside programs ran in a visible console window: the calibration
// suite started with the keep switch ("/K") or shown, the engine of a new
// case scenario. Here such a program runs under a progress window of ours,
// modal over the window that started it and placed on the screen: the time
// it has run, the program's merged output as it comes, and Cancel (also
// Escape and closing the window), which terminates the program and everything
// it started. We wait for the program, never for the user: with
// `keepOpen` a window that shows output stays afterwards as a plain window
// the user closes; otherwise, after a cancel, or when there was nothing to read (the
// output went to a file, or none came), it closes when the program ends.

#include "shared/process.h"

#include <string>

// The result says `cancelled` when the user stopped the program.
nivor::RunResult RunInOutputWindow(nivor::ProcessSpec spec, const std::string& title, bool keepOpen);

// Waits for a program started elsewhere (the parallel calibration's master)
// under the same progress window; false when the user cancelled it (it is
// then terminated).
bool WaitInProgressWindow(nivor::Process& process, const std::string& title);

#endif
