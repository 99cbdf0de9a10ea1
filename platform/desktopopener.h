#ifndef PLATFORM_DESKTOPOPENER_H
#define PLATFORM_DESKTOPOPENER_H

// Opening a file in the desktop's default application through xdg-open,
// found on PATH and started with an argument vector. True only when the
// desktop has an application for the file's type and the opener did not
// fail: it is watched for `watchMs`, and an exit with a code other than 0
// in that time is a failure (a desktop whose text application is a terminal
// program that is not installed makes xdg-open exit 4). An opener still
// running then is taken as started and left to run, never killed: it may
// wait for the application it started, which holds the user's window.
// While the desktop is asked and the opener watched, the windows are
// painted under the wait cursor (platform/busywait.h).
//
// It can still fail later (xdg-open has been seen to exit 4 after 3 s): the
// request's onLateFailure, when set, is called then, on the GUI thread.
//
//   CurrentPrompter().openInViewer({path, [](auto& path, int) { showHere(path); }});
//   // the program's prompter reaches OpenInDesktopViewer

#include "platform/prompter.h"

inline constexpr int kDesktopOpenerWatchMs = 2000;

bool OpenInDesktopViewer(const ViewerRequest& r, int watchMs = kDesktopOpenerWatchMs);

#endif
