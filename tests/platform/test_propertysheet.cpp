/*
 * Drives a tabbed sheet of logging pages and checks the order of the calls a page receives: init
 * when it is first shown, set on activation, kill before it is left, apply or cancel at the end.
 * Tab clicks, keys, SetActivePage, OK and Apply all have to ask the active page first, and a page
 * that refuses keeps the sheet where it is. InitForTest builds the sheet without a modal run, so
 * most tests press its buttons directly, while one goes through DoModal with a hook. The last
 * tests measure how pages of fixed, wide, tall or growing size fit the screen.
 */
#include "platform/ddx.h"
#include "platform/propertypage.h"
#include "platform/propertysheet.h"

#include "scripted_prompter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A page with one validated edit (1008 "Node Number", 1 to 300) that logs
// every framework call.
class NodePage : public CPropertyPage {
public:
    // The log is held by reference and must outlive the page; the caption doubles as the tag that
    // tells the pages apart in it.
    NodePage(int idd, const std::string& caption, Log& log)
        : CPropertyPage(idd, DialogTemplate{caption, {{1008, Ctl::Edit, ""}}}), m_log(log), m_tag(caption)
    {
    }
    int m_node = 1;
    bool refuseLeave = false;
    bool refuseApply = false;
    bool OnInitDialog() override
    {
        m_log.push_back("init " + m_tag);
        return CPropertyPage::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 1008, m_node);
        // Checks the value just exchanged, so it has to follow the DDX line of the same control.
        DDV_MinMaxInt(pDX, m_node, 1, 300);
    }
    bool OnSetActive() override
    {
        m_log.push_back("set " + m_tag);
        return CPropertyPage::OnSetActive();
    }
    bool OnKillActive() override
    {
        m_log.push_back("kill " + m_tag);
        // Logged before the answer, so that refused attempts count too. A refusal skips the base
        // call, and with it the validation of the edit.
        return !refuseLeave && CPropertyPage::OnKillActive();
    }
    bool OnApply() override
    {
        m_log.push_back("apply " + m_tag);
        return !refuseApply && CPropertyPage::OnApply();
    }
    void OnCancel() override { m_log.push_back("cancel " + m_tag); }

private:
    Log& m_log;
    std::string m_tag;
};

// Three pages sharing one log, so that the order of calls across pages can be compared as a single
// list. The pages get the indices 0, 1 and 2 in the order they are added.
class OutputSheet : public CPropertySheet {
public:
    explicit OutputSheet(int startPage = 0)
        : CPropertySheet("Program Output Control", nullptr, startPage), a(127, "A", log), b(148, "B", log),
          c(138, "C", log)
    {
        AddPage(&a);
        AddPage(&b);
        AddPage(&c);
    }
    // Declared before the pages, which keep a reference to it: it is built before them and
    // destroyed after them.
    Log log;
    NodePage a, b, c;
};

QTabBar* tabBar(CPropertySheet& sheet) { return sheet.findChild<QTabBar*>(); }

} // namespace

TEST(PropertySheet, PagesAreCreatedWhenFirstShown)
{
    OutputSheet sheet(1);
    ASSERT_TRUE(sheet.InitForTest());
    // The sheet opens on page 1, so B alone is made, and its init comes before its set.
    EXPECT_EQ(sheet.log, (Log{"init B", "set B"}));
    EXPECT_FALSE(sheet.a.IsCreated());
    EXPECT_EQ(sheet.a.GetDlgItem(1008), nullptr);
    EXPECT_EQ(sheet.GetTabText(0), "A");
    EXPECT_EQ(sheet.GetTabText(2), "C");
    EXPECT_EQ(tabBar(sheet)->currentIndex(), 1);

    // Activating every page creates them all, each once.
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        ASSERT_TRUE(sheet.SetActivePage(i));
    EXPECT_TRUE(sheet.a.IsCreated() && sheet.c.IsCreated());
    // B has now been activated three times, at the start, in the loop and here, but was made once.
    sheet.SetActivePage(1);
    EXPECT_EQ(std::count(sheet.log.begin(), sheet.log.end(), "init B"), 1);
}

TEST(PropertySheet, SecondActivationReloadsTheControls)
{
    OutputSheet sheet;
    sheet.InitForTest();
    sheet.SetActivePage(1);
    // Changed while A is hidden. Coming back to A must copy the member into the edit again, or the
    // old number would still show.
    sheet.a.m_node = 77;
    sheet.SetActivePage(0);
    EXPECT_EQ(sheet.a.GetDlgItemText(1008), "77");
}

