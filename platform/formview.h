#ifndef PLATFORM_FORMVIEW_H
#define PLATFORM_FORMVIEW_H

// CFormView: an MDI child's view made of dialog controls (the project and
// scenario forms). Declared with a DialogTemplate as a dialog is (see
// dialog.h); the frame calls Create, which makes the controls and runs
// OnInitialUpdate. The form scrolls when its window is smaller than the
// template's size, and asks for that size (form views take their form's size).

#include "platform/controlshost.h"

#include <QScrollArea>

class CFormView : public QScrollArea, public CControlsHost {
    Q_OBJECT
public:
    CFormView(int idd, const DialogTemplate& t, QWidget* parent = nullptr);
    ~CFormView() override;

    int GetDlgId() const { return m_idd; }
    bool Create(QWidget* parent = nullptr);
    bool IsCreated() const { return m_created; }
    // Base: UpdateData(false).
    virtual void OnInitialUpdate();
    QSize sizeHint() const override;

protected:
    // Buttons of a form route to these first; unhandled ids return false.
    bool OnCommand(int id) override;

private:
    int m_idd;
    DialogTemplate m_template;
    QWidget* m_form;
    bool m_created = false;
};

#endif
