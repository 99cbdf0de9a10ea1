// A window that goes by itself while a box of its own is open: the box is
// closed first, the window goes after the box's loop has returned.

#include "platform/dialog.h"
#include "platform/openboxes.h"
#include "platform/prompter.h"
#include "platform/qtprompter.h"

#include "pumpuntil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <functional>

namespace {

// The program's own prompter for the length of a test.
class RealBoxes {
public:
    RealBoxes() : m_previous(SetPrompter(&m_qt)) {}
    ~RealBoxes() { SetPrompter(m_previous); }

private:
    QtPrompter m_qt;
    Prompter* m_previous;
};

// A window that deletes itself from a timer while the code under test waits in a box.
struct SelfClosingWindow {
    QPointer<QWidget> window = new QWidget;
    bool stillThereWhenAnswered = false;
    SelfClosingWindow() { window->show(); }
    ~SelfClosingWindow() { delete window.data(); }
    void GoIn(int ms)
    {
        QTimer::singleShot(ms, window, [w = window] {
            CloseWindowWhenFree(w, [w] { delete w.data(); });
        });
    }
};

} // namespace

// The program's boxes, each kind over a window that goes while it waits:
// each is closed with the answer of a closed box, and the window is still
// there when the asking code goes on.
TEST(OpenBoxes, EachKindOfBoxIsClosedBeforeItsWindowGoes)
{
    RealBoxes real;
    const struct {
        const char* what;
        std::function<bool(QWidget*)> ask; // true when the answer is the closed box's
    } cases[] = {
        {"yes/no", [](QWidget* w) { return NivorMessageBox(w, "Stop?", "NIVOR2", MB_YESNO) == IDNO; }},
        {"yes/no/cancel",
         [](QWidget* w) { return NivorMessageBox(w, "Save?", "NIVOR2", MB_YESNOCANCEL) == IDCANCEL; }},
        {"OK/cancel", [](QWidget* w) { return NivorMessageBox(w, "Go on?", "NIVOR2", MB_OKCANCEL) == IDCANCEL; }},
        {"OK", [](QWidget* w) { return NivorMessageBox(w, "Done.", "NIVOR2", MB_OK) == IDOK; }},
        {"file chooser",
         [](QWidget* w) {
             FileRequest r;
             r.owner = w;
             return CurrentPrompter().chooseFiles(r).empty();
         }},
        {"folder chooser",
         [](QWidget* w) {
             FolderRequest r;
             r.owner = w;
             return CurrentPrompter().chooseFolder(r).empty();
         }},
        {"popup menu",
         [](QWidget* w) {
             PopupRequest r;
             r.owner = w;
             r.items = {{1, "One"}};
             return CurrentPrompter().popupMenu(r) == 0;
         }},
        {"modal dialog",
         [](QWidget* w) {
             CDialog dlg(0, {"Sheet", {{IDOK, Ctl::Button, "OK"}}}, w);
             return dlg.DoModal() == IDCANCEL;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelfClosingWindow s;
        s.GoIn(50);
        EXPECT_TRUE(c.ask(s.window));
        EXPECT_TRUE(s.window) << "the window went under its box";
        EXPECT_TRUE(PumpUntil([&] { return s.window.isNull(); }, 5000));
    }
}

TEST(OpenBoxes, AWindowWithoutABoxOfItsOwnGoesAtOnce)
{
    QWidget other;
    QPointer<QWidget> window = new QWidget;
    int closed = 0;
    CloseWindowWhenFree(window, [&] { ++closed; });
    EXPECT_EQ(closed, 1);

    // A box of another window does not hold it.
    QWidget box(&other);
    OpenBox open(&box, &other, [] { ADD_FAILURE() << "another window's box was closed"; });
    CloseWindowWhenFree(window, [&] { ++closed; });
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(open.ClosedByWindow());
    EXPECT_FALSE(HasOpenBox(window));
    EXPECT_TRUE(HasOpenBox(&other));
    delete window.data();
}

// The box was asked for by a widget inside the window (a view in a frame),
// whatever window Qt put it over; the close waits for every box of the
// window, and is dropped when the window is gone by then.
TEST(OpenBoxes, TheCloseWaitsForEveryBoxOfTheWindowAndIsDroppedWithIt)
{
    auto* frame = new QWidget;
    QPointer<QWidget> guard = frame;
    auto* view = new QWidget(frame);
    int closed = 0, boxesClosed = 0;
    {
        QWidget elsewhere;
        QWidget outer(&elsewhere), inner(&elsewhere);
        OpenBox first(&outer, view, [&] { ++boxesClosed; });
        {
            OpenBox second(&inner, frame, [&] { ++boxesClosed; });
            CloseWindowWhenFree(frame, [&] { ++closed; });
            EXPECT_EQ(boxesClosed, 2);
            EXPECT_TRUE(first.ClosedByWindow());
            EXPECT_TRUE(second.ClosedByWindow());
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(closed, 0) << "one box is still open";
    }
    EXPECT_EQ(closed, 0) << "the asking code has not returned yet";
    QCoreApplication::processEvents();
    EXPECT_EQ(closed, 1);

    {
        QWidget elsewhere, box(&elsewhere), unrelated;
        OpenBox open(&box, view, [] {});
        CloseWindowWhenFree(frame, [&] { ++closed; });
        delete frame;
        // The asking view went with its frame; the box does not hold on to it.
        EXPECT_FALSE(HasOpenBox(&unrelated));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(guard.isNull());
}

// Told twice to go while its box is open (two commands that close it), the
// window goes once.
TEST(OpenBoxes, AWindowToldTwiceGoesOnce)
{
    QWidget window;
    int closed = 0;
    {
        QWidget box(&window);
        OpenBox open(&box, &window, [] {});
        CloseWindowWhenFree(&window, [&] { ++closed; });
        CloseWindowWhenFree(&window, [&] { ++closed; });
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(closed, 1);
}

TEST(OpenBoxes, AClosedBoxAnswersAsEscapeDoes)
{
    EXPECT_EQ(ClosingAnswer(MB_YESNO | MB_DEFBUTTON1), IDNO);
    EXPECT_EQ(ClosingAnswer(MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(ClosingAnswer(MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
    EXPECT_EQ(ClosingAnswer(MB_OK | MB_ICONERROR), IDOK);
}

// The user's Escape closes a box without a choice too, and gets the same answer.
TEST(OpenBoxes, EscapeAnswersAsTheWindowGoingDoes)
{
    RealBoxes real;
    QWidget window;
    window.show();
    const unsigned styles[] = {MB_YESNO | MB_DEFBUTTON2, MB_YESNOCANCEL, MB_OKCANCEL, MB_OK};
    for (unsigned style : styles) {
        SCOPED_TRACE(style);
        QTimer::singleShot(0, &window, [&window] {
            auto* box = window.findChild<QMessageBox*>();
            ASSERT_NE(box, nullptr);
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &escape);
        });
        EXPECT_EQ(NivorMessageBox(&window, "Sure?", "NIVOR2", style), ClosingAnswer(style));
    }
}

// A question one answer of which destroys, in the program's own box: the
// destroying button bears its own words, and Escape, the title bar's close
// and Enter all give the answer that keeps, whatever the default button.
TEST(OpenBoxes, EscapeCloseAndEnterNeverGiveTheAnswerThatDestroys)
{
    RealBoxes real;
    QWidget window;
    window.show();
    const struct {
        unsigned style;
        int destroys;
        std::vector<ButtonWords> others;
        std::vector<std::string> shown; // sorted
        int closing, enter;
    } cases[] = {
        // No destroys: Qt would make it the escape button.
        {MB_YESNO, IDNO, {{IDYES, "Keep It"}}, {"Keep It", "Remove It"}, IDYES, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO, {{IDYES, "Keep It"}, {IDCANCEL, "Ask Later"}},
         {"Ask Later", "Keep It", "Remove It"}, IDCANCEL, IDCANCEL},
        // OK or Yes destroys and is the default button of its style.
        {MB_OKCANCEL, IDOK, {}, {"Cancel", "Remove It"}, IDCANCEL, IDCANCEL},
        {MB_YESNO, IDYES, {}, {"No", "Remove It"}, IDNO, IDNO},
        {MB_YESNOCANCEL, IDNO, {{IDYES, "Save"}}, {"Cancel", "Remove It", "Save"}, IDCANCEL, IDYES},
    };
    enum Way { Escape, Close, Enter };
    for (const auto& c : cases)
        for (const Way way : {Escape, Close, Enter}) {
            SCOPED_TRACE(testing::Message() << "style " << c.style << ", way " << way);
            std::vector<std::string> shown;
            QTimer::singleShot(0, &window, [&window, &shown, way] {
                auto* box = window.findChild<QMessageBox*>();
                ASSERT_NE(box, nullptr);
                for (QAbstractButton* b : box->buttons())
                    shown.push_back(b->text().remove('&').toStdString());
                std::sort(shown.begin(), shown.end());
                if (way == Close) {
                    box->close();
                    return;
                }
                QKeyEvent key(QEvent::KeyPress, way == Escape ? Qt::Key_Escape : Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(box, &key);
            });
            const int answer =
                AskBeforeDestroying(&window, "Remove the folder?", "NIVOR2", c.style, c.destroys, "Remove It", c.others);
            EXPECT_EQ(shown, c.shown);
            EXPECT_NE(answer, c.destroys);
            EXPECT_EQ(answer, way == Enter ? c.enter : c.closing);
        }
    // Its own button still destroys.
    QTimer::singleShot(0, &window, [&window] {
        auto* box = window.findChild<QMessageBox*>();
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(AskBeforeDestroying(&window, "Remove the folder?", "NIVOR2", MB_YESNO, IDNO, "Remove It"), IDNO);
}

// Where the style puts icons on a box's buttons, the answer that destroys
// bears the discard icon, never the green tick of OK or Yes, and the
// answers that keep bear none, never the red cross of Cancel or No; a box
// that destroys nothing keeps Qt's icons.
TEST(OpenBoxes, TheDestroyingButtonBearsNoIconOfAcceptingAndTheKeepingOnesNoneOfRefusing)
{
    struct ButtonIcons : QProxyStyle {
        int styleHint(StyleHint hint, const QStyleOption* o, const QWidget* w, QStyleHintReturn* r) const override
        {
            return hint == SH_DialogButtonBox_ButtonsHaveIcons ? 1 : QProxyStyle::styleHint(hint, o, w, r);
        }
    };
    const QString before = QApplication::style()->name();
    QApplication::setStyle(new ButtonIcons);
    RealBoxes real;
    QWidget window;
    window.show();
    const auto iconsOf = [&window](const std::function<void()>& ask) {
        std::map<std::string, qint64> icons; // button words: icon key, 0 for none
        QTimer::singleShot(0, &window, [&window, &icons] {
            auto* box = window.findChild<QMessageBox*>();
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* b : box->buttons())
                icons[b->text().remove('&').toStdString()] = b->icon().isNull() ? 0 : b->icon().cacheKey();
            box->close();
        });
        ask();
        return icons;
    };
    const auto destroying = iconsOf([&window] {
        AskBeforeDestroying(&window, "Delete it?", "NIVOR2", MB_OKCANCEL, IDOK, "Delete", {{IDCANCEL, "Keep"}});
    });
    ASSERT_EQ(destroying.size(), 2u);
    EXPECT_NE(destroying.at("Delete"), 0);
    EXPECT_EQ(destroying.at("Keep"), 0);
    const auto yesNo =
        iconsOf([&window] { AskBeforeDestroying(&window, "Replace it?", "NIVOR2", MB_YESNO, IDYES, "Replace"); });
    EXPECT_NE(yesNo.at("Replace"), 0);
    EXPECT_EQ(yesNo.at("No"), 0);
    const auto plain = iconsOf([&window] { NivorMessageBox(&window, "Go on?", "NIVOR2", MB_YESNO); });
    EXPECT_NE(plain.at("Yes"), 0);
    EXPECT_NE(plain.at("No"), 0);
    QApplication::setStyle(QStyleFactory::create(before));
}

// A box asked for by a window not yet shown (a scenario window during its
// open) goes over the main window the user sees, never over the hidden one,
// which would put it in the screen's corner.
TEST(OpenBoxes, ABoxOfAWindowNotYetShownGoesOverTheShownMainWindow)
{
    QMainWindow main;
    main.show();
    QWidget hidden;
    EXPECT_EQ(BoxParent(&hidden), QApplication::activeWindow() ? QApplication::activeWindow() : &main);
    EXPECT_NE(BoxParent(&hidden), &hidden);
    hidden.show();
    EXPECT_EQ(BoxParent(&hidden), &hidden);
}
