#ifndef APP_CONTACTUS_H
#define APP_CONTACTUS_H

// Contact Us (dialog 254): how to reach support (static 1564) and OK.

#include <QDialog>

class CContactUs : public QDialog {
    Q_OBJECT
public:
    static const char* const kSupportAddress;
    explicit CContactUs(QWidget* parent = nullptr);
};

#endif
