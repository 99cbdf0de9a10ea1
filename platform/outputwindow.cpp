#include "platform/outputwindow.h"

#include "platform/busywait.h"
#include "platform/dialog.h"
#include "platform/openboxes.h"
#include "platform/screenfit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The window of one program: while it runs a modal progress window (elapsed
// time, a busy bar, the output so far, Cancel); afterwards, when kept, a
// plain window over the one that started it, closed by its button.
class ProgramWindow : public QDialog {
public:
    // showOutput false: the program's output goes elsewhere; no text area.
    ProgramWindow(const std::string& title, QWidget* owner, bool showOutput = true) : QDialog(owner)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QString::fromStdString(title));
        setObjectName("programOutputWindow");
        auto* layout = new QVBoxLayout(this);
        m_status = new QLabel(this);
        m_bar = new QProgressBar(this);
        m_bar->setRange(0, 0); // how long the program takes is not known
        m_text = new QPlainTextEdit(this);
        m_text->setReadOnly(true);
        m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        m_button = new QPushButton("Cancel", this);
        // Enter is no Cancel: stopping the program takes the button itself
        // (or Escape, or the window's close).
        m_button->setAutoDefault(false);
        m_button->setDefault(false);
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(m_button);
        layout->addWidget(m_status);
        layout->addWidget(m_bar);
        layout->addWidget(m_text);
        layout->addLayout(row);
        connect(m_button, &QPushButton::clicked, this, [this] { reject(); });
        setModal(true);
        m_text->setVisible(showOutput);
        placeOnScreen(owner, showOutput ? QSize(720, 400) : QSize(420, 120));
    }

    void append(const std::string& bytes)
    {
        if (bytes.empty())
            return;
        m_text->moveCursor(QTextCursor::End);
        m_text->insertPlainText(QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size())));
        m_text->moveCursor(QTextCursor::End);
    }

    void showElapsed(const QString& name, qint64 ms)
    {
        if (m_cancelled)
            return;
        const qint64 s = ms / 1000;
        m_status->setText(QString("Running %1: %2:%3").arg(name).arg(s / 60).arg(s % 60, 2, 10, QChar('0')));
    }

    // The program has ended: the window stays as a plain one the user closes.
    void keepAfterEnd(const QString& outcome)
    {
        m_running = false;
        m_bar->hide();
        m_status->setText(outcome);
        m_button->setText("Close");
        m_button->setEnabled(true);
        m_button->setDefault(true);
        // A modal window cannot change to modeless while shown.
        hide();
        setModal(false);
        show();
    }

    // Closed by the program, not the user: nothing to stop any more.
    void closeNow()
    {
        m_running = false;
        CloseWindowWhenFree(this, [this] {
            hide();
            deleteLater();
        });
    }

    bool Cancelled() const { return m_cancelled; }
    bool HasText() const { return !m_text->document()->isEmpty(); }

    // Cancel, Escape and the window manager's close all come here: while the
    // program runs they stop it and the window stays until it has ended.
    void reject() override
    {
        if (!m_running) {
            QDialog::reject();
            deleteLater();
            return;
        }
        if (m_cancelled)
            return;
        m_cancelled = true;
        m_button->setEnabled(false);
        m_status->setText("Cancelling: stopping the program");
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (m_running) {
            event->ignore();
            reject();
            return;
        }
        QDialog::closeEvent(event);
    }

private:
    // 720 x 400 (with output) where the screen has room, never larger than the screen's free
    // area, and centred over the window that started the program.
    void placeOnScreen(QWidget* owner, QSize wanted)
    {
        const QRect free = AvailableArea(owner ? owner : this);
        const QSize size(std::min(wanted.width(), free.width() * 9 / 10),
                         std::min(wanted.height(), free.height() * 8 / 10));
        resize(size);
        PlaceOnScreen(this, owner && owner->isVisible() ? owner->frameGeometry().center() : free.center());
    }

    QLabel* m_status = nullptr;
    QProgressBar* m_bar = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_button = nullptr;
    bool m_running = true;
    bool m_cancelled = false;
};

QWidget* owningWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return DefaultDialogOwner();
}

QString outcomeText(const QString& name, const nivor::RunResult& r)
{
    if (r.cancelled)
        return name + " was stopped.";
    if (r.status.exited)
        return QString("%1 ended with exit code %2.").arg(name).arg(r.status.code);
    return name + " ended abnormally.";
}

// Waits for p in the window, reading its output pipe (fd, -1 for none).
// A cancel terminates the program and everything it started.
void waitInWindow(nivor::Process& p, int fd, ProgramWindow* window, const QString& name, nivor::RunResult& result)
{
    QElapsedTimer clock;
    clock.start();
    QPointer<ProgramWindow> w = window;
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    char buf[65536];
    bool open = fd >= 0;
    for (;;) {
        if (open) {
            pollfd pf{fd, POLLIN, 0};
            ::poll(&pf, 1, 50);
            std::string chunk;
            ssize_t n;
            while ((n = ::read(fd, buf, sizeof buf)) > 0)
                chunk.append(buf, static_cast<size_t>(n));
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                open = false;
            result.output += chunk;
            if (w)
                w->append(chunk);
            // A grandchild may hold the pipe after the program ends: stop then.
            if (open && chunk.empty() && !p.IsRunning())
                open = false;
        } else if (p.Wait(50)) {
            break;
        }
        if (w)
            w->showElapsed(name, clock.elapsed());
        KeepDialogResponsive(w);
        if (w && w->Cancelled()) {
            p.Terminate();
            result.cancelled = true;
            break;
        }
        if (!open && fd >= 0 && !p.IsRunning())
            break;
    }
    if (fd >= 0)
        ::close(fd);
    if (!result.cancelled)
        WaitProcessKeepingPainted(p);
}

} // namespace

nivor::RunResult RunInOutputWindow(nivor::ProcessSpec spec, const std::string& title, bool keepOpen)
{
    nivor::RunResult result;
    nivor::Process p;
    const bool toFile = spec.out == nivor::StreamTarget::File;
    if (!toFile) {
        spec.out = nivor::StreamTarget::Pipe;
        if (spec.err == nivor::StreamTarget::Inherit)
            spec.err = nivor::StreamTarget::Stdout;
    }
    if (!p.Start(spec)) {
        result.message = p.Error();
        return result;
    }
    result.started = true;

    const QString name = QString::fromStdString(title);
    auto* window = new ProgramWindow(title, owningWindow(), !toFile);
    QPointer<ProgramWindow> w = window;
    window->show();
    waitInWindow(p, toFile ? -1 : p.TakeOutputPipe(), window, name, result);
    result.status = p.Status();
    result.message = result.cancelled ? "\"" + spec.program + "\" was stopped on request"
                                      : nivor::DescribeExit(spec.program, result.status);
    // A program whose output went to a file, or that wrote nothing, leaves
    // nothing to read, and a stopped one was the user's wish to be done: its
    // window closes whatever the keep switch says.
    if (w && keepOpen && !toFile && !result.cancelled && w->HasText())
        w->keepAfterEnd(outcomeText(name, result));
    else if (w)
        w->closeNow();
    return result;
}

bool WaitInProgressWindow(nivor::Process& process, const std::string& title)
{
    nivor::RunResult result;
    auto* window = new ProgramWindow(title, owningWindow(), false);
    QPointer<ProgramWindow> w = window;
    window->show();
    waitInWindow(process, -1, window, QString::fromStdString(title), result);
    if (w)
        w->closeNow();
    return !result.cancelled;
}
