#ifndef PLATFORM_MYMODELESS_H
#define PLATFORM_MYMODELESS_H

// The captionless "please wait" box (dialog 182) a long operation shows
// while it runs, its text in static 1439:
//
//   auto* wait = new CMyModeless(this);
//   wait->Create(CMyModeless::IDD, this);
//   wait->SetDlgItemText(CMyModeless::IDC_TEXT, "\nPLEASE WAIT\n\nNew nutrient pools are being generated");
//   ... the long operation, calling wait->Pump() now and then ...
//   wait->DestroyWindow(); // deletes the box: the pointer is dead now
//
// Pump repaints the box without taking input, so it stays readable while
// the user-interface thread works.

#include <QDialog>

#include <string>

class QLabel;

class CMyModeless : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 182, IDC_TEXT = 1439 };

    explicit CMyModeless(QWidget* parent = nullptr);

    // Shows the box, centred on its parent; false for another resource id.
    bool Create(int id = IDD, QWidget* parent = nullptr);
    // The static text (1439), or nullptr for any other id.
    QWidget* GetDlgItem(int id) const;
    void SetDlgItemText(int id, const std::string& text);
    std::string GetDlgItemText(int id) const;
    // Paints pending changes; user input waits.
    void Pump();
    // Closes the box and deletes it.
    void DestroyWindow();

private:
    QLabel* m_text;
};

#endif
