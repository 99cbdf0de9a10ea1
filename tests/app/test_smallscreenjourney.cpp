// Every dialog and sheet the menus reach, on the screen it is opened on
// (test_app_smallscreen runs this on a laptop's 1024x600): its frame lies
// on the free part of the screen, and so do its OK, Cancel, Apply and Help,
// unclipped. The crop editors behind Management Practices' crop page, and
// the dialogs they open in turn, are visited as well; so is every page of
// Management Practices and of Irrigation Management's rules, whose buttons
// are all seen whole without scrolling the sheet sideways. On every page of every sheet reached (the dialogs its
// pages open among them: Irrigation Management's rules, Observed Plant
// Data, the advanced nutrients) each control lies within its page and is
// covered by none other, so none is reached by the keyboard alone.

#include "app/childframe.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/mdiclient.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/workbenchstartup.h"
#include "crops/cropselection.h"
#include "crops/dssatselection.h"
#include "crops/mnghermescrops.h"
#include "input/initialprofilepage.h"
#include "input/nutrientspage.h"
#include "input/petpage.h"
#include "management/irrigationmanagement.h"
#include "management/irrigationrulessheet.h"
#include "management/managementoptionssheet.h"
#include "platform/controls_lists.h"
#include "platform/dialog.h"
#include "platform/propertysheet.h"
#include "platform/screenfit.h"
#include "resources/nivorresources.h"
#include "runs/analysissummarypage.h"
#include "weather/brkedit.h"
#include "weather/metedit.h"

#include "appfixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPointer>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

class SmallScreenJourney : public AppTest {
protected:
    void TearDown() override
    {
        SetModalHook({});
        AppTest::TearDown();
        UndoWorkbenchRegistration();
    }
};

// Answers every box as closing it answers (No, else Cancel, else OK) and
// cancels every chooser but the one that opens a weather file for its
// editor, where the example's daily file is taken (the editor, cancelled,
// changes nothing): a walk through the menus changes nothing.
class ClosingPrompter : public Prompter {
public:
    ClosingPrompter() : m_previous(SetPrompter(this)) {}
    ~ClosingPrompter() override { SetPrompter(m_previous); }
    // DSSAT's simulation control opens only on a control file: the
    // database's default is taken, so that the dialog is seen.
    int messageBox(const MessageRequest& r) override
    {
        return r.text.find("load a default one") != std::string::npos ? IDYES : ClosingAnswer(r);
    }
    // The weather file the editor's chooser takes: the daily one first.
    std::string metFile = "Example.met";
    std::vector<std::string> chooseFiles(const FileRequest& r) override
    {
        const std::string met = r.initialDir + "/" + metFile;
        if (!r.save && r.filter.rfind("NIVOR2 Daily Meteorology Datafiles", 0) == 0 && QFileInfo::exists(ToQ(met)))
            return {met};
        return {};
    }
    std::string chooseFolder(const FolderRequest&) override { return {}; }
    int popupMenu(const PopupRequest&) override { return 0; }
    bool openInViewer(const ViewerRequest&) override { return false; }
    bool choosePrinter(QPrinter&, QWidget*) override { return false; }

private:
    Prompter* m_previous;
};

QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// What of the widget is seen: its rectangle clipped by every widget around
// it (a scroll area's view among them), on the screen.
QRect SeenRect(const QWidget* w)
{
    QRect r = GlobalRect(w);
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        r &= GlobalRect(p);
        if (p->isWindow())
            break;
    }
    return r;
}

bool IsDialogButton(const QAbstractButton* b)
{
    bool ok = false;
    const int id = b->property("nivorId").isValid() ? b->property("nivorId").toInt(&ok) : b->objectName().toInt(&ok);
    return (ok && (id == IDOK || id == IDCANCEL || id == IDHELP || id == ID_APPLY_NOW)) ||
           qobject_cast<const QDialogButtonBox*>(b->parentWidget());
}

// The controls of a page or dialog, as it shows them: the widgets made by
// id, without the parts of one (a list's viewport, a combo box's field).
// A group box's controls are its children; they count.
std::vector<QWidget*> Controls(QWidget* root)
{
    std::vector<QWidget*> out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->property("nivorId").isValid() || !w->isVisibleTo(root) || w->window() != root->window())
            continue;
        bool part = false;
        for (QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
            part = part || (p->property("nivorId").isValid() && !qobject_cast<QGroupBox*>(p));
        if (!part)
            out.push_back(w);
    }
    return out;
}

