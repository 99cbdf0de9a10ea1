#ifndef PLATFORM_CONTROLS_WIDGETS_H
#define PLATFORM_CONTROLS_WIDGETS_H

// The few widgets Qt lacks in the original controls' shape. Used by the
// control handles and the dialog classes; pages never name them.

#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QValidator>
#include <QWidget>

#include <functional>

// A tab strip whose selection the owner may refuse. QTabBar changes first and
// tells afterwards; here every change not made through setCurrentQuietly is
// undone at once and offered to the owner through changeRequested, which
// applies it (or not) with setCurrentQuietly. Clicks, keys and the wheel all
// pass this one gate.
class VetoTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit VetoTabBar(QWidget* parent = nullptr);
    void setCurrentQuietly(int index);
    // Runs an insert, remove or rename without offering the change.
    void quietly(const std::function<void()>& change);
    // A strip wider than its screen asks for the screen's width and
    // scrolls its tabs, so a window of many tabs keeps its buttons in view.
    QSize sizeHint() const override;

signals:
    void changeRequested(int wanted);

private:
    void onCurrentChanged(int index);
    bool m_quiet = false;
    int m_last = -1;
};

// Up-down arrows with a range, a position and an optional buddy control
// that shows the position.
class SpinArrows : public QWidget {
    Q_OBJECT
public:
    explicit SpinArrows(QWidget* parent = nullptr);
    void setRange(int lower, int upper);
    int lower() const { return m_lower; }
    int upper() const { return m_upper; }
    void setBuddy(QWidget* buddy) { m_buddy = buddy; }
    QWidget* buddy() const { return m_buddy; }
    int setPos(int pos); // returns the previous position
    int pos() const;     // read back from the buddy when it holds a number
    void step(bool up);

signals:
    void scrolled(int pos);

private:
    int clamp(int v) const;
    void showInBuddy();
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    QPointer<QWidget> m_buddy;
};

// A radio button that does not check itself when clicked: the dialog's
// handler decides (manual radio buttons).
class ManualRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    // A click leaves the state alone. The exclusive group also clears its
    // previous button through this call; that must still happen.
    void nextCheckState() override;
};

// What an edit accepts while the user types: digits only, and at most
// maxChars characters. Text put in from code is not cut, so a longer stored
// value is refused by the data exchange instead of being shortened silently.
class EditValidator : public QValidator {
public:
    using QValidator::QValidator;
    bool digitsOnly = false;
    int maxChars = 0; // 0 = no limit
    State validate(QString& input, int& pos) const override;
};

class QLineEdit;
EditValidator* EditValidatorOf(QLineEdit* edit); // made on first use

#include <QLineEdit>

// A single-line edit that, while read-only, shows a text too long for it
// elided in the middle (both ends of a folder path stay readable) and
// offers the whole text as its tooltip. Its text() is always the whole text.
class ElidingLineEdit : public QLineEdit {
public:
    explicit ElidingLineEdit(QWidget* parent = nullptr);
    // The text as drawn (tests): elided when read-only and too long.
    QString shownText() const;
    // The whole text as tooltip while read-only.
    void syncToolTip();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_autoTip; // the tooltip we set, so a tooltip set by a page is kept
};

class QListWidget;
// List box items with tab characters drawn at the given stops (pixels).
void SetListTabStops(QListWidget* list, const QList<qreal>& stops);

#endif
