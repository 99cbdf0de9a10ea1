#ifndef PLATFORM_DESKTOPOPENER_H
#define PLATFORM_DESKTOPOPENER_H

// Opening a file in the desktop's default application through xdg-open,
// found on PATH and started with an argument vector. True only when the
// desktop has an application for the file's type and the opener did not
// fail: it is watched for `watchMs`, and an exit with a code other than 0
// in that time is a failure (a desktop whose text application is a terminal
// program that is not installed makes xdg-open exit 4). An opener still
// running then waits for the application it started, so it has succeeded;
// it is left to run.
//
//   if (!OpenInDesktopViewer(path))
//       ... show the file in the workbench's own window

#include <string>

bool OpenInDesktopViewer(const std::string& path, int watchMs = 2000);

#endif
