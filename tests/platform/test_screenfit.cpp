// Windows on a small screen: a dialog larger than the screen scrolls its
// content and keeps OK and Cancel on the screen, run after run; a window
// shown beyond the screen is pulled back onto it.

#include "platform/dialog.h"
#include "platform/screenfit.h"

#include "modalhookscope.h"
#include "pumpuntil.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <gtest/gtest.h>

#include <string>

namespace {

QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

QScrollArea* ScrollerAbove(const QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p))
            return area;
    return nullptr;
}

enum : int { IDC_FIRST = 100, IDC_FAR = 7, IDC_HIDDEN = 8 };

// Controls at fixed places on a w x h dialog: OK and Cancel in the far
// corner, as the large crop dialogs have them, and a hidden note.
DialogTemplate Placed(int w, int h)
{
    return {"Placed", {
        {IDC_FIRST, Ctl::Edit, "", 0, At(10, 10, 120, 24)},
        {IDC_HIDDEN, Ctl::Static, "hidden note", Sty::Hidden, At(10, 40, 120, 24)},
        {IDC_FAR, Ctl::Static, "far corner", 0, At(w - 300, h - 80, 120, 24)},
        {IDOK, Ctl::Button, "OK", Sty::DefPush, At(w - 180, h - 40, 80, 30)},
        {IDCANCEL, Ctl::Button, "Cancel", 0, At(w - 90, h - 40, 80, 30)},
    }, w, h};
}

// A laid-out dialog of `rows` edits, the buttons in the row below them.
DialogTemplate Rows(int rows)
{
    DialogTemplate t{"Rows", {}};
    for (int i = 0; i < rows; ++i)
        t.controls.push_back({IDC_FIRST + i, Ctl::Edit, ""});
    t.controls.push_back({IDC_HIDDEN, Ctl::Static, "hidden note", Sty::Hidden});
    t.controls.push_back({IDC_FAR, Ctl::Static, "last row"});
    t.controls.push_back({IDOK, Ctl::Button, "OK"});
    t.controls.push_back({IDCANCEL, Ctl::Button, "Cancel"});
    return t;
}

} // namespace

// Each run (a dialog's controls are made anew for each): the frame lies on
// the screen, OK and Cancel are on it outside the scrolled part, the far
// control is reached by scrolling, a hidden control stays hidden; OK ends
// the dialog. A dialog that fits has no scroll area.
TEST(ScreenFit, ADialogLargerThanTheScreenScrollsAndKeepsItsButtonsOnTheScreen)
{
    const QRect screen = Screen();
    struct Case {
        const char* name;
        DialogTemplate t;
        bool scrolls;
    };
    const Case cases[] = {
        {"wide", Placed(screen.width() + 100, 400), true},
        {"tall", Placed(500, screen.height() + 80), true},
        {"wide and tall", Placed(screen.width() + 100, screen.height() + 80), true},
        {"laid out, tall", Rows(60), true},
        {"placed, fits", Placed(400, 300), false},
        {"laid out, fits", Rows(3), false},
    };
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    for (const Case& c : cases) {
        CDialog dlg(1, c.t, &owner);
        for (int run = 0; run < 2; ++run) {
            const std::string what = std::string(c.name) + " run " + std::to_string(run + 1);
            bool checked = false;
            ModalHookScope hook([&](CDialog& d) {
                d.show();
                QApplication::processEvents();
                EXPECT_TRUE(screen.contains(d.frameGeometry())) << what << ": " << d.width() << "x" << d.height();
                EXPECT_LE(d.minimumWidth(), screen.width()) << what;
                EXPECT_LE(d.minimumHeight(), screen.height()) << what;
                for (int id : {IDOK, IDCANCEL}) {
                    QWidget* b = d.GetDlgItem(id)->widget();
                    EXPECT_TRUE(b->isVisible()) << what << " " << id;
                    EXPECT_TRUE(screen.contains(GlobalRect(b))) << what << " " << id;
                    EXPECT_TRUE(GlobalRect(&d).contains(GlobalRect(b))) << what << " " << id;
                    EXPECT_EQ(ScrollerAbove(b), nullptr) << what << " " << id;
                }
                EXPECT_FALSE(d.GetDlgItem(IDC_HIDDEN)->widget()->isVisible()) << what;
                EXPECT_TRUE(d.GetDlgItem(IDC_FIRST)->widget()->isVisible()) << what;
                QWidget* far = d.GetDlgItem(IDC_FAR)->widget();
                QScrollArea* area = ScrollerAbove(far);
                EXPECT_EQ(area != nullptr, c.scrolls) << what;
                if (area) {
                    area->ensureWidgetVisible(far);
                    const QRect inView(far->mapTo(area->viewport(), QPoint(0, 0)), far->size());
                    EXPECT_TRUE(area->viewport()->rect().contains(inView)) << what;
                }
                checked = true;
                d.GetDlgItemAs<CButton>(IDOK)->Click();
            });
            EXPECT_EQ(dlg.DoModal(), IDOK) << what;
            EXPECT_TRUE(checked) << what;
        }
    }
}

// The window manager frames a window after it is shown: a frame that then
// reaches beyond the free part of the screen shrinks and moves back onto it.
TEST(ScreenFit, AWindowShownBeyondTheScreenIsPulledBackOntoIt)
{
    const QRect screen = Screen();
    QWidget window;
    window.resize(screen.size() + QSize(200, 100));
    window.move(screen.topLeft() + QPoint(150, 120));
    KeepOnScreen(&window);
    window.show();
    EXPECT_TRUE(PumpUntil([&] { return screen.contains(window.frameGeometry()); }, 3000))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height();
}