// Whether `upper` is drawn over `lower`, neither holding the other: Qt
// stacks a parent's children in the order of its list, the last on top.
bool DrawnOver(const QWidget* upper, const QWidget* lower)
{
    std::vector<const QWidget*> up, low; // from the window down
    for (const QWidget* w = upper; w; w = w->parentWidget())
        up.insert(up.begin(), w);
    for (const QWidget* w = lower; w; w = w->parentWidget())
        low.insert(low.begin(), w);
    std::size_t i = 0;
    while (i + 1 < up.size() && i + 1 < low.size() && up[i + 1] == low[i + 1])
        ++i;
    if (up[i] != low[i] || i + 1 >= up.size() || i + 1 >= low.size())
        return false;
    const QObjectList& kids = up[i]->children();
    return kids.indexOf(const_cast<QWidget*>(up[i + 1])) > kids.indexOf(const_cast<QWidget*>(low[i + 1]));
}

std::string Named(const QWidget* w)
{
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    else if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w))
        text = g->title();
    return std::string(w->metaObject()->className()) + " " + w->property("nivorId").toString().toStdString() +
           (text.isEmpty() ? "" : " \"" + text.left(40).toStdString() + "\"");
}

// Each control drawn over by another where both are seen (a part scrolled
// out of a window's view is not): a mouse cannot reach what lies under it.
// A group box's frame may lie under the controls inside its frame, and
// under a text on its edge.
std::vector<std::string> CoveredControls(QWidget* root)
{
    std::vector<std::string> out;
    const std::vector<QWidget*> controls = Controls(root);
    for (QWidget* lower : controls)
        for (QWidget* upper : controls) {
            if (upper == lower || upper->isAncestorOf(lower) || lower->isAncestorOf(upper) ||
                !SeenRect(upper).intersects(SeenRect(lower)) || !DrawnOver(upper, lower))
                continue;
            if (auto* box = qobject_cast<QGroupBox*>(lower)) {
                const QRect inside(box->mapToGlobal(box->contentsRect().topLeft()), box->contentsRect().size());
                if (inside.contains(GlobalRect(upper)) ||
                    (qobject_cast<QLabel*>(upper) && GlobalRect(box).contains(GlobalRect(upper))))
                    continue;
            }
            out.push_back(Named(lower) + " covered by " + Named(upper));
        }
    return out;
}

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Every choice a page or dialog offers by its radio buttons and check
// boxes, made in turn and then undone: what each shows or hides is looked
// at as the first view is (`look` gets the choice's name).
void MakeEveryChoice(QWidget* root, const std::function<void(const std::string&)>& look)
{
    std::vector<QPointer<QAbstractButton>> choices;
    for (QWidget* c : Controls(root))
        if (auto* b = qobject_cast<QAbstractButton*>(c); b && b->isCheckable())
            choices.emplace_back(b);
    for (const QPointer<QAbstractButton>& b : choices) {
        const bool radio = b && (b->group() || b->autoExclusive());
        if (!b || !b->isVisible() || !b->isEnabled() || (radio && b->isChecked()))
            continue;
        QPointer<QAbstractButton> before; // the radio button chosen before, put back after
        if (radio) {
            const QList<QAbstractButton*> others =
                b->group() ? b->group()->buttons() : b->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
            for (QAbstractButton* o : others)
                if (o != b && o->isChecked())
                    before = o;
        }
        const std::string name = b->text().simplified().toStdString();
        b->click();
        Settle();
        look(" with \"" + name + "\"" + (radio ? "" : b && b->isChecked() ? " on" : " off"));
        if (radio ? before && !before->isChecked() : b != nullptr)
            (radio ? before : b)->click();
        Settle();
    }
}

struct Walk {
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    std::vector<std::string> seen;
    std::string context;

