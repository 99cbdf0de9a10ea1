#ifndef APP_MAINFRAME_H
#define APP_MAINFRAME_H

// The workbench's main window: an MDI frame holding the project, scenario
// and chart windows.

#include <QMainWindow>

class QMdiArea;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return m_mdi; }

private:
    QMdiArea* m_mdi;
};

#endif
