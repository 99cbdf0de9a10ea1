#include "platform/desktopopener.h"

#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The output of a short query program, or empty when it fails. Like every
// program the workbench starts, it is told its working folder.
QString queryOutput(const QString& program, const QStringList& args, const QString& workDir)
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    p.start(program, args);
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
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
    // then do nothing: ask first.
    const QString type = queryOutput(QStringLiteral("xdg-mime"),
                                     {QStringLiteral("query"), QStringLiteral("filetype"), file.absoluteFilePath()}, folder);
    if (type.isEmpty())
        return false;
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
    if (opener->waitForFinished(watchMs)) {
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