    void check(QWidget* window, const std::string& name)
    {
        const std::string what = context + " > " + name;
        seen.push_back(what);
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << what << ": frame " << frame.x() << "," << frame.y() << " "
                                            << frame.width() << "x" << frame.height();
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (b->window() != window || !b->isVisible() || !IsDialogButton(b))
                continue;
            const QRect seenRect = SeenRect(b);
            EXPECT_EQ(seenRect, GlobalRect(b)) << what << ": button \"" << b->text().toStdString() << "\" cut";
            EXPECT_TRUE(screen.contains(seenRect)) << what << ": button \"" << b->text().toStdString() << "\"";
        }
    }

    // Each page of a sheet in turn: the sheet does not scroll sideways, and
    // every button the page shows lies whole in the sheet's seen part.
    void checkPages(CPropertySheet& sheet)
    {
        // The pages are laid out for the smallest screen the workbench is
        // made for, 1024x600; a narrower test screen scrolls them sideways.
        if (screen.width() < 1024)
            return;
        auto* scroller = sheet.findChild<FitScroller*>();
        ASSERT_NE(scroller, nullptr) << context;
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            EXPECT_TRUE(sheet.SetActivePage(i)) << context << " page " << i;
            Settle();
            CPropertyPage* page = sheet.GetActivePage();
            ASSERT_NE(page, nullptr) << context << " page " << i;
            const std::string what = context + " > page " + page->GetCaption();
            seen.push_back(what);
            EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible()) << what << ": scrolls sideways";
            const QRect view = GlobalRect(scroller->viewport());
            for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
                if (!b->isVisibleTo(page))
                    continue;
                EXPECT_EQ(SeenRect(b), GlobalRect(b)) << what << ": button \"" << b->text().toStdString() << "\" cut";
                EXPECT_TRUE(view.contains(GlobalRect(b))) << what << ": button \"" << b->text().toStdString() << "\"";
            }
        }
    }

    // The page shown now: each control lies within it, none covered.
    void checkPage(CPropertyPage& page, const std::string& name)
    {
        const std::string what = context + " > page " + page.GetCaption() + name;
        seen.push_back(what);
        const QRect inside = GlobalRect(&page);
        for (QWidget* c : Controls(&page))
            EXPECT_TRUE(inside.contains(GlobalRect(c))) << what << ": " << Named(c) << " beyond the page";
        for (const std::string& covered : CoveredControls(&page))
            ADD_FAILURE() << what << ": " << covered;
    }

    // A page as it shows now and after each choice it offers: the sheet
    // still on the screen with its buttons, the page's controls in it.
    void checkPageAndChoices(CPropertySheet& sheet, CPropertyPage& page)
    {
        checkPage(page, "");
        MakeEveryChoice(&page, [&](const std::string& choice) {
            check(&sheet, "page " + page.GetCaption() + choice);
            checkPage(page, choice);
        });
    }

    // Every page of a sheet in turn; a wizard's by its Next button, as
    // the user goes through them.
    void checkControls(CPropertySheet& sheet)
    {
        if (sheet.IsWizard()) {
            for (int i = 0; i < sheet.GetPageCount(); ++i) {
                CPropertyPage* page = sheet.GetActivePage();
                ASSERT_NE(page, nullptr) << context << " step " << i;
                check(&sheet, "step " + std::to_string(i + 1));
                checkPageAndChoices(sheet, *page);
                if (!sheet.PressButton(PSBTN_NEXT))
                    break;
                Settle();
            }
            return;
        }
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            EXPECT_TRUE(sheet.SetActivePage(i)) << context << " page " << i;
            Settle();
            if (CPropertyPage* page = sheet.GetActivePage())
                checkPageAndChoices(sheet, *page);
        }
    }

    // A dialog as it shows now and after each choice it offers.
    void checkDialogAndChoices(CDialog& d)
    {
        checkDialogControls(&d, "");
        MakeEveryChoice(&d, [&](const std::string& choice) {
            check(&d, choice);
            checkDialogControls(&d, choice);
        });
    }

    // One view of a dialog that shows its controls by turns: the dialog on
    // the screen, the buttons that end the view seen whole, none covered.
    void checkView(CDialog& d, const std::string& view, std::initializer_list<int> ends)
    {
        const std::string& what = view;
        check(&d, what);
        checkDialogControls(&d, what);
        for (int id : ends) {
            const QWidget* b = d.GetDlgItem(id)->widget();
            EXPECT_TRUE(b->isVisible()) << context << " > " << what << ": button " << id << " not shown";
            EXPECT_EQ(SeenRect(b), GlobalRect(b)) << context << " > " << what << ": button " << id << " cut";
            EXPECT_TRUE(screen.contains(SeenRect(b))) << context << " > " << what << ": button " << id;
        }
    }

    // A dialog's controls, none covered.
    void checkDialogControls(QWidget* dialog, const std::string& name)
    {
        for (const std::string& covered : CoveredControls(dialog))
            ADD_FAILURE() << context << " > " << name << ": " << covered;
    }

    // Every window on the screen now, and every window inside the
    // workbench's workspace lies whole in it.
    void checkWindows()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
                check(w, w->windowTitle().toStdString());
        CMainFrame* frame = theApp.m_pMainWnd;
        if (!frame || !frame->MdiClient())
            return;
        const QRect area = frame->MdiClient()->viewport()->rect();
        for (QMdiSubWindow* w : frame->MdiClient()->subWindowList())
            if (w->isVisible() && !w->isMinimized() && !w->isMaximized()) {
                EXPECT_TRUE(area.contains(w->geometry()))
                    << context << " > " << w->windowTitle().toStdString() << ": " << w->geometry().width() << "x"
                    << w->geometry().height() << " in a workspace of " << area.width() << "x" << area.height();
            }
    }
};