TEST(PropertySheet, KillActiveRefusesTabChangeAndOk)
{
    OutputSheet sheet;
    sheet.InitForTest();
    sheet.a.refuseLeave = true;
    sheet.log.clear();

    // The tab bar changes its index by itself, so a refusal has to set it back to the page that is
    // still active.
    tabBar(sheet)->setCurrentIndex(2); // a click on the third tab
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(tabBar(sheet)->currentIndex(), 0);
    EXPECT_FALSE(sheet.c.IsCreated());
    EXPECT_FALSE(sheet.SetActivePage(1));

    // True says that the press was taken, not that the sheet ended; a disabled Apply returns false
    // instead.
    EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
    EXPECT_FALSE(sheet.IsEnded());
    // One kill each for the tab change, SetActivePage and OK.
    EXPECT_EQ(sheet.log, (Log{"kill A", "kill A", "kill A"})); // no apply after a refusal

    sheet.a.refuseLeave = false;
    tabBar(sheet)->setCurrentIndex(2);
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_TRUE(sheet.c.IsCreated());
}

TEST(PropertySheet, MouseKeysAndWheelPassTheSameGate)
{
    OutputSheet sheet;
    sheet.InitForTest();
    sheet.show();
    sheet.a.refuseLeave = true;
    QTabBar* bar = tabBar(sheet);
    const QPoint third = bar->tabRect(2).center();
    // Sent straight to the bar, so that its own event handling is tested rather than a call to
    // setCurrentIndex.
    QMouseEvent press(QEvent::MouseButtonPress, third, bar->mapToGlobal(third), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &press);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &right);
    EXPECT_EQ(bar->currentIndex(), 0);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    // The press and the Right key must each ask the page exactly once; a second kill for one event
    // would show a prompt twice.
    EXPECT_EQ(std::count(sheet.log.begin(), sheet.log.end(), "kill A"), 2);

    sheet.a.refuseLeave = false;
    QCoreApplication::sendEvent(bar, &press);
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
}

// The keys of every tabbed dialog turn the pages from any control of the
// sheet, wrapping at the ends, through the same gate as a click.
TEST(PropertySheet, CtrlTabAndCtrlPageKeysTurnThePages)
{
    OutputSheet sheet;
    sheet.InitForTest();
    sheet.show();
    sheet.activateWindow();
    // Shortcuts answer only in an active window, so the keys below would do nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    // Starts from an edit inside the page, since the keys must work there and not just on the tab
    // bar.
    sheet.a.GetDlgItem(1008)->SetFocus();
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int page;
    };
    // From page 0 the steps lead to 1, 2, 0, 2, 1 and 0, passing each end of the row once in each
    // direction.
    const Step steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 2},
        {Qt::Key_Tab, Qt::ControlModifier, 0},                           // wraps
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},   // Ctrl+Shift+Tab as X11 sends it
        {Qt::Key_PageUp, Qt::ControlModifier, 1},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 0},
    };
    for (const Step& s : steps) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // A page change hides the control that had the focus; it must land somewhere in the sheet,
        // or the next key would go astray.
        ASSERT_TRUE(focus == &sheet || sheet.isAncestorOf(focus));
        QTest::keyClick(focus, s.key, s.mods);
        EXPECT_EQ(sheet.GetActiveIndex(), s.page) << s.key;
        EXPECT_EQ(tabBar(sheet)->currentIndex(), s.page);
    }
    sheet.a.refuseLeave = true;
    sheet.log.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.log, (Log{"kill A"}));
    sheet.DestroyWindow();
}

TEST(PropertySheet, EscapeInAPageCancelsTheSheet)
{
    OutputSheet sheet;
    sheet.InitForTest();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key is sent to the edit, not to the sheet, so it has to find its way up through the
    // page.
    QCoreApplication::sendEvent(sheet.a.GetDlgItem(1008)->widget(), &esc);
    EXPECT_TRUE(sheet.IsEnded());
    EXPECT_EQ(sheet.GetResult(), IDCANCEL);
}

