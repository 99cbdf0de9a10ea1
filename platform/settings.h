#ifndef PLATFORM_SETTINGS_H
#define PLATFORM_SETTINGS_H

// The workbench's settings: text values in the user's profile, organisation
// "Korvel Research", application "Nivor Model", group
// "NIVOR2/System Information" (an INI file under the user's configuration
// folder). The machine-wide copy, group "NIVOR98/System Information" of the
// system scope, is only read. Tests redirect both scopes with
// QSettings::setPath(QSettings::IniFormat, scope, folder).
//
//   WriteProfileString("DatabaseDir", "/opt/nivor/data");
//   GetProfileString("DatabaseDir", "can not be found");  // "/opt/nivor/data"

#include <string>

// The user's value, or `defaultValue` when it is missing.
std::string GetProfileString(const std::string& entry, const std::string& defaultValue = {});

// Writes the user's value; false when the profile cannot be written.
bool WriteProfileString(const std::string& entry, const std::string& value);

// True when the machine-wide group exists and holds at least one value.
bool MachineProfileExists();

// The machine-wide value; false (value untouched) when it is missing.
bool GetMachineProfileString(const std::string& entry, std::string& value);

// A main window's size, position and state (maximised, toolbars), kept in
// the user's profile under group "NIVOR2/Window Placement", entry `name`.
// Restore returns false (the window untouched) when nothing was saved.
class QMainWindow;
void SaveWindowPlacement(const QMainWindow& window, const std::string& name);
bool RestoreWindowPlacement(QMainWindow& window, const std::string& name);

#endif