// Clicks a button of a host by id when it is there and enabled.
void Press(CControlsHost& host, int id)
{
    if (auto* b = host.GetDlgItemAs<CButton>(id); b && b->IsWindowEnabled())
        b->Click();
}

// A cultivar of the first species added by Add Cultivar, the button
// holding the focus: the view keeps its place sideways, and the value
// boxes shown are seen whole across.
void AddCultivarByItsButton(CDialog& d, Walk& walk)
{
    using D = CDssatSelection;
    auto* species = d.GetDlgItemAs<CComboBox>(D::IDC_SPECIES);
    if (!species || species->GetCount() == 0)
        return;
    species->SetCurSel(0);
    d.SendNotify(Notify::SelChange, D::IDC_SPECIES);
    auto* cultivar = d.GetDlgItemAs<CComboBox>(D::IDC_CULTIVAR);
    ASSERT_TRUE(cultivar && cultivar->GetCount() > 0) << walk.context;
    cultivar->SetCurSel(0);
    d.SendNotify(Notify::SelChange, D::IDC_CULTIVAR);
    auto* scroller = d.findChild<FitScroller*>();
    const int before = scroller ? scroller->horizontalScrollBar()->value() : 0;
    QApplication::setActiveWindow(&d);
    d.GetDlgItem(D::IDC_ADD)->widget()->setFocus();
    Settle();
    Press(d, D::IDC_ADD);
    Settle();
    walk.seen.push_back(walk.context + " > Add Cultivar");
    if (scroller) {
        EXPECT_EQ(scroller->horizontalScrollBar()->value(), before) << walk.context << ": Add Cultivar scrolls sideways";
    }
    for (int id : D::kValueIds) {
        const QWidget* box = d.GetDlgItem(id)->widget();
        if (box->isVisible() && !SeenRect(box).isEmpty()) {
            EXPECT_EQ(SeenRect(box).width(), box->width()) << walk.context << ": value box " << id << " cut";
        }
    }
}