TEST(PropertySheet, RefusedValueKeepsThePageWithThePrompt)
{
    OutputSheet sheet;
    sheet.InitForTest();
    sheet.show();
    // One above the upper limit of 300.
    sheet.a.SetDlgItemText(1008, "301");
    {
        // The script fails the test if its message doesn't appear, so a scope of its own for each
        // attempt proves that the tab change and OK both prompt.
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Please enter an integer between 1 and 300.");
        tabBar(sheet)->setCurrentIndex(1);
    }
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_TRUE(sheet.a.GetDlgItem(1008)->HasFocus());
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Please enter an integer between 1 and 300.");
        sheet.PressButton(PSBTN_OK);
    }
    EXPECT_FALSE(sheet.IsEnded());
    // The limit itself is allowed, and OK then copies it into the member.
    sheet.a.SetDlgItemText(1008, "300");
    sheet.PressButton(PSBTN_OK);
    EXPECT_TRUE(sheet.IsEnded());
    EXPECT_EQ(sheet.GetResult(), IDOK);
    EXPECT_EQ(sheet.a.m_node, 300);
}

TEST(PropertySheet, OkAppliesCreatedPagesInOrderAndApplyRefusalStays)
{
    OutputSheet sheet(2);
    sheet.InitForTest();
    // A and C are now created and A is active, so B must be missing from the calls below.
    sheet.SetActivePage(0); // B never shown
    sheet.c.refuseApply = true;
    sheet.log.clear();

    sheet.PressButton(PSBTN_OK);
    EXPECT_FALSE(sheet.IsEnded());
    // Only the active page is asked to let go; then the created pages apply in tab order, not in
    // the order they were made. C's refusal activates it, which logs the set, and A is not asked
    // again.
    EXPECT_EQ(sheet.log, (Log{"kill A", "apply A", "apply C", "set C"}));
    EXPECT_EQ(sheet.GetActiveIndex(), 2); // the refusing page is shown

    sheet.c.refuseApply = false;
    sheet.log.clear();
    sheet.PressButton(PSBTN_OK);
    EXPECT_TRUE(sheet.IsEnded());
    // A applies a second time although it succeeded before, so a page's OnApply must bear being
    // repeated.
    EXPECT_EQ(sheet.log, (Log{"kill C", "apply A", "apply C"}));
}

TEST(PropertySheet, ModifiedEnablesApplyWhichStaysOpen)
{
    OutputSheet sheet;
    sheet.InitForTest();
    EXPECT_FALSE(sheet.IsApplyEnabled());
    // Apply is disabled until a page reports a change, and pressing it then does nothing.
    EXPECT_FALSE(sheet.PressButton(PSBTN_APPLYNOW));
    sheet.a.SetModified();
    EXPECT_TRUE(sheet.IsApplyEnabled());
    sheet.log.clear();
    EXPECT_TRUE(sheet.PressButton(PSBTN_APPLYNOW));
    // Apply takes the same path as OK, kill then apply, but leaves the sheet open and disables its
    // button again.
    EXPECT_EQ(sheet.log, (Log{"kill A", "apply A"}));
    EXPECT_FALSE(sheet.IsEnded());
    EXPECT_FALSE(sheet.IsApplyEnabled());
}

TEST(PropertySheet, WithoutApplyAndHelp)
{
    OutputSheet sheet;
    // The flags are set before the sheet is built.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.m_psh.dwFlags &= ~PSH_HASHELP;
    sheet.InitForTest();
    sheet.a.SetModified();
    EXPECT_FALSE(sheet.GetDlgItem(ID_APPLY_NOW)->IsWindowVisible());
    EXPECT_FALSE(sheet.GetDlgItem(IDHELP)->IsWindowVisible());
    // Even with a modified page, a sheet without Apply refuses the press.
    EXPECT_FALSE(sheet.PressButton(PSBTN_APPLYNOW));
    EXPECT_TRUE(sheet.GetDlgItem(IDOK)->IsWindowVisible());
}

TEST(PropertySheet, CancelResetsCreatedPagesOnly)
{
    OutputSheet sheet;
    sheet.InitForTest();
    sheet.SetActivePage(2);
    sheet.log.clear();
    sheet.PressButton(PSBTN_CANCEL);
    EXPECT_TRUE(sheet.IsEnded());
    EXPECT_EQ(sheet.GetResult(), IDCANCEL);
    // Cancel asks no page for leave, so there is no kill, and B, never shown, hears nothing.
    EXPECT_EQ(sheet.log, (Log{"cancel A", "cancel C"}));
}

