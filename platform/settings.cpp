/*
 * Keeps text values and window placements in INI files through QSettings, reading and writing in
 * the user scope and just reading in the system scope. Each function opens its own QSettings
 * object, turns fallbacks off and enters one group, so calls share nothing but the files. The
 * writers end with sync(), which puts the new values on disk before they return.
 */
#include "platform/settings.h"

#include <QMainWindow>
#include <QSettings>

namespace {

const char* const kOrganisation = "Korvel Research";
const char* const kApplication = "Nivor Model";
const char* const kUserGroup = "NIVOR2/System Information";
const char* const kMachineGroup = "NIVOR98/System Information";
const char* const kPlacementGroup = "NIVOR2/Window Placement";

} // namespace

// The user's reads never fall back to the machine-wide file: a missing user
// value is what triggers the explicit copy from it.
std::string GetProfileString(const std::string& entry, const std::string& defaultValue)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
    s.setFallbacksEnabled(false);
    s.beginGroup(kUserGroup);
    const QString key = QString::fromStdString(entry);
    // contains() tells a missing entry from one stored as empty text: stored empty text is
    // returned as it is, not replaced by the default.
    if (!s.contains(key))
        return defaultValue;
    return s.value(key).toString().toStdString();
}

bool WriteProfileString(const std::string& entry, const std::string& value)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
    s.setFallbacksEnabled(false);
    s.beginGroup(kUserGroup);
    s.setValue(QString::fromStdString(entry), QString::fromStdString(value));
    s.endGroup();
    s.sync();
    // The status counts after sync() has tried the file; asked earlier, it would miss a profile
    // that cannot be written.
    return s.status() == QSettings::NoError;
}

bool MachineProfileExists()
{
    QSettings s(QSettings::IniFormat, QSettings::SystemScope, kOrganisation, kApplication);
    s.setFallbacksEnabled(false);
    s.beginGroup(kMachineGroup);
    return !s.childKeys().isEmpty();
}

bool GetMachineProfileString(const std::string& entry, std::string& value)
{
    QSettings s(QSettings::IniFormat, QSettings::SystemScope, kOrganisation, kApplication);
    s.setFallbacksEnabled(false);
    s.beginGroup(kMachineGroup);
    const QString key = QString::fromStdString(entry);
    if (!s.contains(key))
        return false;
    value = s.value(key).toString().toStdString();
    return true;
}

void SaveWindowPlacement(const QMainWindow& window, const std::string& name)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
    s.setFallbacksEnabled(false);
    s.beginGroup(kPlacementGroup);
    const QString key = QString::fromStdString(name);
    // The name "Main" is kept as MainGeometry and MainState; RestoreWindowPlacement builds the
    // same two keys.
    s.setValue(key + QStringLiteral("Geometry"), window.saveGeometry());
    s.setValue(key + QStringLiteral("State"), window.saveState());
    s.endGroup();
    s.sync();
}

bool RestoreWindowPlacement(QMainWindow& window, const std::string& name)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
    s.setFallbacksEnabled(false);
    s.beginGroup(kPlacementGroup);
    const QString key = QString::fromStdString(name);
    const QByteArray geometry = s.value(key + QStringLiteral("Geometry")).toByteArray();
    if (geometry.isEmpty() || !window.restoreGeometry(geometry))
        return false;
    // Qt moves a window saved on a screen that is gone back onto a present one.
    window.restoreState(s.value(key + QStringLiteral("State")).toByteArray());
    // The result speaks for the geometry alone: a missing or unreadable state still gives true.
    return true;
}
