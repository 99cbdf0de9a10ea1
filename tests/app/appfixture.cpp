#include "appfixture.h"

#include "app/globals.h"
#include "app/nivor98app.h"
#include "app/splashwnd.h"
#include "shared/fileio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QThread>

#include <cstdlib>

namespace apptest {

std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> lines;
    nivor::ReadTextLines(path, lines);
    return lines;
}

std::string Read(const std::string& path)
{
    std::string s;
    nivor::ReadFileBytes(path, s);
    return s;
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace apptest

SettingsSandbox::SettingsSandbox()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(m_user.path()));
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, QString::fromStdString(m_system.path()));
}

SettingsSandbox::~SettingsSandbox() = default;

void SettingsSandbox::WriteMachine(const std::string& key, const std::string& value)
{
    QSettings s(QSettings::IniFormat, QSettings::SystemScope, "Korvel Research", "Nivor Model");
    s.setValue(QString::fromStdString("NIVOR98/System Information/" + key), QString::fromStdString(value));
    s.sync();
}

void AppTest::SetUp()
{
    ResetAppGlobals();
    if (const char* old = std::getenv("XDG_DATA_HOME")) {
        m_hadDataHome = true;
        m_oldDataHome = old;
    }
    setenv("XDG_DATA_HOME", m_data.path().c_str(), 1);
}

void AppTest::TearDown()
{
    theApp.ExitInstance();
    QCoreApplication::processEvents();
    ResetAppGlobals();
    CSplashWnd::EnableSplash(true);
    if (m_hadDataHome)
        setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

bool AppTest::StartApp(std::vector<std::string> args, bool splash)
{
    if (!splash)
        args.insert(args.begin(), "-Embedding");
    return theApp.InitInstance(args, NIVOR_BIN_DIR);
}