TEST(PropertySheet, PagesAddedAndRemovedWhileRunning)
{
    OutputSheet sheet;
    sheet.InitForTest();
    sheet.SetActivePage(1);
    Log extraLog;
    // Declared after the sheet and so destroyed before it, which is why it has to be removed at
    // the end.
    NodePage extra(132, "Misc", extraLog);
    sheet.AddPage(&extra);
    EXPECT_EQ(sheet.GetPageCount(), 4);
    EXPECT_EQ(sheet.GetTabText(3), "Misc");
    EXPECT_FALSE(extra.IsCreated());

    sheet.RemovePage(&sheet.a);
    // Removing a page before the active one shifts the index from 1 to 0 while B stays the active
    // page.
    EXPECT_EQ(sheet.GetActiveIndex(), 0); // B moved up
    EXPECT_EQ(sheet.GetActivePage(), &sheet.b);
    EXPECT_EQ(tabBar(sheet)->currentIndex(), 0);
    EXPECT_FALSE(sheet.a.IsCreated());

    sheet.RemovePage(0); // the active page: its neighbour takes over unasked
    EXPECT_EQ(sheet.GetActivePage(), &sheet.c);
    EXPECT_EQ(sheet.GetTabText(1), "Misc");
    sheet.SetActivePage(&extra);
    EXPECT_TRUE(extra.IsCreated());
    sheet.RemovePage(&extra); // before `extra` goes out of scope
}

