#ifndef APP_CHILDFRAME_H
#define APP_CHILDFRAME_H

// The MDI child frame of every window kind: holds one view, takes the size
// of a form view, and asks its view before it closes.

#include "app/cmdtarget.h"

#include <QMdiSubWindow>

class CDocTemplate;

class CChildFrame : public QMdiSubWindow, public CCmdTarget {
    Q_OBJECT
public:
    CChildFrame(CDocTemplate* templ, QWidget* view);
    ~CChildFrame() override;

    CDocTemplate* GetDocTemplate() const { return m_pTemplate; }
    QWidget* GetActiveView() const { return widget(); }
    // The view as a command target, or null.
    CCmdTarget* GetViewTarget() const;

    // Closes without asking the view (closing all windows of a kind).
    void ForceClose();
    bool IsClosing() const { return m_bClosing; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CDocTemplate* m_pTemplate;
    bool m_bForce = false;
    bool m_bClosing = false;
};

#endif