// The breakpoint editor's views in every order a user can take them: a
// storm's points and back by Cancel or Save, a new storm's date and back,
// a new storm's date on to its points. Each view fits the screen with the
// buttons that end it, and the storm list comes back no larger than it
// was, telling its storms.
void FollowEveryView(CBrkEdit& d, Walk& walk)
{
    using E = CBrkEdit;
    if (d.StormGrid()->GetDataRowCnt() < 1)
        return;
    walk.seen.push_back(walk.context + " > breakpoint editor's views");
    const QSize stormsSize = d.size();
    const auto backToStorms = [&](const std::string& how) {
        Settle();
        EXPECT_EQ(d.ShownGroup(), E::Group::Storms) << how;
        walk.checkView(d, "storms after " + how, {IDOK, IDCANCEL});
        // Never larger than it first was (on a screen narrower than the list
        // it scrolls, and may come back a scroll bar less tall).
        EXPECT_TRUE(d.width() <= stormsSize.width() && d.height() <= stormsSize.height())
            << walk.context << ": the storm list after " << how << " is " << d.width() << "x" << d.height()
            << ", first " << stormsSize.width() << "x" << stormsSize.height();
        EXPECT_EQ(d.GetDlgItemText(E::IDC_COUNTS).rfind("Total\nStorms:", 0), 0u)
            << how << ": " << d.GetDlgItemText(E::IDC_COUNTS);
    };
    const auto editFirstStorm = [&] {
        d.EditStormBreakpoints(1, 1);
        Settle();
        EXPECT_EQ(d.ShownGroup(), E::Group::Points);
        EXPECT_EQ(d.GetDlgItemText(E::IDC_COUNTS).rfind("Total\nPoints:", 0), 0u) << d.GetDlgItemText(E::IDC_COUNTS);
        walk.checkView(d, "points", {E::IDC_POINTS_SAVE, E::IDC_POINTS_CANCEL});
    };
    editFirstStorm();
    Press(d, E::IDC_POINTS_CANCEL);
    backToStorms("the points' Cancel");
    editFirstStorm();
    Press(d, E::IDC_POINTS_SAVE);
    backToStorms("the points' Save");
    d.StormGrid()->SetActiveCell(1, 1);
    Press(d, E::IDC_INSERT_STORM);
    Settle();
    EXPECT_EQ(d.ShownGroup(), E::Group::NewStorm);
    walk.checkView(d, "new storm", {E::IDC_CONTINUE, E::IDC_NEW_CANCEL});
    Press(d, E::IDC_NEW_CANCEL);
    backToStorms("the new storm's Cancel");
    Press(d, E::IDC_APPEND_STORM);
    Settle();
    walk.checkView(d, "new last storm", {E::IDC_CONTINUE, E::IDC_NEW_CANCEL});
    Press(d, E::IDC_CONTINUE);
    Settle();
    EXPECT_EQ(d.ShownGroup(), E::Group::Points);
    EXPECT_EQ(d.GetDlgItemText(E::IDC_COUNTS), "Total\nPoints:0");
    walk.checkView(d, "new storm's points", {E::IDC_POINTS_SAVE, E::IDC_POINTS_CANCEL});
    Press(d, E::IDC_POINTS_CANCEL);
    backToStorms("the new storm points' Cancel");
}

// The dialogs a dialog opens: the crop editors of the crop page, the phases
// of a HERMES crop, DSSAT's simulation control, the irrigation rules, the
// advanced nutrients, and what the PET page shows and opens with OMBER on.
void OpenWhatItOpens(CDialog& d, Walk& walk)
{
    if (auto* sheet = dynamic_cast<CPropertySheet*>(&d)) {
        for (int i = 0; i < sheet->GetPageCount(); ++i) {
            CPropertyPage* page = sheet->GetPage(i);
            if (auto* crops = dynamic_cast<CCropSelection*>(page)) {
                sheet->SetActivePage(i);
                for (int id : {CCropSelection::IDC_CROP_PARAMETERS, CCropSelection::IDC_GENERIC_EDITOR,
                               CCropSelection::IDC_DSSAT_EDITOR, CCropSelection::IDC_HERMES_EDITOR,
                               CCropSelection::IDC_QUICK_PLANT_EDITOR, CCropSelection::IDC_QUICK_TURF_EDITOR,
                               CCropSelection::IDC_QUICK_TREE_EDITOR})
                    Press(*crops, id);
            } else if (auto* irrigation = dynamic_cast<CIrrigationManagement*>(page)) {
                sheet->SetActivePage(i);
                Press(*irrigation, CIrrigationManagement::IDC_EDIT_EVENTS);
            } else if (auto* pools = dynamic_cast<CMyPropertyPage22*>(page)) {
                sheet->SetActivePage(i);
                Press(*pools, CMyPropertyPage22::IDC_INIT_WIZARD);
            } else if (auto* nutrients = dynamic_cast<CMyPropertyPage8*>(page)) {
                sheet->SetActivePage(i);
                Press(*nutrients, CMyPropertyPage8::IDC_EDIT_DETAILED);
            } else if (auto* pet = dynamic_cast<CMyPropertyPage7*>(page)) {
                sheet->SetActivePage(i);
                Press(*pet, CMyPropertyPage7::IDC_OMBER_YES);
                Settle();
                walk.checkPage(*pet, " with OMBER");
                Press(*pet, CMyPropertyPage7::IDC_CANOPY_DATA);
                Press(*pet, CMyPropertyPage7::IDC_PLASTIC_PROP);
            }
        }
    } else if (dynamic_cast<CMngHERMESCrops*>(&d)) {
        // The phases are a crop's: one is added from the first base crop.
        if (auto* base = d.GetDlgItemAs<CComboBox>(CMngHERMESCrops::IDC_BASE); base && base->GetCount() > 0) {
            base->SetCurSel(0);
            Press(d, CMngHERMESCrops::IDC_ADD);
        }
        Press(d, CMngHERMESCrops::IDC_DEV_PHASES);
    } else if (dynamic_cast<CDssatSelection*>(&d)) {
        AddCultivarByItsButton(d, walk);
        if (auto* species = d.GetDlgItemAs<CComboBox>(CDssatSelection::IDC_SIM_SPECIES); species && species->GetCount() > 0) {
            species->SetCurSel(0);
            d.SendNotify(Notify::SelChange, CDssatSelection::IDC_SIM_SPECIES);
        }
    }
}

