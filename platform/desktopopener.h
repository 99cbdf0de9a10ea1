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
//
// It can still fail later (xdg-open has been seen to exit 4 after 3 s). The
// caller that can show the file another way says so for the length of its
// call; the opener keeps that handler and calls it, on the GUI thread, with
// the path and the exit code (-1 when it crashed) if it ends in failure:
//
//   const LateOpenerFailure before = SetLateOpenerFailure([](auto& path, int) { showHere(path); });
//   const bool opened = CurrentPrompter().openInViewer(path); // reaches OpenInDesktopViewer
//   SetLateOpenerFailure(before);

#include <functional>
#include <string>

inline constexpr int kDesktopOpenerWatchMs = 2000;

using LateOpenerFailure = std::function<void(const std::string& path, int exitCode)>;
// Returns the previous handler; an empty one ignores late failures.
LateOpenerFailure SetLateOpenerFailure(LateOpenerFailure handler);

bool OpenInDesktopViewer(const std::string& path, int watchMs = kDesktopOpenerWatchMs);

#endif
