#include "platform/desktopopener.h"

#include "platform/busywait.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Waits up to `ms` for a started program to end, keeping the windows painted
// under the wait cursor: the desktop's programs take seconds on some
// desktops, and the user sees the command at work meanwhile. True when it
// has ended.
bool waitForEnd(QProcess& p, int ms)
{
    QElapsedTimer clock;
    clock.start();
    WaitKeepingPainted([&](int step) {
        const qint64 left = ms - clock.elapsed();
        return p.state() == QProcess::NotRunning || left <= 0 || p.waitForFinished(int(std::min<qint64>(step, left)));
    });
    return p.state() == QProcess::NotRunning;
}

// The output of a short query program, or empty when it fails. Like every
// program the workbench starts, it is told its working folder.
QString queryOutput(const QString& program, const QStringList& args, const QString& workDir)
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    p.start(program, args);
    if (!p.waitForStarted(5000) || !waitForEnd(p, 5000) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

bool OpenInDesktopViewer(const ViewerRequest& r, int watchMs)
{
    const std::string& path = r.path;
    const QFileInfo file(q(path));
    if (!file.exists())
        return false;
    // The folder of the file: the workbench's own current folder means nothing to the viewer.
    const QString folder = file.absolutePath();
    // Without an application for the type, xdg-open may still start and
    // then do nothing: ask first. The type comes from the desktop's own
    // shared MIME database, read here rather than by one more program.
    const QString type = QMimeDatabase().mimeTypeForFile(file).name();
    const QString app =
        queryOutput(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type}, folder);
    if (app.isEmpty())
        return false;

    auto* opener = new QProcess;
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({file.absoluteFilePath()}); // the file name is never read by a shell
    opener->setWorkingDirectory(folder);
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    opener->start();
    if (!opener->waitForStarted(watchMs)) {
        delete opener;
        return false;
    }
    if (waitForEnd(*opener, watchMs)) {
        const bool ok = opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
        delete opener;
        return ok;
    }
    // Still open: reaped when it ends; never killed, it holds the user's window.
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, path, onLateFailure = r.onLateFailure](int code, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         if (onLateFailure && (status != QProcess::NormalExit || code != 0))
                             onLateFailure(path, status == QProcess::NormalExit ? code : -1);
                     });
    return true;
}