void CollectCommands(const std::vector<nivor::MenuNode>& nodes, std::vector<int>& out)
{
    for (const nivor::MenuNode& n : nodes) {
        if (n.kind == nivor::MenuNode::Item && !n.grayed)
            out.push_back(n.command);
        else if (n.kind == nivor::MenuNode::Popup && !n.grayed)
            CollectCommands(n.children, out);
    }
}

// Chooses a menu item of the project or scenario window as the user would,
// that window made active first (a viewer or chart opened by the item
// before is); false when the item is greyed.
bool Choose(int menu, int command)
{
    CMainFrame* frame = theApp.m_pMainWnd;
    CDocTemplate* owner = menu == IDR_PROJECT ? theApp.GetProjectTemplate() : theApp.GetScenarioTemplate();
    if (CChildFrame* window = owner->GetFirstFrame())
        frame->MdiClient()->setActiveSubWindow(window);
    Settle();
    QAction* item = frame->FindMenuAction(menu, command);
    if (!item)
        return false;
    if (auto* popup = qobject_cast<QMenu*>(item->parent()))
        frame->UpdateMenuPopup(popup);
    else
        frame->UpdateMenuBarUI();
    if (!item->isEnabled())
        return false;
    item->trigger();
    Settle();
    return true;
}

} // namespace