TEST(PropertySheet, OkFromCodeEndsTheModalRun)
{
    OutputSheet sheet(1);
    // The hook is called during DoModal and ends the run by pressing a button, so no user is
    // needed. The previous hook is put back at the end of the test.
    ModalHook previous = SetModalHook([](CDialog& d) {
        auto& s = static_cast<CPropertySheet&>(d);
        EXPECT_EQ(s.GetActiveIndex(), 1);
        s.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_FALSE(sheet.b.IsCreated()); // windows go with the run; members stay
    EXPECT_EQ(sheet.b.m_node, 1);

    SetModalHook([](CDialog& d) { // a second run builds the sheet again
        auto& s = static_cast<OutputSheet&>(d);
        // The edit is filled from the member, which outlived the first run's windows.
        EXPECT_EQ(s.b.GetDlgItemText(1008), "1");
        s.b.SetCaption("Node");
        EXPECT_EQ(s.GetTabText(1), "Node");
        s.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    SetModalHook(previous);
}

TEST(PropertySheet, OpensAtTheSizeOfAFixedSizeFirstPage)
{
    // A page of absolute places has no layout to give its size hint; shown
    // first, it is already made when the sheet measures its pages.
    CPropertySheet sheet("Fixed");
    // The button ends at 1000 + 90 = 1090 across and 500 + 30 = 530 down, inside the template's
    // 1100 by 560.
    CPropertyPage page(1, DialogTemplate{"Wide", {{7, Ctl::Button, "Far right", 0, At(1000, 500, 90, 30)}}, 1100, 560});
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.InitForTest());
    EXPECT_GE(page.parentWidget()->minimumWidth(), 1100);
    EXPECT_GE(page.parentWidget()->minimumHeight(), 560);
    sheet.DestroyWindow();
}

TEST(PropertySheet, APageWiderOrTallerThanTheScreenScrollsInsideTheSheet)
{
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    struct Case {
        int width, height;
    };
    // One page is too wide and the other too tall, so each direction of scrolling is tested alone.
    for (const Case c : {Case{screen.width() + 500, 200}, Case{300, screen.height() + 400}}) {
        CPropertySheet sheet("Large");
        CPropertyPage page(1, DialogTemplate{"Large", {{7, Ctl::Button, "Far corner", 0,
                                                        At(c.width - 100, c.height - 40, 90, 30)}},
                                             c.width, c.height});
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.InitForTest());
        sheet.show();
        QCoreApplication::processEvents();
        // The sheet, its OK button included, fits the screen; the page
        // keeps its size and its far corner is reached by scrolling.
        EXPECT_LE(sheet.width(), screen.width()) << c.width;
        EXPECT_LE(sheet.height(), screen.height()) << c.height;
        QWidget* ok = sheet.GetDlgItem(IDOK) ? sheet.GetDlgItem(IDOK)->widget() : nullptr;
        ASSERT_NE(ok, nullptr);
        // The button's place is mapped into the sheet's coordinates first, since its own position
        // is relative to its parent.
        EXPECT_TRUE(QRect(QPoint(0, 0), sheet.size()).contains(QRect(ok->mapTo(&sheet, QPoint(0, 0)), ok->size())));
        // The page sits in a holder, the holder in the viewport and the viewport in the scroll
        // area, hence three parents. The cast gives null if that nesting changes.
        auto* area = qobject_cast<QScrollArea*>(page.parentWidget()->parentWidget()->parentWidget());
        ASSERT_NE(area, nullptr);
        QWidget* corner = page.GetDlgItem(7)->widget();
        area->ensureWidgetVisible(corner);
        const QRect inView(corner->mapTo(area->viewport(), QPoint(0, 0)), corner->size());
        EXPECT_TRUE(area->viewport()->rect().contains(inView)) << c.width << "x" << c.height;
        sheet.DestroyWindow();
    }
}

TEST(PropertySheet, APageWiderThanTheScreenNarrowsItsFieldsInsteadOfScrollingSideways)
{
    // A row of fields whose preferred width passes the screen but whose
    // fields can narrow; its help text at the row's end stays in view.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    DialogTemplate t{"Wide row", {}};
    // One field for every 100 pixels of screen width, so 8 on a screen 800 wide, to make the row
    // too wide on a screen of any size.
    const int fields = screen.width() / 100;
    for (int i = 0; i < fields; ++i)
        t.controls.push_back({100 + i, Ctl::Edit, "", i ? Sty::SameRow : 0u});
    t.controls.push_back({7, Ctl::Static, "Help text at the row's end", Sty::SameRow});
    CPropertySheet sheet("Wide");
    CPropertyPage page(1, t);
    sheet.AddPage(&page);
    // Without this the page might fit as it is, and the checks below would prove nothing.
    ASSERT_GT(page.PageSizeHint().width(), screen.width());
    ASSERT_TRUE(sheet.InitForTest());
    sheet.show();
    QCoreApplication::processEvents();
    EXPECT_LE(sheet.width(), screen.width());
    auto* area = qobject_cast<QScrollArea*>(page.parentWidget()->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    // The first field, the last one and the help text: if both ends of the row are in view,
    // nothing was pushed out sideways.
    for (int id : {100, 100 + fields - 1, 7}) {
        QWidget* w = page.GetDlgItem(id)->widget();
        const QRect inView(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(area->viewport()->rect().contains(inView)) << id;
    }
    sheet.DestroyWindow();
}

TEST(PropertySheet, GridRoomCountsBeforeThePageIsMade)
{
    Log log;
    NodePage plain(100, "Plain", log);
    NodePage withGrid(101, "With grid", log);
    withGrid.SetGridRoom({900, 300});
    const QSize bare = plain.PageSizeHint();
    const QSize room = withGrid.PageSizeHint();
    // The grid's room widens the page only where the controls need less than 900, while its height
    // is added to theirs.
    EXPECT_EQ(room.width(), std::max(bare.width(), 900));
    EXPECT_NEAR(room.height(), bare.height() + 300, 2); // the first measure may round apart
    EXPECT_TRUE(log.empty()) << "measuring made a page";
}

// A page that grows while the sheet is up (controls it shows on a choice)
// grows the sheet as far as the screen allows: with room on the screen it
// shows them whole, without scroll bars; beyond the screen only the rest
// scrolls, the sheet on the screen.
TEST(PropertySheet, APageThatGrowsGrowsTheSheetAsFarAsTheScreenAllows)
{
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // On a screen 800 high this gives 80 rows, too many if a row takes more than 10 pixels.
    const int many = screen.height() / 10; // more than the screen holds
    for (const int rows : {4, many}) {
        DialogTemplate t{"Growing", {{1, Ctl::Edit, ""}}};
        for (int i = 0; i < rows; ++i)
            t.controls.push_back({100 + i, Ctl::Edit, "", Sty::Hidden});
        CPropertySheet sheet("Growing");
        CPropertyPage page(1, t);
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.InitForTest());
        sheet.show();
        // Laying out posts further events, so several passes are made before the height is taken
        // as settled.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        const int before = sheet.height();
        for (int i = 0; i < rows; ++i)
            page.ShowItem(100 + i, true);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        auto* area = qobject_cast<QScrollArea*>(page.parentWidget()->parentWidget()->parentWidget());
        ASSERT_NE(area, nullptr);
        EXPECT_GT(sheet.height(), before) << rows;
        EXPECT_LE(sheet.frameGeometry().height(), screen.height()) << rows;
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(sheet.frameGeometry())) << rows;
        // The 4 rows must fit without a scroll bar; the long page must have one.
        EXPECT_EQ(area->verticalScrollBar()->isVisible(), rows == many) << rows;
        const QRect last(page.GetDlgItem(100 + rows - 1)->widget()->mapTo(area->viewport(), QPoint(0, 0)),
                         page.GetDlgItem(100 + rows - 1)->widget()->size());
        // Nothing has been scrolled, so the last row is in view for the short page and below the
        // edge for the long one.
        EXPECT_EQ(area->viewport()->rect().contains(last), rows == 4) << rows;
        sheet.DestroyWindow();
    }
}
