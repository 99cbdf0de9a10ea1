#ifndef APP_CREDITSDIALOG_H
#define APP_CREDITSDIALOG_H

// Credits (dialog 218): the scrolling credits control 1508 and OK.

#include <QDialog>

class CCreditStatic;

class CCreditsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CCreditsDialog(QWidget* parent = nullptr);
    CCreditStatic* Credits() const { return m_wndCredits; }

private:
    CCreditStatic* m_wndCredits;
};

#endif