TEST_F(SmallScreenJourney, EveryDialogTheMenusReachFitsTheScreenWithItsButtons)
{
    ASSERT_FALSE(StartOnExampleScenario().empty());
    ASSERT_TRUE(RunScenarioFromMenu()); // what P-Est and the graphics read
    Walk walk;
    walk.context = "start";
    Settle();
    walk.checkWindows(); // the workbench's own window among them
    // The project window's buttons are in sight without scrolling it.
    auto* projectForm = dynamic_cast<CProjectForm*>(theApp.GetProjectTemplate()->GetFirstView());
    ASSERT_NE(projectForm, nullptr);
    theApp.m_pMainWnd->MdiClient()->setActiveSubWindow(theApp.GetProjectTemplate()->GetFirstFrame());
    Settle();
    for (int id : {IDC_OPEN_SCENARIO, IDC_DELETE_SCENARIO}) {
        const QWidget* b = projectForm->GetDlgItem(id)->widget();
        EXPECT_EQ(SeenRect(b), GlobalRect(b)) << id;
        EXPECT_TRUE(walk.screen.contains(SeenRect(b))) << id;
    }

    ClosingPrompter closing;
    SetModalHook([&](CDialog& d) {
        d.show();
        Settle();
        walk.check(&d, d.GetWindowText());
        // The daily met editor's row below its grid (Insert Day, Delete,
        // Verify Data, Save As and the count of days) is seen whole.
        if (dynamic_cast<CMetEdit*>(&d)) {
            walk.seen.push_back(walk.context + " > met editor's row");
            for (int id : {CMetEdit::IDC_INSERT_DAY, CMetEdit::IDC_DELETE, CMetEdit::IDC_VERIFY, CMetEdit::IDC_SAVE_AS,
                           CMetEdit::IDC_COUNT}) {
                const QWidget* w = d.GetDlgItem(id)->widget();
                if (walk.screen.width() >= 1024) {
                    EXPECT_EQ(SeenRect(w), GlobalRect(w)) << walk.context << " met editor " << id;
                }
            }
        }
        // The summaries' last row is seen without scrolling from 1024 wide on.
        if (dynamic_cast<CAnalysisSummaryPage*>(&d) && walk.screen.width() >= 1024)
            for (int id : {CAnalysisSummaryPage::IDC_DELETE_ANA, CAnalysisSummaryPage::IDC_PLOT_VARS}) {
                const QWidget* b = d.GetDlgItem(id)->widget();
                EXPECT_EQ(SeenRect(b), GlobalRect(b)) << id;
            }
        const std::string outer = walk.context;
        walk.context += " > " + d.GetWindowText();
        if (dynamic_cast<CMyPropertySheetMan*>(&d) || dynamic_cast<CIrrigationRulesSheet*>(&d))
            walk.checkPages(dynamic_cast<CPropertySheet&>(d));
        if (auto* sheet = dynamic_cast<CPropertySheet*>(&d))
            walk.checkControls(*sheet);
        else
            walk.checkDialogAndChoices(d);
        if (auto* brk = dynamic_cast<CBrkEdit*>(&d))
            FollowEveryView(*brk, walk);
        OpenWhatItOpens(d, walk);
        walk.context = outer;
        d.reject();
    });
    // Dialogs of Qt's own kind run their own loop: checked and closed from it.
    QTimer modal;
    QObject::connect(&modal, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg || dynamic_cast<CDialog*>(dlg))
            return;
        walk.check(dlg, dlg->windowTitle().toStdString());
        dlg->reject();
    });
    modal.start(50);

    // Ending commands and window arrangements open nothing to check.
    const std::set<int> skipped{ID_APP_EXIT,     ID_EXIT_SCENARIO,   ID_FILE_CLOSE,        ID_DELETE_PROJECT,
                                ID_VIEW_STATUS_BAR, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE,
                                ID_RUN_SCENARIO};
    for (int menu : {IDR_SCENARIO, IDR_PROJECT}) {
        std::vector<int> commands;
        CollectCommands(NivorResources().menus.at(menu).items, commands);
        for (int command : commands) {
            if (skipped.count(command))
                continue;
            walk.context = "menu " + std::to_string(menu) + " item " + std::to_string(command);
            if (!Choose(menu, command))
                continue;
            ASSERT_TRUE(WaitForRunEnd(120000)) << walk.context;
            Settle();
            walk.checkWindows();
        }
    }
    // The storm breakpoints' editor, whose views take turns.
    closing.metFile = "Example.brk";
    walk.context = "breakpoint editor";
    EXPECT_TRUE(Choose(IDR_PROJECT, ID_MET_EDIT) || Choose(IDR_SCENARIO, ID_MET_EDIT));
    SetModalHook({});
    modal.stop();

    // The large crop editors and the summaries were among them.
    std::string all;
    for (const std::string& s : walk.seen)
        all += s + "\n";
    for (const char* title : {"DSSAT Species/Cultivar Input", "Project Summaries", "Initial System State",
                              "Management Options", "Program Output Control", "HERMES Crop Input",
                              "Development Phase Definitions", "DSSAT Simulation Control", "Irrigation Management",
                              "Observed Plant Data", "Advanced Nutrient Parameters", "page Nutrients",
                              "page PET with OMBER", "Add Cultivar", "met editor's row",
                              "breakpoint editor's views", "Wizard > step 5"})
        EXPECT_NE(all.find(title), std::string::npos) << title << " not reached; seen:\n" << all;
    if (walk.screen.width() >= 1024) {
        for (const char* page : {"page Crop Selection", "page Crop Planting"})
            EXPECT_NE(all.find(page), std::string::npos) << page << " not reached; seen:\n" << all;
    }
}

// On a screen with room to spare (the test's wide screen) the workbench's
// window takes the free part of it, and the scenario window opens beside
// the project window instead of over its list and buttons.
class WideScreenJourney : public SmallScreenJourney {};

TEST_F(WideScreenJourney, TheWorkbenchTakesTheRoomAndTheScenarioOpensBesideTheProject)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (screen.width() < 1366)
        GTEST_SKIP() << "for a screen of 1366 or more across";
    ASSERT_FALSE(StartOnExampleScenario().empty());
    Settle();
    CMainFrame* frame = theApp.m_pMainWnd;
    EXPECT_EQ(frame->frameGeometry().size(), screen.size());
    QMdiSubWindow* project = theApp.GetProjectTemplate()->GetFirstFrame();
    QMdiSubWindow* scenario = theApp.GetScenarioTemplate()->GetFirstFrame();
    ASSERT_TRUE(project && scenario);
    EXPECT_FALSE(project->geometry().intersects(scenario->geometry()))
        << "project " << project->geometry().width() << "x" << project->geometry().height() << ", scenario at "
        << scenario->geometry().x() << "," << scenario->geometry().y();
}
