/*
 * Runs a small child program through the output window and checks both what the caller gets back
 * and which windows remain on screen. Each run goes through RunInOutputWindow, which returns once
 * the program has ended, failed to start or been stopped, and the tests then look the window up by
 * its title. The last test has to act during the run, so a timer presses the keys and the button
 * from inside the call.
 */
#include "platform/outputwindow.h"

#include "tempdir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Hidden windows are passed over, so a closed one still waiting for deletion isn't found; null
// means that no such window is on screen.
QWidget* windowTitled(const QString& title)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == title && w->isVisible())
            return w;
    return nullptr;
}

// The child writes one line to each output stream and exits with 1, so that a failing program's
// output and exit code can both be checked.
nivor::ProcessSpec talker(const std::string& dir)
{
    nivor::ProcessSpec s;
    s.program = NIVOR_CHILDPROG;
    s.args = {"--out", "PEST run\n", "--err", "warning\n", "--exit", "1"};
    s.workDir = dir;
    return s;
}

} // namespace

TEST(OutputWindow, KeepSwitchLeavesTheOutputShownAfterTheProgramEnds)
{
    TempDir dir;
    const nivor::RunResult r = RunInOutputWindow(talker(dir.path()), "pest main", true);
    ASSERT_TRUE(r.started) << r.message;
    EXPECT_EQ(r.status.code, 1);
    // Both streams are gathered into one text, in the order in which the child wrote them.
    EXPECT_EQ(r.output, "PEST run\nwarning\n");
    QPointer<QWidget> w = windowTitled("pest main");
    ASSERT_TRUE(w);
    auto* text = w->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->toPlainText(), "PEST run\nwarning\n");
    EXPECT_TRUE(text->isReadOnly());
    // Kept after the end: modeless, so the sheet that started it stays usable.
    EXPECT_FALSE(w->isModal());
    w->close();
    // Closing deletes the window through a posted event, which no event loop is running to
    // deliver; without this line the pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

TEST(OutputWindow, CloseSwitchClosesItAndAFileTakesTheOutput)
{
    TempDir dir;
    nivor::RunResult r = RunInOutputWindow(talker(dir.path()), "engine", false);
    EXPECT_TRUE(r.started);
    EXPECT_EQ(windowTitled("engine"), nullptr);

    nivor::ProcessSpec s = talker(dir.path());
    s.out = nivor::StreamTarget::File;
    s.outFile = "NIVOR2.LOG";
    s.err = nivor::StreamTarget::Stdout;
    // The keep switch is on, yet no window may stay: the output went to the file, standard error
    // included, as it is joined to standard output.
    r = RunInOutputWindow(s, "logged", true);
    EXPECT_TRUE(r.started);
    EXPECT_EQ(windowTitled("logged"), nullptr);
    EXPECT_EQ(dir.read("NIVOR2.LOG"), "PEST run\nwarning\n");

    // A program that can't be started is reported through the result, with its name in the
    // message.
    s.program = dir.file("missing");
    r = RunInOutputWindow(s, "missing", true);
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.message.find("missing"), std::string::npos);
}

TEST(OutputWindow, CancelAndEscapeStopTheProgramAndTheWindowGoesButEnterDoesNot)
{
    // A long program: the window shows it running; Enter, on the window or
    // on its focused Cancel, stops nothing; Cancel (or Escape) stops it and
    // the result says so, whatever the keep switch.
    TempDir dir;
    for (const bool escape : {false, true}) {
        nivor::ProcessSpec s = talker(dir.path());
        // The child would sleep for 30 seconds after its one line, so a run that ends before the
        // 20 seconds allowed below was stopped.
        s.args = {"--out", "iteration 1\n", "--sleep", "30000"};
        QString running;
        QTimer press;
        press.setInterval(50);
        // RunInOutputWindow blocks until the program ends, so the presses come from this timer,
        // which tries again every 50 ms until the window is ready.
        QObject::connect(&press, &QTimer::timeout, [&] {
            QWidget* w = windowTitled("long pest");
            auto* label = w ? w->findChild<QLabel*>() : nullptr;
            if (!label || !label->text().startsWith("Running long pest"))
                return;
            // Cancel once the program has spoken, or a busy machine may stop it before it could.
            auto* text = w->findChild<QPlainTextEdit*>();
            if (!text || !text->toPlainText().contains("iteration 1"))
                return;
            running = label->text();
            // Stopped before any key is sent, so that the presses happen once for each run.
            press.stop();
            EXPECT_TRUE(w->isModal());
            auto* cancel = w->findChild<QPushButton*>();
            cancel->setFocus();
            // Enter goes to the focused button and to the window itself, as either could take it
            // for a press of Cancel.
            for (QWidget* target : {static_cast<QWidget*>(cancel), w})
                for (const int k : {Qt::Key_Return, Qt::Key_Enter}) {
                    QKeyEvent enter(QEvent::KeyPress, k, Qt::NoModifier);
                    QCoreApplication::sendEvent(target, &enter);
                }
            EXPECT_TRUE(cancel->isEnabled()) << "Enter cancelled the program";
            EXPECT_TRUE(label->text().startsWith("Running long pest")) << label->text().toStdString();
            if (escape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &key);
            } else {
                w->findChild<QPushButton*>()->click();
            }
        });
        press.start();
        QElapsedTimer clock;
        clock.start();
        const nivor::RunResult r = RunInOutputWindow(s, "long pest", true);
        EXPECT_LT(clock.elapsed(), 20000);
        EXPECT_TRUE(r.started);
        EXPECT_TRUE(r.cancelled);
        EXPECT_FALSE(r.ok());
        // Stays empty if the timer never found the window running, in which case the checks inside
        // it were never made.
        EXPECT_FALSE(running.isEmpty());
        EXPECT_EQ(r.output, "iteration 1\n");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(windowTitled("long pest"), nullptr);
    }
}
