#ifndef TESTS_APP_CANCELPROGRAMWINDOW_H
#define TESTS_APP_CANCELPROGRAMWINDOW_H

// Presses Cancel on the output window of the program `title` once it has
// been up for `afterMs` (the window runs its own event loop meanwhile);
// `before`, when given, runs just before the press, while the run goes.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

class CancelProgramWindow {
public:
    CancelProgramWindow(const QString& title, int afterMs, std::function<void()> before = {})
        : m_before(std::move(before))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, title, afterMs] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<QDialog*>(w);
                // A running program's window is modal; one kept after its
                // program ended (an earlier run's) is not.
                if (!window || w->objectName() != "programOutputWindow" || w->windowTitle() != title ||
                    !w->isVisible() || !window->isModal())
                    continue;
                if (!m_seen.isValid())
                    m_seen.start();
                if (m_seen.elapsed() >= afterMs && !m_pressed) {
                    m_pressed = true;
                    if (m_before)
                        m_before();
                    window->reject();
                }
            }
        });
        m_timer.start(50);
    }
    bool Pressed() const { return m_pressed; }

private:
    std::function<void()> m_before;
    QTimer m_timer;
    QElapsedTimer m_seen;
    bool m_pressed = false;
};

#endif
