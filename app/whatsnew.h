#ifndef APP_WHATSNEW_H
#define APP_WHATSNEW_H

// What's New? (dialog 250): the release notes and OK.

#include <QDialog>

class Cwhatsnew : public QDialog {
    Q_OBJECT
public:
    explicit Cwhatsnew(QWidget* parent = nullptr);
};

#endif
