/*
 * Covers dialogs and their controls, from creation out of a template to the events that reach
 * handlers. A DialogTemplate lists ids, kinds and styles; InitForTest, Create or DoModal makes the
 * widgets, and before that a lookup by id finds nothing. Tests then act either through the control
 * wrappers, as program code does, or on the Qt widget beneath, as a user does. That difference
 * matters because changes through the wrappers are mostly silent while the user's changes call the
 * handlers registered by id. The layout tests show the window and process events first, since
 * geometry is settled only then.
 */
#include "platform/bitmappicture.h"
#include "platform/controls_lists.h"
#include "platform/controls_ranges.h"
#include "platform/ddx.h"
#include "platform/dialog.h"
#include "platform/controls_widgets.h"
#include "platform/formview.h"
#include "platform/reportlist.h"

#include "modalhookscope.h"
#include "scripted_prompter.h"
#include "tempdir.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTabBar>
#include <gtest/gtest.h>

#include <string>

namespace {

const DialogTemplate kCrop{"Add New Crop", {
    {IDC_STATIC, Ctl::Static, "Please enter a name for the new crop.\nName should be less than 15 characters."},
    {2300, Ctl::Edit, ""},
    {IDOK, Ctl::Button, "OK"},
    {IDCANCEL, Ctl::Button, "Cancel"},
}};

// The shape of a dialog that checks its own input in OnOK.
class AddCropDlg : public CDialog {
public:
    // Counts its initialisations and can end itself during one, which lets the tests tell apart
    // how often and how far a modal run went.
    explicit AddCropDlg(QWidget* parent = nullptr) : CDialog(371, kCrop, parent) {}
    std::string m_name;
    int inits = 0;
    bool endInInit = false;
    bool OnInitDialog() override
    {
        ++inits;
        CDialog::OnInitDialog();
        // Ending here, before any modal loop has started, must make DoModal return IDNO straight
        // away.
        if (endInInit)
            EndDialog(IDNO);
        return true;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 2300, m_name);
        DDV_MaxChars(pDX, m_name, 15);
    }
    void OnOK() override
    {
        // False means that an exchange check has refused a field and told the user, so returning
        // without a second message is enough.
        if (!UpdateData(true))
            return;
        // The exchange accepts an empty name, so this is checked separately. Leaving without
        // EndDialog keeps the dialog open.
        if (m_name.empty()) {
            AfxMessageBox("Please enter a new crop name");
            return;
        }
        EndDialog(IDOK);
    }
};

// Paints a plain red image of the given size and returns its path. The file format follows from
// the extension in the name.
std::string writeImage(const TempDir& dir, const char* name, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    const std::string path = dir.path() + "/" + name;
    img.save(QString::fromStdString(path));
    return path;
}

} // namespace

TEST(Dialog, ControlsAreMadeFromTheTemplateAndReachedById)
{
    AddCropDlg dlg;
    EXPECT_EQ(dlg.GetDlgItem(2300), nullptr); // not yet created
    ASSERT_TRUE(dlg.InitForTest());
    EXPECT_EQ(dlg.windowTitle(), "Add New Crop");
    ASSERT_NE(dlg.GetDlgItemAs<CEdit>(2300), nullptr);
    // The typed lookup gives null for an existing control of another kind, so a wrong type cannot
    // be used by mistake.
    EXPECT_EQ(dlg.GetDlgItemAs<CComboBox>(2300), nullptr); // wrong kind
    EXPECT_EQ(dlg.GetDlgItem(9999), nullptr);
    EXPECT_EQ(dlg.GetDlgItemText(IDOK), "OK");
    // The ids come in template order, and the static with IDC_STATIC is left out because many
    // controls may share that id.
    EXPECT_EQ(dlg.GetControlIds(), (std::vector<int>{2300, IDOK, IDCANCEL}));
    EXPECT_EQ(dlg.findChild<QLabel*>()->text(),
              "Please enter a name for the new crop.\nName should be less than 15 characters.");
}

TEST(Dialog, OkOverrideKeepsTheDialogOpenWithItsBox)
{
    AddCropDlg dlg;
    ASSERT_TRUE(dlg.InitForTest());
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Please enter a new crop name");
    // The name is still empty, so OnOK stops at its own message and never reaches EndDialog.
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_FALSE(dlg.IsEnded());

    dlg.SetDlgItemText(2300, "Sorghum");
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_EQ(dlg.m_name, "Sorghum");
}

