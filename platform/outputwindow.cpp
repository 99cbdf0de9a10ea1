#include "platform/outputwindow.h"

#include "platform/busywait.h"

#include <QFont>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

void append(QPlainTextEdit* w, const std::string& bytes)
{
    if (!w || bytes.empty())
        return;
    w->moveCursor(QTextCursor::End);
    w->insertPlainText(QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size())));
    w->moveCursor(QTextCursor::End);
}

} // namespace

nivor::RunResult RunInOutputWindow(nivor::ProcessSpec spec, const std::string& title, bool keepOpen)
{
    nivor::RunResult result;
    nivor::Process p;
    if (spec.out == nivor::StreamTarget::File) {
        if (!p.Start(spec)) {
            result.message = p.Error();
            return result;
        }
        result.started = true;
        WaitProcessKeepingPainted(p);
        result.status = p.Status();
        result.message = nivor::DescribeExit(spec.program, result.status);
        return result;
    }
    spec.out = nivor::StreamTarget::Pipe;
    if (spec.err == nivor::StreamTarget::Inherit)
        spec.err = nivor::StreamTarget::Stdout;
    if (!p.Start(spec)) {
        result.message = p.Error();
        return result;
    }
    result.started = true;

    QPointer<QPlainTextEdit> window = new QPlainTextEdit;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setReadOnly(true);
    window->setWindowTitle(QString::fromStdString(title));
    window->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    window->resize(720, 400);
    window->show();

    const int fd = p.TakeOutputPipe();
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    char buf[65536];
    bool open = true;
    while (open) {
        pollfd pf{fd, POLLIN, 0};
        ::poll(&pf, 1, 50);
        std::string chunk;
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0)
            chunk.append(buf, static_cast<size_t>(n));
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            open = false;
        result.output += chunk;
        append(window, chunk);
        // A grandchild may hold the pipe after the program ends: stop then.
        if (open && chunk.empty() && !p.IsRunning())
            open = false;
        KeepWindowsPainted();
    }
    ::close(fd);
    WaitProcessKeepingPainted(p);
    result.status = p.Status();
    result.message = nivor::DescribeExit(spec.program, result.status);
    if (window && !keepOpen)
        window->close();
    return result;
}
