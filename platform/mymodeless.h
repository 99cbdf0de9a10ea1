#ifndef PLATFORM_MYMODELESS_H
#define PLATFORM_MYMODELESS_H

// The captionless "please wait" box (dialog 182) a long operation shows
// while it runs, its text in static 1439:
//
//   auto* wait = new CMyModeless(this);
//   wait->Create(CMyModeless::IDD, this);
//   wait->SetDlgItemText(CMyModeless::IDC_TEXT, "\nPLEASE WAIT\n\nNew nutrient pools are being generated");
//   ... the long operation, calling wait->Pump() now and then ...
//   wait->DestroyWindow(); // deletes the box (after a box of its own): the pointer is dead now
//
// Pump repaints the box without taking input, so it stays readable while
// the user-interface thread works. A box given a Cancel (SetCancel, before
// Create) is modal while it is shown and takes its own input when the
// waiting code calls PumpWithCancel: its button (and Escape) call the
// handler, nothing else gets input.

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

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
    // A "Cancel" button (id 2) below the text that calls `onCancel`; before Create.
    void SetCancel(std::function<void()> onCancel);
    // Paints pending changes and lets the box's own input through.
    void PumpWithCancel();
    QPushButton* CancelButton() const { return m_cancel; }
    // Closes the box and deletes it.
    void DestroyWindow();

protected:
    void reject() override;

private:
    int buttonHeight() const;
    QLabel* m_text;
    QPushButton* m_cancel = nullptr;
    std::function<void()> m_onCancel;
};

#endif
