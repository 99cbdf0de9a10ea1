#ifndef APP_ABOUTDLG_H
#define APP_ABOUTDLG_H

// About NIVOR2 (dialog 100): the program's title, the current directories
// (read-only boxes 1010, 1039, 1047, 1055, 1059) and the Credits button 1068.
// Controls carry their ids as object names ("1010"). Below them, a note
// ("standins") names the outside programs in the executable directory that
// are stand-ins of ours, when any is.

#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    QString ControlText(int id) const;

private:
    void OnCredits();
};

#endif