TEST(Dialog, DoModalReturnsTheEndingAndCanRunAgain)
{
    AddCropDlg dlg;
    {
        // The hook acts in place of the user once the dialog has been set up. It must be in scope
        // when DoModal is called.
        ModalHookScope hook([](CDialog& d) {
            d.SetDlgItemText(2300, "Rye");
            d.GetDlgItemAs<CButton>(IDOK)->Click();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    EXPECT_EQ(dlg.m_name, "Rye");
    EXPECT_EQ(dlg.GetDlgItem(2300), nullptr); // the window is gone, the members stay
    {
        ModalHookScope hook([](CDialog& d) {
            // A new window is built for each run and filled from the member that the first run
            // stored.
            EXPECT_EQ(d.GetDlgItemText(2300), "Rye");
            d.reject(); // Escape or the close box
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    {
        ModalHookScope hook([](CDialog&) {}); // left open: counts as cancelled
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    // One initialisation for each of the three runs so far.
    EXPECT_EQ(dlg.inits, 3);

    dlg.endInInit = true;
    bool hookRan = false;
    ModalHookScope hook([&](CDialog&) { hookRan = true; });
    // The fourth run ends inside OnInitDialog, so its result is IDNO and the hook is not called.
    EXPECT_EQ(dlg.DoModal(), IDNO);
    EXPECT_FALSE(hookRan);
}

TEST(Dialog, RealModalLoopEndsOnOk)
{
    AddCropDlg dlg;
    // Nobody calls a hook here: the timer fires once DoModal runs its event loop. It has to be set
    // before DoModal, which does not return until the dialog ends.
    QTimer::singleShot(0, &dlg, [&] {
        dlg.SetDlgItemText(2300, "Oats");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(dlg.GetDlgItem(2300)->widget(), &enter); // the default button
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_name, "Oats");
}

TEST(Dialog, ModelessSelfDeletingDialogGoesAfterItEnds)
{
    // QPointer turns null when the object is deleted, which is how the test sees the deletion
    // without touching freed memory.
    QPointer<AddCropDlg> dlg = new AddCropDlg;
    dlg->SetSelfDelete();
    ASSERT_TRUE(dlg->Create());
    EXPECT_TRUE(dlg->isVisible());
    dlg->GetDlgItemAs<CButton>(IDCANCEL)->Click();
    ASSERT_TRUE(dlg); // deleted from the event loop, not inside its own handler
    // The test is not inside a running event loop, so the deferred deletion has to be delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dlg);
}

TEST(Dialog, PostedCallsRunAfterTheHandler)
{
    AddCropDlg dlg;
    dlg.InitForTest();
    int step = 0;
    // The call is queued, so the assignment of 1 that follows still happens first. It runs only
    // when events are processed, giving 1 and then 2.
    dlg.PostCall([&] { step = 2; });
    step = 1;
    EXPECT_EQ(step, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(step, 2);
}

TEST(Dialog, MultiLineEditsKeepCrLf)
{
    const DialogTemplate t{"Summary", {{1002, Ctl::Edit, "", Sty::MultiLine}}};
    CDialog dlg(150, t);
    dlg.InitForTest();
    dlg.SetDlgItemText(1002, "first\r\nsecond");
    EXPECT_EQ(dlg.GetDlgItemText(1002), "first\r\nsecond");
    // Line ends are read back as CR LF whichever way they were set, so "a\nb" returns one
    // character longer.
    dlg.SetDlgItemText(1002, "a\nb");
    EXPECT_EQ(dlg.GetDlgItemText(1002), "a\r\nb");
}

TEST(Dialog, NoParentMeansTheMainWindow)
{
    QWidget mainWindow;
    SetDefaultDialogOwner(&mainWindow);
    // Declared after mainWindow and therefore destroyed first. In the other order the parent's
    // destructor would delete a child that lives on the stack.
    AddCropDlg dlg;
    dlg.InitForTest();
    EXPECT_EQ(dlg.parentWidget(), &mainWindow);
    EXPECT_TRUE(dlg.isWindow());
    // The owner is a global setting that points at a local widget, so it must be cleared before
    // the widget goes.
    SetDefaultDialogOwner(nullptr);
}

namespace {
enum { kCombo = 1100, kEditCombo = 1101, kList = 1102, kCheckList = 1103, kReport = 1104, kBuddy = 1105,
       kSpin = 1106, kSlider = 1107, kProgress = 1108, kDate = 1109, kTab = 1110, kPicture = 1111,
       kManual1 = 1112, kManual2 = 1113, kLabel = 1114, kMulti = 1115 };

// One control of each kind for the tests below. Sty::AutoBuddy ties the spin button to the edit
// declared just before it, and the two manual radios form a group that ends at the label, which
// carries Sty::Group itself.
const DialogTemplate kControls{"Controls", {
    {kCombo, Ctl::Combo, "", Sty::DropDownList | Sty::Sorted},
    {kEditCombo, Ctl::Combo, ""},
    {kList, Ctl::List, "", Sty::Sorted},
    {kMulti, Ctl::List, "", Sty::MultiSel, Cell(3, 1)},
    {kCheckList, Ctl::CheckList, ""},
    {kReport, Ctl::Report, ""},
    {kBuddy, Ctl::Edit, "", Sty::Number},
    {kSpin, Ctl::Spin, "", Sty::SameRow | Sty::AutoBuddy},
    {kSlider, Ctl::Slider, ""},
    {kProgress, Ctl::Progress, ""},
    {kDate, Ctl::DatePicker, ""},
    {kTab, Ctl::Tab, ""},
    {kPicture, Ctl::Bitmap, ""},
    {kManual1, Ctl::Radio, "Parent", Sty::ManualRadio | Sty::Group},
    {kManual2, Ctl::Radio, "Daughter", Sty::ManualRadio},
    {kLabel, Ctl::Static, "Click && see", Sty::Hidden | Sty::Group},
}};

class ControlsDlg : public CDialog {
public:
    ControlsDlg() : CDialog(100, kControls) {}
};
} // namespace

TEST(Controls, CombosSortFindAndKeepNoSelection)
{
    ControlsDlg dlg;
    dlg.InitForTest();
    auto* c = dlg.GetDlgItemAs<CComboBox>(kCombo);
    // Sorting ignores case, giving Alfalfa, Barley, corn and wheat at 0 to 3. In plain character
    // order "Barley" would also come early, but "corn" and "wheat" show that the order of
    // insertion is not kept.
    for (const char* s : {"wheat", "Barley", "corn", "Alfalfa"})
        c->AddString(s);
    EXPECT_EQ(c->GetCurSel(), CB_ERR); // adding selects nothing
    EXPECT_EQ(c->GetLBText(0), "Alfalfa");
    EXPECT_EQ(c->GetLBText(3), "wheat");
    // Matches the beginning of an item without regard to case. The search starts after the given
    // index, so -1 starts at the top, and a search from 2 goes through 3, 0 and 1 before it meets
    // 2 again.
    EXPECT_EQ(c->FindString(-1, "CO"), 2);
    EXPECT_EQ(c->FindString(2, "co"), 2); // wraps round to itself
    EXPECT_EQ(c->FindString(-1, "rye"), CB_ERR);
    EXPECT_EQ(c->FindStringExact(-1, "CORN"), 2);
    EXPECT_EQ(c->FindStringExact(-1, "cor"), CB_ERR);
    c->SetItemData(2, 42);
    EXPECT_EQ(c->SelectString(-1, "c"), 2);
    EXPECT_EQ(c->GetItemData(c->GetCurSel()), 42u);
    // Returns how many items are left. The deleted item was the selected one, so nothing is
    // selected afterwards.
    EXPECT_EQ(c->DeleteString(2), 3);
    EXPECT_EQ(c->GetCurSel(), CB_ERR);
    EXPECT_EQ(c->SetCurSel(7), CB_ERR);

    int changes = 0;
    dlg.OnSelChange(kCombo, [&] { ++changes; });
    c->SetCurSel(1); // from code: no notification
    EXPECT_EQ(changes, 0);
    auto* q = qobject_cast<QComboBox*>(c->widget());
    // The signal Qt sends only for a choice by the user, unlike the one for any change of index.
    emit q->activated(0); // as the user picks
    EXPECT_EQ(changes, 1);

    auto* e = dlg.GetDlgItemAs<CComboBox>(kEditCombo);
    e->SetWindowText("typed");
    e->AddString("first");
    EXPECT_EQ(e->GetWindowText(), "typed"); // the typed text survives the first item
}

TEST(Controls, ListBoxesSelectCheckAndKeepData)
{
    ControlsDlg dlg;
    dlg.InitForTest();
    auto* l = dlg.GetDlgItemAs<CListBox>(kList);
    l->AddString("b");
    l->AddString("a");
    // "a" was added second but is sorted to the top, so index 0 means "a" here.
    l->SetItemData(0, 7);
    EXPECT_EQ(l->GetText(0), "a");
    EXPECT_EQ(l->GetItemData(0), 7u);
    EXPECT_EQ(l->GetCurSel(), LB_ERR);
    l->SetCurSel(1);
    EXPECT_EQ(l->GetCurSel(), 1);

    auto* m = dlg.GetDlgItemAs<CListBox>(kMulti);
    for (const char* s : {"x", "y", "z"})
        m->AddString(s);
    m->SetSel(0);
    m->SetSel(2);
    EXPECT_EQ(m->GetSelItems(), (std::vector<int>{0, 2}));
    // Index -1 addresses every item at once.
    m->SetSel(-1, false);
    EXPECT_EQ(m->GetSelCount(), 0);

    // Clicks toggle in a multiple-selection list and notify; code does not.
    int changes = 0;
    dlg.OnSelChange(kMulti, [&] { ++changes; });
    // Item 1 goes on, item 2 goes on and item 1 goes off again, leaving only 2 after three
    // notifications.
    m->ClickItem(1);
    m->ClickItem(2);
    m->ClickItem(1);
    EXPECT_EQ(m->GetSelItems(), (std::vector<int>{2}));
    EXPECT_EQ(changes, 3);
    l->ClickItem(0);
    EXPECT_EQ(l->GetCurSel(), 0);

    auto* cl = dlg.GetDlgItemAs<CCheckListBox>(kCheckList);
    cl->AddString("Runoff");
    cl->AddString("Yield");
    int checks = 0;
    dlg.OnCheckChange(kCheckList, [&] { ++checks; });
    cl->SetCheck(1, BST_CHECKED);
    EXPECT_EQ(cl->GetCheck(1), BST_CHECKED);
    EXPECT_EQ(checks, 0);
    qobject_cast<QListWidget*>(cl->widget())->item(0)->setCheckState(Qt::Checked); // the user ticks
    EXPECT_EQ(checks, 1);
}

TEST(Controls, ReportListHasColumnsChecksAndImages)
{
    TempDir dir;
    ControlsDlg dlg;
    dlg.InitForTest();
    auto* r = dlg.GetDlgItemAs<CListCtrl>(kReport);
    r->InsertColumn(0, "Scenario", LVCFMT_LEFT, 120);
    r->InsertColumn(1, "Status", LVCFMT_RIGHT, 60);
    // Inserting at 1 pushes "Status" to column 2, and its right alignment has to move with it.
    r->InsertColumn(1, "Date");
    EXPECT_EQ(r->GetColumnCount(), 3);
    auto* view = qobject_cast<ReportListView*>(r->widget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model()->headerData(2, Qt::Horizontal).toString(), "Status");
    // The mask removes the vertical part of the alignment, which is not under test.
    EXPECT_EQ(view->model()->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    r->SetCheckBoxes();
    r->SetStatusImages({writeImage(dir, "ok.png", 16, 16), writeImage(dir, "bad.png", 16, 16)});
    EXPECT_EQ(r->InsertItem(0, "base", 1), 0);
    // A position past the end appends, so the item asked for at 5 lands in row 1, and the returned
    // row is the one to use.
    EXPECT_EQ(r->InsertItem(5, "wet"), 1);
    r->SetItemText(1, 2, "run");
    EXPECT_EQ(r->GetItemText(1, 2), "run");
    EXPECT_EQ(r->GetItemImage(0), 1);
    EXPECT_FALSE(r->GetCheck(0));
    r->SetCheck(0);
    EXPECT_TRUE(r->GetCheck(0));
    r->SetItemData(1, 99);
    r->SetSelected(1);
    EXPECT_EQ(r->GetSelectionMark(), 1);
    EXPECT_EQ(r->GetItemData(1), 99u);
    // The rows below move up, and text and item data move with them: "wet" and its 99 are now in
    // row 0.
    r->DeleteItem(0);
    EXPECT_EQ(r->GetItemCount(), 1);
    EXPECT_EQ(r->GetItemText(0, 0), "wet");
    EXPECT_EQ(r->GetItemData(0), 99u);
    EXPECT_EQ(view->model()->index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
}

TEST(Controls, ReportListTakesManyRowsInOnePass)
{
    TempDir dir;
    ControlsDlg dlg;
    dlg.InitForTest();
    auto* r = dlg.GetDlgItemAs<CListCtrl>(kReport);
    r->InsertColumn(0, "Name", LVCFMT_LEFT, 20);
    r->InsertColumn(1, "Last Modified", LVCFMT_LEFT, 20);
    r->SetStatusImages({writeImage(dir, "ok.png", 16, 16), writeImage(dir, "bad.png", 16, 16)});
    r->InsertItem(0, "first", 0);
    const std::string wide = "Dec 16, 2023  12:30:00 AM and more";
    // Rows need not match the two columns. Missing texts read as empty, the surplus third text of
    // "third" gets no column, and image -1 leaves the row without an icon.
    r->InsertItems({{{"second", wide}, 1}, {{"third", "", "a column the list lacks"}, -1}, {{}, 0}});
    ASSERT_EQ(r->GetItemCount(), 4);
    EXPECT_EQ(r->GetItemText(1, 0), "second");
    EXPECT_EQ(r->GetItemText(1, 1), wide);
    EXPECT_EQ(r->GetItemText(2, 1), "");
    EXPECT_EQ(r->GetItemText(3, 0), "");
    EXPECT_EQ((std::vector<int>{r->GetItemImage(0), r->GetItemImage(1), r->GetItemImage(2), r->GetItemImage(3)}),
              (std::vector<int>{0, 1, -1, 0}));
    // What the list shows of a row: its light, and no column it lacks.
    auto* view = qobject_cast<ReportListView*>(r->widget());
    const QAbstractItemModel* shown = view->model();
    EXPECT_FALSE(shown->index(1, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(shown->index(2, 0).data(Qt::DecorationRole).isValid());
    EXPECT_EQ(shown->index(1, 1).data().toString().toStdString(), wide);
    EXPECT_EQ(shown->columnCount(), 2);
    // A width read is one every text fits.
    EXPECT_GE(r->GetColumnWidth(1), view->fontMetrics().horizontalAdvance(QString::fromStdString(wide)) + 8);
    r->SetItemText(2, 1, "later");
    EXPECT_EQ(r->GetItemText(2, 1), "later");
    // The selection is read in row order, whatever order it was made in.
    r->SetSelected(3);
    r->SetSelected(1);
    EXPECT_EQ(r->GetSelectedItems(), (std::vector<int>{1, 3}));
    EXPECT_EQ(r->GetSelectionMark(), 1);
    // Rows 1 and 3 were selected. The mark is the first selected row, so dropping row 1 moves it
    // to 3.
    r->SetSelected(1, false);
    EXPECT_EQ(r->GetSelectionMark(), 3);
}

// A long list shows its rows as it paints them: its columns widen to the
// rows painted, a name far down widens its column once scrolled to, and a
// width read fits every row.
TEST(Controls, ReportListWidensToTheRowsItPaints)
{
    ControlsDlg dlg;
    dlg.InitForTest();
    auto* r = dlg.GetDlgItemAs<CListCtrl>(kReport);
    r->InsertColumn(0, "Name", LVCFMT_LEFT, 20);
    r->InsertColumn(1, "Last Modified", LVCFMT_LEFT, 20);
    const std::string far = "A much longer field name, far down the list";
    std::vector<ListRow> rows;
    // Only row 900 has the long name. The others count on from "Field 1000", so their texts are
    // all equally many characters long.
    for (int i = 0; i < 1000; ++i)
        rows.push_back({{i == 900 ? far : "Field " + std::to_string(1000 + i), "Dec 16, 2023  12:30:00 AM"}, -1});
    r->InsertItems(std::move(rows));
    auto* view = qobject_cast<ReportListView*>(r->widget());
    // At 200 pixels high only the first few of the 1000 rows can be painted.
    view->resize(400, 200);
    const QFontMetrics fm = view->fontMetrics();
    const int farWidth = fm.horizontalAdvance(QString::fromStdString(far));
    // Grabbing renders the view without a screen, and the painting is what widens the columns. The
    // checks on the widths below depend on it.
    EXPECT_FALSE(view->grab().isNull());
    EXPECT_GE(view->columnWidth(0), fm.horizontalAdvance("Field 1000") + 8);
    EXPECT_GE(view->columnWidth(1), fm.horizontalAdvance("Dec 16, 2023  12:30:00 AM") + 8);
    // The long name has not been painted yet, so the column must still be narrower than that text.
    EXPECT_LT(view->columnWidth(0), farWidth);
    r->EnsureVisible(900);
    EXPECT_FALSE(view->grab().isNull());
    EXPECT_GE(view->columnWidth(0), farWidth + 8);

    // A second list that is never painted: asking for the width has to measure the rows itself.
    ControlsDlg again;
    again.InitForTest();
    auto* unpainted = again.GetDlgItemAs<CListCtrl>(kReport);
    unpainted->InsertColumn(0, "Name", LVCFMT_LEFT, 20);
    unpainted->InsertItems({{{"Field 1000"}, -1}, {{far}, -1}});
    EXPECT_GE(unpainted->GetColumnWidth(0), farWidth + 8);
}

// The user's changes notify; the program's own do not.
TEST(Controls, ReportListNotifiesWhatTheUserDoes)
{
    ControlsDlg dlg;
    dlg.InitForTest();
    auto* r = dlg.GetDlgItemAs<CListCtrl>(kReport);
    r->InsertColumn(0, "Name");
    r->SetCheckBoxes();
    r->InsertItems({{{"Loam"}, -1}, {{"Clay"}, -1}, {{"Sand"}, -1}});
    int selections = 0, checks = 0, opened = 0;
    dlg.OnSelChange(kReport, [&] { ++selections; });
    dlg.OnCheckChange(kReport, [&] { ++checks; });
    dlg.OnDblClk(kReport, [&] { ++opened; });
    r->SetSelected(1);
    r->SetCheck(1);
    r->DeleteItem(2);
    // Selecting, checking and deleting from code have called neither handler.
    EXPECT_EQ(selections + checks, 0);
    auto* view = qobject_cast<ReportListView*>(r->widget());
    // The click below is aimed at the centre of a row's rectangle, so the view has to be shown and
    // laid out first.
    dlg.show();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(r->GetSelectionMark(), 0);
    // Writing the check state through the model counts as the user's tick, whereas SetCheck above
    // was silent.
    view->model()->setData(view->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(r->GetCheck(0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter on a row opens it through the same handler as a double click.
    QApplication::sendEvent(view, &enter);
    EXPECT_EQ(opened, 1);
}

TEST(Controls, ListTabStopsDrawAlignedColumns)
{
    ControlsDlg dlg;
    dlg.InitForTest();
    auto* l = dlg.GetDlgItemAs<CListBox>(kList);
    l->AddString("Scenario\t12/03/1999\tdone");
    l->SetTabStops({64, 120});
    auto* lw = qobject_cast<QListWidget*>(l->widget());
    lw->resize(300, 100);
    // The tabs matter only in drawing: the stored text keeps them, as the next check shows.
    EXPECT_FALSE(lw->grab().isNull()); // paints through the tab-stop delegate
    EXPECT_EQ(l->GetText(0), "Scenario\t12/03/1999\tdone");
}

TEST(Controls, SpinSliderProgressAndDate)
{
    ControlsDlg dlg;
    dlg.InitForTest();
    auto* spin = dlg.GetDlgItemAs<CSpinButtonCtrl>(kSpin);
    EXPECT_EQ(spin->GetBuddy().GetDlgCtrlID(), kBuddy);
    spin->SetRange(0, 50);
    dlg.SetDlgItemText(kBuddy, "49");
    int scrolls = 0;
    dlg.OnScroll(kSpin, [&] { ++scrolls; });
    // From 49 the first step reaches 50 and the second is held at the upper limit, yet both
    // notify.
    spin->StepUp();
    spin->StepUp();
    EXPECT_EQ(dlg.GetDlgItemText(kBuddy), "50");
    EXPECT_EQ(scrolls, 2);
    // Up moves towards the second number of the range. With 300 to 1 that is downwards, so 10
    // becomes 9.
    spin->SetRange(300, 1); // reversed: up lowers
    spin->SetPos(10);
    spin->StepUp();
    EXPECT_EQ(spin->GetPos(), 9);

    auto* slider = dlg.GetDlgItemAs<CSliderCtrl>(kSlider);
    EXPECT_EQ(slider->GetRangeMax(), 100);
    slider->SetPos(35);
    EXPECT_EQ(slider->GetPos(), 35);

    auto* bar = dlg.GetDlgItemAs<CProgressCtrl>(kProgress);
    bar->SetRange32(0, 2000000); // beyond 16 bits
    bar->SetPos(1500000);
    EXPECT_EQ(bar->GetPos(), 1500000);
    bar->SetRange(0, 10);
    bar->SetStep(4);
    bar->SetPos(8);
    // 8 + 4 = 12 passes the end of the range 0 to 10, and the excess of 2 is the new position.
    bar->StepIt();
    EXPECT_EQ(bar->GetPos(), 2); // wraps past the end, as the original

    auto* date = dlg.GetDlgItemAs<CDateTimeCtrl>(kDate);
    date->SetRange({1990, 1, 1}, {2010, 12, 31});
    // A date before the range is moved to its first day and not refused.
    date->SetTime({1985, 6, 1});
    EXPECT_EQ(date->GetTime(), (DateValue{1990, 1, 1}));
    date->SetTime({2000, 2, 29});
    EXPECT_EQ(date->GetTime(), (DateValue{2000, 2, 29}));
}

TEST(Controls, TabStripMayRefuseAChange)
{
    ControlsDlg dlg;
    dlg.InitForTest();
    auto* tab = dlg.GetDlgItemAs<CTabCtrl>(kTab);
    tab->InsertItem(0, "Slot 1");
    tab->InsertItem(1, "Slot 2");
    tab->InsertItem(2, "Slot 3");
    tab->SetItemText(2, "Metabolite");
    EXPECT_EQ(tab->GetItemText(2), "Metabolite");
    EXPECT_EQ(tab->GetCurSel(), 0);

    bool allow = false;
    int changed = 0;
    // The handler is asked before the change and may return false to stop it. By reading the
    // variable at each call it can refuse first and agree later.
    dlg.OnTabChanging(kTab, [&] { return allow; });
    dlg.OnTabChanged(kTab, [&] { ++changed; });
    auto* bar = qobject_cast<QTabBar*>(tab->widget());
    bar->setCurrentIndex(2); // what a click does
    // After the refusal the strip is back on the first tab, and the handler for a completed change
    // has not been called.
    EXPECT_EQ(tab->GetCurSel(), 0);
    EXPECT_EQ(changed, 0);
    allow = true;
    bar->setCurrentIndex(2);
    EXPECT_EQ(tab->GetCurSel(), 2);
    EXPECT_EQ(changed, 1);

    tab->SetCurSel(1); // from code: no notification
    EXPECT_EQ(changed, 1);
    // Deleting the current tab makes another one current, but that is the program's doing and does
    // not notify.
    EXPECT_TRUE(tab->DeleteItem(1));
    EXPECT_EQ(tab->GetItemCount(), 2);
    EXPECT_EQ(changed, 1);
}

TEST(Controls, ManualRadiosAndRunTimeChanges)
{
    TempDir dir;
    ControlsDlg dlg;
    // A manual radio does not check itself when clicked; the handler has to do it. Only the second
    // button has one, so clicking the first changes nothing.
    dlg.OnClicked(kManual2, [&] { dlg.CheckRadioButton(kManual1, kManual2, kManual2); });
    dlg.InitForTest();
    dlg.GetDlgItemAs<CButton>(kManual1)->Click();
    EXPECT_EQ(dlg.IsDlgButtonChecked(kManual1), BST_UNCHECKED); // no handler: stays clear
    dlg.GetDlgItemAs<CButton>(kManual2)->Click();
    EXPECT_EQ(dlg.GetCheckedRadioButton(kManual1, kManual2), kManual2);
    dlg.CheckDlgButton(kManual1, BST_CHECKED); // one of a group, from code
    EXPECT_EQ(dlg.IsDlgButtonChecked(kManual2), BST_UNCHECKED);
    EXPECT_EQ(dlg.RadioGroupFrom(kManual1), (std::vector<int>{kManual1, kManual2}));

    CWnd* label = dlg.GetDlgItem(kLabel);
    EXPECT_FALSE(label->IsWindowVisible());
    EXPECT_EQ(qobject_cast<QLabel*>(label->widget())->text(), "Click & see");
    // The label draws "&&" as a single ampersand, but the window text comes back exactly as it was
    // set.
    EXPECT_EQ(label->GetWindowText(), "Click && see");
    dlg.ShowItem(kLabel);
    dlg.EnableItem(kLabel, false);
    dlg.SetDlgItemText(kLabel, "Node <5>");
    dlg.SetToolTip(kLabel, "Bottom node of the profile");
    // The dialog itself has not been shown, so this tells whether the control is meant to be
    // visible, not whether it is on the screen.
    EXPECT_TRUE(label->IsWindowVisible());
    EXPECT_FALSE(label->IsWindowEnabled());
    EXPECT_EQ(qobject_cast<QLabel*>(label->widget())->text(), "Node <5>");
    EXPECT_EQ(label->widget()->toolTip(), "Bottom node of the profile");

    auto* pic = dlg.GetDlgItemAs<CBitmapPicture>(kPicture);
    EXPECT_FALSE(pic->SetBitmap(dir.path() + "/missing.bmp"));
    EXPECT_TRUE(pic->SetBitmap(writeImage(dir, "wizard.png", 40, 90)));
    EXPECT_TRUE(pic->HasBitmap());
    EXPECT_TRUE(qobject_cast<QLabel*>(pic->widget())->hasScaledContents());

    // Controls can still be added after creation and are then found by id like the others. At
    // gives a fixed place and size.
    CWnd* added = dlg.AddControl({1200, Ctl::Progress, "", 0, At(0, 100, 200, 15)});
    EXPECT_EQ(dlg.GetDlgItem(1200), added);
    EXPECT_EQ(added->widget()->geometry(), QRect(0, 100, 200, 15));
}

TEST(Controls, NotificationsReachHandlersById)
{
    ControlsDlg dlg;
    std::vector<std::string> seen;
    // Handlers are registered before the controls are made, because they are kept by id and not by
    // widget.
    dlg.OnClicked(kLabel, [&] { seen.push_back("static clicked"); });
    dlg.OnKillFocus(kBuddy, [&] { seen.push_back("edit left"); });
    dlg.OnDblClk(kList, [&] { seen.push_back("list double click"); });
    dlg.OnSelChange(kList, [&] { seen.push_back("list selection"); });
    dlg.OnScroll(kSlider, [&] { seen.push_back("slider"); });
    dlg.OnSelChange(kDate, [&] { seen.push_back("date"); });
    dlg.InitForTest();

    // A static has no click of its own, so the release of the left button inside it is what
    // counts.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(dlg.GetDlgItem(kLabel)->widget(), &release);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(dlg.GetDlgItem(kBuddy)->widget(), &out);
    auto* l = dlg.GetDlgItemAs<CListBox>(kList);
    l->AddString("one");
    l->SetCurSel(0); // from code: silent
    auto* lw = qobject_cast<QListWidget*>(l->widget());
    // SetCurSel has already selected row 0 silently. Deselecting it on the Qt widget changes the
    // selection from outside the wrapper, which notifies once.
    lw->setCurrentRow(0, QItemSelectionModel::Deselect);
    emit lw->itemDoubleClicked(lw->item(0));
    qobject_cast<QSlider*>(dlg.GetDlgItem(kSlider)->widget())->setValue(60); // as dragged
    dlg.GetDlgItemAs<CSliderCtrl>(kSlider)->SetPos(10);                      // from code: silent
    qobject_cast<QDateEdit*>(dlg.GetDlgItem(kDate)->widget())->setDate(QDate(2001, 5, 6));
    dlg.GetDlgItemAs<CDateTimeCtrl>(kDate)->SetTime({2002, 1, 1});

    // The exact list proves two things: the handlers run in the order of the events, and the
    // silent calls in between have added no entries.
    EXPECT_EQ(seen, (std::vector<std::string>{"static clicked", "edit left", "list selection", "list double click",
                                              "slider", "date"}));
}

TEST(Controls, ContextMenuOnAControlAsksThePrompter)
{
    ControlsDlg dlg;
    int chosen = -1;
    // The handler gets the position and asks the current prompter for a choice, so the scripted
    // answer can stand in for a real menu.
    dlg.OnContextMenu(kList, [&](int x, int y) {
        PopupRequest r{209, {{32845, "Open"}, {0, ""}, {32846, "Delete", false}}, x, y, &dlg};
        chosen = CurrentPrompter().popupMenu(r);
    });
    dlg.InitForTest();
    // Must exist before the event is sent, because the handler asks for its answer while sendEvent
    // is still running.
    ScriptedPrompter script;
    script.expectPopup(32845);
    // In a Qt item view the mouse and menu events go to the viewport inside it, not to the list
    // widget itself.
    QWidget* list = qobject_cast<QListWidget*>(dlg.GetDlgItem(kList)->widget())->viewport();
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(3, 4), list->mapToGlobal(QPoint(3, 4)));
    QCoreApplication::sendEvent(list, &ev);
    EXPECT_EQ(chosen, 32845);
    EXPECT_EQ(script.popupRequests().at(0).menuId, 209);
}

namespace {
const DialogTemplate kForm{"Scenario", {
    {1024, Ctl::Combo, "", Sty::DropDownList},
    {1001, Ctl::Edit, ""},
}, 400, 300};

// A form view shares the control access and exchange of the dialogs but is made with Create and
// has no ending.
class ScenarioForm : public CFormView {
public:
    ScenarioForm() : CFormView(130, kForm) {}
    std::string m_description = "Base case";
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1001, m_description); }
};
} // namespace

TEST(FormView, ControlsByIdAndExchange)
{
    ScenarioForm form;
    ASSERT_TRUE(form.Create());
    EXPECT_EQ(form.GetDlgItemText(1001), "Base case");
    // The two numbers at the end of the template are the preferred size of the form.
    EXPECT_EQ(form.sizeHint(), QSize(400, 300));
    form.SetDlgItemText(1001, "Wet years");
    ASSERT_TRUE(form.UpdateData(true));
    EXPECT_EQ(form.m_description, "Wet years");
}

namespace {
// Each group box frames the controls declared after it until the next group box, and the OK button
// ends the last one. The edit and its label at the top come before any box and stay outside.
const DialogTemplate kGrouped{"Grouped", {
    {IDC_STATIC, Ctl::Static, "Name"},
    {2001, Ctl::Edit, ""},
    {IDC_STATIC, Ctl::GroupBox, "How to create"},
    {2002, Ctl::Radio, "From the default", Sty::Group},
    {2003, Ctl::Radio, "From the current one:"},
    {2004, Ctl::Edit, "", Sty::ReadOnly},
    {IDC_STATIC, Ctl::GroupBox, "Notes"},
    {2005, Ctl::Edit, "", Sty::MultiLine},
    {2006, Ctl::Static, ""},
    {IDOK, Ctl::Button, "OK"},
    {IDCANCEL, Ctl::Button, "Cancel"},
}};
} // namespace

TEST(Dialog, GroupBoxesFrameTheControlsThatFollowThem)
{
    CDialog dlg(1, kGrouped);
    ASSERT_TRUE(dlg.InitForTest());
    dlg.show();
    QApplication::processEvents();
    const QList<QGroupBox*> groups = dlg.findChildren<QGroupBox*>();
    ASSERT_EQ(groups.size(), 2);
    struct Case {
        int id;
        int group; // -1: outside every group
    } cases[] = {{2001, -1}, {2002, 0}, {2003, 0}, {2004, 0}, {2005, 1}, {2006, 1}, {IDOK, -1}};
    for (const Case& c : cases) {
        QWidget* w = dlg.GetDlgItem(c.id)->widget();
        for (int g = 0; g < 2; ++g) {
            // Framing means parentage: a control must be a descendant of its own group box and of
            // no other.
            EXPECT_EQ(groups[g]->isAncestorOf(w), g == c.group) << c.id;
        }
        if (c.group >= 0) { // drawn inside the frame, below its title
            // y counts from the top of the parent, which is the frame, so this compares it with
            // the title's height.
            EXPECT_GT(w->y(), groups[c.group]->fontMetrics().height() / 2) << c.id;
        }
    }
    // The radios of the group still work as one.
    dlg.CheckRadioButton(2002, 2003, 2003);
    // Moving radios into a frame gives them a new parent, which must not break the group they
    // form.
    EXPECT_EQ(dlg.GetCheckedRadioButton(2002, 2003), 2003);
}

TEST(Dialog, GroupBoxesOnTheSameRowStandSideBySide)
{
    // SameRow on the second group box puts it beside the first, although the controls of the first
    // are declared in between. The third box has no such style and starts a new row.
    const DialogTemplate t{"Abreast", {
        {IDC_STATIC, Ctl::GroupBox, "Left"},
        {2101, Ctl::Edit, ""},
        {2102, Ctl::Edit, ""},
        {IDC_STATIC, Ctl::GroupBox, "Right", Sty::SameRow},
        {2103, Ctl::Edit, ""},
        {IDC_STATIC, Ctl::GroupBox, "Below"},
        {2104, Ctl::Edit, ""},
        {IDOK, Ctl::Button, "OK"},
    }};
    CDialog dlg(1, t);
    ASSERT_TRUE(dlg.InitForTest());
    dlg.show();
    QApplication::processEvents();
    const QList<QGroupBox*> groups = dlg.findChildren<QGroupBox*>();
    ASSERT_EQ(groups.size(), 3);
    const QRect left = groups[0]->geometry(), right = groups[1]->geometry(), below = groups[2]->geometry();
    EXPECT_EQ(right.top(), left.top());
    EXPECT_GT(right.left(), left.right());
    EXPECT_TRUE(groups[1]->isAncestorOf(dlg.GetDlgItem(2103)->widget()));
    EXPECT_GT(below.top(), std::max(left.bottom(), right.bottom()));
    EXPECT_EQ(below.left(), left.left());
    EXPECT_GE(below.right(), right.right()); // a group box on a row of its own spans the columns
}

// Group boxes in grid cells, as the What If dialog and many pages place
// them: each frames the controls declared right after it whose cells start
// in its columns below its title (inside its rows when it spans several);
// the first other control, or OK, ends it.
TEST(Dialog, GroupBoxesInGridCellsFrameTheirCells)
{
    // Cell takes row and column, then the rows and columns spanned. "Tall" covers rows 5 and 6, so
    // it also frames the check box in its own first row, while the one-row boxes frame the cells
    // beneath them.
    const DialogTemplate t{"Cells", {
        {2200, Ctl::Static, "Intro", 0, Cell(0, 0, 1, 2)},
        {IDC_STATIC, Ctl::GroupBox, "Left", 0, Cell(1, 0)},
        {2201, Ctl::Button, "Left button", 0, Cell(2, 0)},
        {IDC_STATIC, Ctl::GroupBox, "Right", 0, Cell(1, 1)},
        {2202, Ctl::Static, "Right text", 0, Cell(2, 1)},
        {2203, Ctl::Button, "Right button", 0, Cell(3, 1)},
        {2204, Ctl::Button, "Across both", 0, Cell(4, 0, 1, 2)}, // starts left of Right
        {IDC_STATIC, Ctl::GroupBox, "Tall", 0, Cell(5, 0, 2, 2)},
        {2205, Ctl::CheckBox, "In its first row", 0, Cell(5, 0)},
        {2206, Ctl::Button, "Beside", 0, Cell(6, 1)},
        {IDOK, Ctl::Button, "OK", 0, Cell(7, 0)},
        {2207, Ctl::Button, "After OK", 0, Cell(8, 0)},
    }};
    CDialog dlg(1, t);
    ASSERT_TRUE(dlg.InitForTest());
    dlg.show();
    QApplication::processEvents();
    const QList<QGroupBox*> groups = dlg.findChildren<QGroupBox*>();
    ASSERT_EQ(groups.size(), 3);
    struct Case {
        int id;
        int group; // -1: outside every group
    } cases[] = {{2200, -1}, {2201, 0}, {2202, 1}, {2203, 1}, {2204, -1},
                 {2205, 2},  {2206, 2}, {IDOK, -1}, {2207, -1}};
    for (const Case& c : cases) {
        QWidget* w = dlg.GetDlgItem(c.id)->widget();
        for (int g = 0; g < 3; ++g)
            EXPECT_EQ(groups[g]->isAncestorOf(w), g == c.group) << c.id;
        if (c.group >= 0) { // inside the frame, below its title
            EXPECT_GT(w->y(), groups[c.group]->fontMetrics().height() / 2) << c.id;
            // The control's geometry is in the coordinates of its frame, so it is compared with
            // the frame's own rectangle and not with its place in the dialog.
            EXPECT_TRUE(groups[c.group]->rect().contains(w->geometry())) << c.id;
        }
    }
    // Side by side, each as tall as what it holds; what follows is below both.
    EXPECT_EQ(groups[0]->geometry().top(), groups[1]->geometry().top());
    EXPECT_GT(groups[1]->geometry().left(), groups[0]->geometry().right());
    const QWidget* across = dlg.GetDlgItem(2204)->widget();
    EXPECT_GT(across->geometry().top(), groups[1]->geometry().bottom());
}

TEST(Dialog, TabLeavesAMultiLineEdit)
{
    CDialog dlg(1, kGrouped);
    ASSERT_TRUE(dlg.InitForTest());
    dlg.show();
    QApplication::processEvents();
    auto* notes = qobject_cast<QPlainTextEdit*>(dlg.GetDlgItem(2005)->widget());
    ASSERT_NE(notes, nullptr);
    dlg.activateWindow();
    notes->setFocus();
    // Carries the tab character as text, as a real key press does, so an edit that treated it as
    // typing would insert it.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(notes, &tab);
    EXPECT_EQ(dlg.GetDlgItemText(2005), "");
    EXPECT_FALSE(notes->toPlainText().contains('\t'));
}

TEST(Dialog, ReadOnlyPathsElideInTheMiddleWithTheWholePathAsTip)
{
    CDialog dlg(1, kGrouped);
    ASSERT_TRUE(dlg.InitForTest());
    // Narrow enough that the path cannot be shown whole, which the checks on the shortened text
    // rely on.
    dlg.resize(300, 300);
    dlg.show();
    QApplication::processEvents();
    const std::string path = "/home/someone/projects/Example project/Loam Maize under irrigation/Scenario";
    dlg.SetDlgItemText(2004, path);
    auto* edit = dynamic_cast<ElidingLineEdit*>(dlg.GetDlgItem(2004)->widget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(dlg.GetDlgItemText(2004), path); // the text itself is whole
    const QString shown = edit->shownText();
    EXPECT_TRUE(shown.startsWith("/home/")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("/Scenario")) << shown.toStdString();
    // U+2026 is the ellipsis. With both ends kept, it must stand for a part left out in the
    // middle.
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_EQ(edit->toolTip().toStdString(), path);
    // An editable field shows what is typed.
    dlg.SetDlgItemText(2001, path);
    auto* name = dynamic_cast<ElidingLineEdit*>(dlg.GetDlgItem(2001)->widget());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->shownText().toStdString(), path);
    EXPECT_TRUE(name->toolTip().isEmpty());
}

TEST(Dialog, StatusTextsDoNotGrowAShownDialog)
{
    CDialog dlg(1, kGrouped);
    ASSERT_TRUE(dlg.InitForTest());
    dlg.show();
    QApplication::processEvents();
    // Taken after the events are processed, so the first layout is finished and a later difference
    // can only come from the new text.
    const QSize before = dlg.size();
    // 300 characters without a blank cannot be wrapped at words, so a label that asked for its
    // full width would push the dialog wider.
    dlg.SetDlgItemText(2006, std::string(300, 'x'));
    QApplication::processEvents();
    EXPECT_EQ(dlg.size(), before);
}

// A label of several lines keeps its room when a shorter text replaces
// them: the controls below stay put under the user's pointer.
TEST(Dialog, ALabelOfSeveralLinesKeepsItsRoom)
{
    const DialogTemplate t{"Lines",
                           {
                               {100, Ctl::Static, "one\ntwo\nthree", Sty::MultiLine, Cell(0, 0)},
                               {101, Ctl::Button, "Below", 0, Cell(1, 0)},
                           }};
    CDialog dlg(1, t);
    ASSERT_TRUE(dlg.InitForTest());
    dlg.show();
    QApplication::processEvents();
    // The button sits in the row below the three-line label, so its position would move up if the
    // label shrank to the single line set next.
    const QPoint before = dlg.GetDlgItem(101)->widget()->pos();
    dlg.SetDlgItemText(100, "Checking Row: 12");
    QApplication::processEvents();
    EXPECT_EQ(dlg.GetDlgItem(101)->widget()->pos(), before);
}
