#include "platform/settings.h"

#include <QSettings>

namespace {

const char* const kOrganisation = "Korvel Research";
const char* const kApplication = "Nivor Model";
const char* const kUserGroup = "NIVOR2/System Information";
const char* const kMachineGroup = "NIVOR98/System Information";

} // namespace

// The user's reads never fall back to the machine-wide file: a missing user
// value is what triggers the explicit copy from it.
std::string GetProfileString(const std::string& entry, const std::string& defaultValue)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
    s.setFallbacksEnabled(false);
    s.beginGroup(kUserGroup);
    const QString key = QString::fromStdString(entry);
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
