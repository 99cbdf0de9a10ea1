#include "app/mainframe.h"

#include "app/chartwindows.h"
#include "app/childframe.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mdiclient.h"
#include "app/nivor98app.h"
#include "app/projectops.h"
#include "app/rundialog.h"
#include "app/scenarioholds.h"
#include "app/scenarioview.h"
#include "app/splashwnd.h"
#include "app/statustext.h"
#include "platform/controlshost.h"
#include "platform/prompter.h"
#include "platform/screenfit.h"
#include "platform/settings.h"
#include "platform/textviewer.h"
#include "resources/nivorresources.h"
#include "shared/fileops.h"
#include "shared/paths.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QCloseEvent>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace {

const char* const kCommandProperty = "nivorCommand";
const char* const kGrayedProperty = "nivorGrayed";
const char* const kWindowListProperty = "nivorWindowList";
const char* const kPlacementName = "MainFrame";

int CommandOf(const QAction* a) { return a->property(kCommandProperty).toInt(); }

// The toolbar that belongs to a window kind's view.
int ToolbarForKind(int kind)
{
    switch (kind) {
    case IDR_PROJECT: return IDR_MAINFRAME;
    case IDR_SCENARIO: return IDR_SCENARIO;
    case IDR_PLOT: return IDR_PLOT;
    default: return 0;
    }
}

// Every command of a menu's items, its popups' included.
void AddMenuCommands(const std::vector<nivor::MenuNode>& nodes, std::set<int>& commands)
{
    for (const nivor::MenuNode& node : nodes) {
        if (node.kind == nivor::MenuNode::Item)
            commands.insert(node.command);
        else if (node.kind == nivor::MenuNode::Popup)
            AddMenuCommands(node.children, commands);
    }
}

bool CanEnter(const std::string& dir)
{
    std::error_code ec;
    return !dir.empty() && std::filesystem::is_directory(dir, ec) && access(dir.c_str(), X_OK) == 0;
}

} // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent), m_wndMdiClient(new CMdiClient(this))
{
    setCentralWidget(m_wndMdiClient);
    // The free part of the screen, its title bar included: on a small screen
    // the status bar and the project window's buttons stay in sight, on a
    // larger one the windows inside have room beside one another.
    resize(ScreenRoom(this));
    KeepOnScreen(this);
    connect(m_wndMdiClient, &QMdiArea::subWindowActivated, this, &CMainFrame::OnChildActivated);

    OnCommand(ID_DELETE_PROJECT, [this] { OnDeleteProject(); });
    OnCommand(ID_APP_EXIT, [this] { close(); });
    OnCommand(ID_WINDOW_CASCADE, [this] { m_wndMdiClient->Cascade(); });
    OnCommand(ID_WINDOW_TILE_HORZ, [this] { m_wndMdiClient->Tile(); });
    OnCommand(ID_WINDOW_TILE_VERT, [this] { m_wndMdiClient->Tile(); });
    OnCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    OnUpdateCommandUI(ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) { ui->SetCheck(statusBar()->isVisible() ? 1 : 0); });
    // Help opens the help file in the desktop's viewer; grayed while it is missing.
    // Dialogs' Help buttons follow the same check.
    SetHelpAvailable([] {
        std::error_code ec;
        return !theApp.m_strHelpFilePath.empty() && std::filesystem::exists(theApp.m_strHelpFilePath, ec);
    });
    for (int id : {ID_HELP_FINDER, ID_DEFAULT_HELP, ID_HELP}) {
        OnCommand(id, [this] { OpenHelp(); });
        OnUpdateCommandUI(id, [](CCmdUI* ui) { ui->Enable(IsHelpAvailable()); });
    }
}

CMainFrame::~CMainFrame()
{
    SetTextViewerOpener(nullptr);
    // The children (child frames, bars) go in QWidget's destructor, after this
    // one: their last signals (a window destroyed, a bar hidden) must not
    // rebuild menus of a half-gone frame.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

bool CMainFrame::LoadFrame(int resourceId, bool showSplash)
{
    const nivor::ResourceTables& res = NivorResources();
    for (int id : {IDR_MAINFRAME, IDR_PROJECT, IDR_SCENARIO, IDR_PLOT})
        if (!res.menus.count(id))
            return false;
    if (!res.toolbars.count(IDR_MAINFRAME) || !res.toolbars.count(IDR_SCENARIO) || !res.toolbars.count(IDR_PLOT) ||
        !res.accelerators.count(resourceId))
        return false;

    setWindowTitle(LoadResourceString(resourceId));
    setWindowIcon(QIcon(LoadBitmapResource(QStringLiteral("icon128"))));

    // The menu bar shows the entries of one menu at a time; each menu is
    // built when first shown or looked up. A start shows two of them: the
    // project window's is built here too, while its folder is still being
    // read, rather than once its list is made. The commands of the four menu
    // bars are known from the start.
    for (int id : {IDR_MAINFRAME, IDR_PROJECT, IDR_SCENARIO, IDR_PLOT})
        AddMenuCommands(res.menus.at(id).items, m_menuBarCommands);
    ShowMenu(IDR_MAINFRAME);
    EnsureMenu(IDR_PROJECT);

    // Accelerators act on the whole frame. One whose command is disabled is
    // disabled too, so that its key reaches the focused control (Ctrl+C in a
    // grid) instead of vanishing.
    for (const nivor::Accelerator& acc : res.accelerators.at(resourceId)) {
        auto* a = new QAction(this);
        // The table spells keys the portable way ("Ctrl+N"); read as native
        // text every key name would be looked up in the translations again.
        a->setShortcut(QKeySequence(QString::fromStdString(acc.key), QKeySequence::PortableText));
        a->setShortcutContext(Qt::WindowShortcut);
        const int cmd = acc.command;
        a->setProperty(kCommandProperty, cmd);
        connect(a, &QAction::triggered, this, [this, cmd] { SendCommand(cmd); });
        addAction(a);
        m_accelerators.push_back(a);
    }

    // The status bar: pane 0 stretches; a menu prompt covers it while shown.
    QStatusBar* bar = statusBar();
    const char* texts[5] = {"", "CAP", "NUM", "SCRL", ""};
    for (int i = 0; i < 5; ++i) {
        m_panes[i] = new QLabel(QString::fromLatin1(texts[i]), bar);
        m_panes[i]->setObjectName(QStringLiteral("pane%1").arg(i));
        if (i == 0) {
            bar->addWidget(m_panes[i], 1);
        } else {
            m_panes[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            m_panes[i]->setAlignment(Qt::AlignCenter);
            bar->addPermanentWidget(m_panes[i]);
        }
    }
    // The lock keys' states are not visible to the program here: their
    // panes stay in the "off" look.
    for (int i = 1; i <= 3; ++i)
        m_panes[i]->setEnabled(false);

    // Toolbars docked in the order 130, 101, 128; only 128 shows at first.
    m_wndScenarioBar = BuildToolBar(IDR_SCENARIO, false);
    m_wndPlotBar = BuildToolBar(IDR_PLOT, false);
    m_wndProjectBar = BuildToolBar(IDR_MAINFRAME, true);
    m_wndScenarioBar->hide();
    m_wndPlotBar->hide();

    m_wndMdiClient->SetBitmap(QStringLiteral("195"));
    // Text files the desktop cannot open show in a window of the MDI area.
    SetTextViewerOpener([this](CTextViewer* viewer) {
        OpenTextViewer(viewer);
        CloseWithItsScenario(viewer, viewer->OpenedFrom());
    });

    if (showSplash)
        m_pSplash = CSplashWnd::ShowSplashScreen(this);

    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(kClockPeriodMs);
    connect(m_clockTimer, &QTimer::timeout, this, &CMainFrame::OnUpdateClock);
    m_clockTimer->start();
    // Stands in for the framework's idle processing: toolbar states and panes.
    m_idleTimer = new QTimer(this);
    m_idleTimer->setInterval(250);
    connect(m_idleTimer, &QTimer::timeout, this, &CMainFrame::OnIdle);
    m_idleTimer->start();
    OnUpdateClock();
    UpdateToolbarUI();
    return true;
}

QAction* CMainFrame::MakeCommandAction(int id, const std::string& text, QObject* parent)
{
    auto* a = new QAction(QString::fromStdString(text), parent);
    a->setProperty(kCommandProperty, id);
    a->setStatusTip(QString::fromStdString(nivor::StringPart(NivorResources(), id, 0)));
    connect(a, &QAction::triggered, this, [this, id] { SendCommand(id); });
    return a;
}

bool CMainFrame::EnsureMenu(int id)
{
    if (auto built = m_menuTops.find(id); built != m_menuTops.end())
        return !built->second.empty();
    const auto& menus = NivorResources().menus;
    const auto found = menus.find(id);
    if (found == menus.end())
        return false;
    std::vector<QAction*>& tops = m_menuTops[id];
    std::vector<QAction*> all;
    for (const nivor::MenuNode& node : found->second.items) {
        if (node.kind == nivor::MenuNode::Popup) {
            auto* popup = new QMenu(QString::fromStdString(node.text), this);
            popup->menuAction()->setEnabled(!node.grayed);
            popup->menuAction()->setProperty(kGrayedProperty, node.grayed);
            AddMenuNodes(popup, node.children, all);
            tops.push_back(popup->menuAction());
        } else if (node.kind == nivor::MenuNode::Item) {
            QAction* a = MakeCommandAction(node.command, node.text, this);
            a->setProperty(kGrayedProperty, node.grayed);
            a->setEnabled(!node.grayed);
            tops.push_back(a);
            all.push_back(a);
        }
    }
    m_menuItems[id] = all;
    return !tops.empty();
}

void CMainFrame::AddMenuNodes(QMenu* menu, const std::vector<nivor::MenuNode>& nodes, std::vector<QAction*>& all)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenuPopup(menu); });
    for (const nivor::MenuNode& node : nodes) {
        switch (node.kind) {
        case nivor::MenuNode::Separator:
            menu->addSeparator();
            break;
        case nivor::MenuNode::Item: {
            QAction* a = MakeCommandAction(node.command, node.text, menu);
            a->setProperty(kGrayedProperty, node.grayed);
            a->setEnabled(!node.grayed);
            menu->addAction(a);
            all.push_back(a);
            break;
        }
        case nivor::MenuNode::Popup: {
            QMenu* sub = menu->addMenu(QString::fromStdString(node.text));
            sub->menuAction()->setEnabled(!node.grayed);
            sub->menuAction()->setProperty(kGrayedProperty, node.grayed);
            AddMenuNodes(sub, node.children, all);
            break;
        }
        }
    }
}

// A bar hidden at start gets its buttons when it is first shown (a window
// of its kind activated, or the user's toolbar menu): its place in the dock
// and its saved state are there from the start.
QToolBar* CMainFrame::BuildToolBar(int id, bool filled)
{
    auto* bar = new QToolBar(QStringLiteral("Toolbar %1").arg(id), this);
    bar->setObjectName(QStringLiteral("toolbar%1").arg(id));
    bar->setIconSize(QSize(16, 15));
    if (filled)
        FillToolBar(bar, id);
    else
        connect(bar, &QToolBar::visibilityChanged, this, [this, bar, id](bool visible) {
            if (visible && bar->actions().isEmpty()) {
                FillToolBar(bar, id);
                UpdateToolbarUI();
            }
        });
    addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

void CMainFrame::FillToolBar(QToolBar* bar, int id)
{
    for (int cmd : NivorResources().toolbars.at(id)) {
        if (cmd == 0) {
            bar->addSeparator();
            continue;
        }
        QString tip = QString::fromStdString(nivor::StringPart(NivorResources(), cmd, 1));
        if (tip.isEmpty())
            tip = QString::number(cmd);
        QAction* a = MakeCommandAction(cmd, tip.toStdString(), bar);
        a->setIcon(QIcon(ToolbarButtonPixmap(cmd)));
        a->setToolTip(tip);
        bar->addAction(a);
    }
}

void CMainFrame::ShowMenu(int id)
{
    if (id == m_nShownMenu)
        return;
    EnsureMenu(id);
    QMenuBar* bar = menuBar();
    bar->clear();
    for (QAction* a : m_menuTops[id])
        bar->addAction(a);
    m_nShownMenu = id;
    UpdateMenuBarUI();
}

bool CMainFrame::AnyItemEnabled(const QMenu* menu) const
{
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || a->property(kGrayedProperty).toBool())
            continue;
        if (a->menu()) {
            if (AnyItemEnabled(a->menu()))
                return true;
        } else if (const int id = CommandOf(a); id != 0 && GetCommandUI(id).m_bEnabled) {
            return true;
        }
    }
    return false;
}

void CMainFrame::UpdateMenuBarUI()
{
    // A top-level entry with nothing to do is grayed: it would look alive,
    // do nothing, and stop arrow keys from walking the menu bar.
    for (QAction* a : m_menuTops[m_nShownMenu]) {
        if (a->property(kGrayedProperty).toBool())
            continue;
        if (a->menu())
            a->setEnabled(AnyItemEnabled(a->menu()));
        else if (const int id = CommandOf(a))
            a->setEnabled(GetCommandUI(id).m_bEnabled);
    }
}

QToolBar* CMainFrame::GetToolBar(int id) const
{
    switch (id) {
    case IDR_MAINFRAME: return m_wndProjectBar;
    case IDR_SCENARIO: return m_wndScenarioBar;
    case IDR_PLOT: return m_wndPlotBar;
    default: return nullptr;
    }
}

QMenu* CMainFrame::FindPopup(int menuId, const QString& text) const
{
    const_cast<CMainFrame*>(this)->EnsureMenu(menuId);
    auto it = m_menuTops.find(menuId);
    if (it == m_menuTops.end())
        return nullptr;
    for (QAction* a : it->second)
        if (a->menu() && a->text() == text)
            return a->menu();
    return nullptr;
}

QAction* CMainFrame::FindMenuAction(int menuId, int command) const
{
    const_cast<CMainFrame*>(this)->EnsureMenu(menuId);
    auto it = m_menuItems.find(menuId);
    if (it == m_menuItems.end())
        return nullptr;
    for (QAction* a : it->second)
        if (CommandOf(a) == command)
            return a;
    return nullptr;
}

QAction* CMainFrame::FindAccelerator(const QString& key) const
{
    for (QAction* a : m_accelerators)
        if (a->shortcut() == QKeySequence(key))
            return a;
    return nullptr;
}

CChildFrame* CMainFrame::AddChildFrame(CDocTemplate* templ, QWidget* view)
{
    auto* frame = new CChildFrame(templ, view);
    // A sub-window measures and elides its title at every size and layout
    // pass: it takes its view's title once it has its place, not while placed.
    frame->setWindowTitle(QString());
    frame->setWindowIcon(windowIcon());
    m_wndMdiClient->addSubWindow(frame);
    // A form keeps its own size and a chart its default size; the frame
    // fits around it, and the whole window lies inside the MDI area.
    frame->adjustSize();
    frame->show();
    m_wndMdiClient->FitInside(frame);
    // On a screen with room for both, the scenario window beside the
    // project window rather than over its list and buttons.
    m_wndMdiClient->PlaceBesideOthers(frame);
    frame->setWindowTitle(view->windowTitle());
    m_wndMdiClient->setActiveSubWindow(frame);
    // Shown, it was made active still untitled: the frame's title names it now.
    UpdateFrameTitle();
    // A view renamed while open (New Scenario, Save As) renames the frame's title with it.
    connect(frame, &QWidget::windowTitleChanged, this, [this, frame] {
        if (frame == MDIGetActive())
            UpdateFrameTitle();
    });
    connect(frame, &QObject::destroyed, this, [this] {
        if (m_wndMdiClient->subWindowList().isEmpty())
            OnChildActivated(nullptr);
    });
    return frame;
}

CChildFrame* CMainFrame::MDIGetActive() const
{
    auto* f = qobject_cast<CChildFrame*>(m_wndMdiClient->currentSubWindow());
    return f && !f->IsClosing() ? f : nullptr;
}

void CMainFrame::OnChildActivated(QMdiSubWindow* window)
{
    auto* child = qobject_cast<CChildFrame*>(window);
    if (!child) {
        // Also sent when the whole program loses the focus: keep the child's
        // menu while one is open.
        bool anyOpen = false;
        for (QMdiSubWindow* w : m_wndMdiClient->subWindowList())
            if (auto* f = qobject_cast<CChildFrame*>(w); f && !f->IsClosing())
                anyOpen = true;
        if (anyOpen)
            return;
        ShowMenu(IDR_MAINFRAME);
        UpdateFrameTitle();
        return;
    }
    const int kind = child->GetDocTemplate() ? child->GetDocTemplate()->GetResourceId() : 0;
    if (kind == 0) {
        // A file shown in our text window: the menus of the window under it stay.
        UpdateFrameTitle();
        return;
    }
    ShowMenu(EnsureMenu(kind) ? kind : IDR_MAINFRAME);
    const int shown = ToolbarForKind(kind);
    for (int id : {IDR_MAINFRAME, IDR_SCENARIO, IDR_PLOT})
        if (QToolBar* bar = GetToolBar(id)) {
            // Buttons before the bar shows: it is laid out once, not again on its show.
            if (id == shown && bar->actions().isEmpty())
                FillToolBar(bar, id);
            bar->setVisible(id == shown);
        }
    UpdateToolbarUI();
    UpdateFrameTitle();
}

void CMainFrame::UpdateFrameTitle()
{
    QString title = LoadResourceString(IDR_MAINFRAME);
    if (CChildFrame* child = MDIGetActive(); child && !child->windowTitle().isEmpty())
        title += QStringLiteral(" - ") + child->windowTitle();
    setWindowTitle(title);
}

std::vector<CCmdTarget*> CMainFrame::GetCommandRoute() const
{
    std::vector<CCmdTarget*> route;
    if (CChildFrame* child = MDIGetActive()) {
        route.push_back(child->GetViewTarget());
        route.push_back(child);
    }
    route.push_back(const_cast<CMainFrame*>(this));
    route.push_back(&theApp);
    return route;
}

CCmdUI CMainFrame::GetCommandUI(int id) const
{
    // A command of another window's menu is not there for the user: its
    // toolbar button and key are disabled too (Delete Project with no
    // project window open would act on the project last closed).
    if (m_menuBarCommands.count(id) && !IsOnShownMenu(id)) {
        CCmdUI ui(id);
        ui.Enable(false);
        return ui;
    }
    return RouteCommandUI(GetCommandRoute(), id);
}

bool CMainFrame::IsOnShownMenu(int id) const
{
    auto it = m_menuItems.find(m_nShownMenu);
    if (it == m_menuItems.end())
        return false;
    for (const QAction* a : it->second)
        if (CommandOf(a) == id)
            return true;
    return false;
}

bool CMainFrame::SendCommand(int id)
{
    // As from a menu: a command whose item would be disabled is not run.
    if (!GetCommandUI(id).m_bEnabled)
        return false;
    return RouteCommand(GetCommandRoute(), id);
}

void CMainFrame::UpdateMenuPopup(QMenu* menu)
{
    const QList<QAction*> items = menu->actions();
    for (QAction* a : items) {
        const int id = CommandOf(a);
        if (id == 0 || a->property(kGrayedProperty).toBool())
            continue;
        const CCmdUI ui = GetCommandUI(id);
        a->setEnabled(ui.m_bEnabled);
        a->setCheckable(ui.m_nCheck != 0);
        a->setChecked(ui.m_nCheck != 0);
        // A greyed item gets no status-bar prompt when pointed at: its prompt
        // (for some, why it is greyed) shows as its tool tip instead.
        a->setToolTip(ui.m_bEnabled ? QString() : a->statusTip());
    }
    menu->setToolTipsVisible(true);
    if (ContainsCommand(menu, ID_WINDOW_CASCADE))
        UpdateWindowList(menu);
}

bool CMainFrame::ContainsCommand(const QMenu* menu, int id)
{
    for (QAction* a : menu->actions())
        if (CommandOf(a) == id)
            return true;
    return false;
}

void CMainFrame::UpdateWindowList(QMenu* menu)
{
    // The open windows, numbered, the active one checked; choosing one
    // brings it to the front.
    for (QAction* a : menu->actions())
        if (a->property(kWindowListProperty).toBool())
            delete a;
    const QList<QMdiSubWindow*> windows = m_wndMdiClient->subWindowList();
    if (windows.isEmpty())
        return;
    QAction* sep = menu->addSeparator();
    sep->setProperty(kWindowListProperty, true);
    int n = 0;
    for (QMdiSubWindow* w : windows) {
        ++n;
        const QString title = w->windowTitle().replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* a = menu->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title)
                                            : QStringLiteral("%1 %2").arg(n).arg(title));
        a->setProperty(kWindowListProperty, true);
        a->setCheckable(true);
        a->setChecked(w == m_wndMdiClient->activeSubWindow());
        QPointer<QMdiSubWindow> target(w);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target) {
                if (target->isMinimized())
                    target->showNormal();
                m_wndMdiClient->setActiveSubWindow(target);
            }
        });
    }
}

void CMainFrame::UpdateToolbarUI()
{
    for (QAction* a : m_accelerators)
        a->setEnabled(GetCommandUI(CommandOf(a)).m_bEnabled);
    for (int id : {IDR_MAINFRAME, IDR_SCENARIO, IDR_PLOT}) {
        QToolBar* bar = GetToolBar(id);
        if (!bar || bar->isHidden())
            continue;
        for (QAction* a : bar->actions()) {
            const int cmd = CommandOf(a);
            if (cmd == 0)
                continue;
            const CCmdUI ui = GetCommandUI(cmd);
            a->setEnabled(ui.m_bEnabled);
            a->setCheckable(ui.m_nCheck != 0);
            a->setChecked(ui.m_nCheck != 0);
        }
    }
}

void CMainFrame::OnIdle()
{
    UpdateToolbarUI();
    UpdateMenuBarUI();
    OnUpdateClock();
}

void CMainFrame::OnUpdateClock()
{
    if (!m_panes[0])
        return;
    const QTime now = QTime::currentTime();
    m_panes[m_nClockPane]->setText(QString::fromStdString(ClockText(now.hour(), now.minute())));
    // The project's name while its window is open; the open scenario's.
    const std::string project = theApp.GetProjectTemplate()->GetFirstFrame() ? theApp.Project().GetName() : "";
    const auto* scenario = dynamic_cast<const CScenarioView*>(theApp.GetScenarioTemplate()->GetFirstView());
    m_panes[0]->setText(
        QString::fromStdString(StatusProjectText(project, scenario ? scenario->GetScenarioName() : std::string())));
}

CSplashWnd* CMainFrame::GetSplash() const { return m_pSplash && m_pSplash->IsShowing() ? m_pSplash.data() : nullptr; }

QString CMainFrame::GetPaneText(int pane) const
{
    return pane >= 0 && pane < 5 && m_panes[pane] ? m_panes[pane]->text() : QString();
}

void CMainFrame::OpenTextViewer(CTextViewer* viewer)
{
    // A modal dialog (the project summary) keeps the MDI area from input: the
    // viewer is a window of that dialog while it is open, on top and usable,
    // and moves into the MDI area when it closes.
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!modal) {
        AddChildFrame(nullptr, viewer);
        return;
    }
    viewer->setParent(modal, Qt::Window);
    viewer->resize(viewer->sizeHint().boundedTo(ScreenRoom(modal)));
    PlaceOnScreen(viewer, modal->frameGeometry().center());
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    const QPointer<CTextViewer> guard(viewer);
    connect(modal, &QDialog::finished, this, [this, guard, modal] {
        if (guard && guard->parentWidget() == modal)
            AddChildFrame(nullptr, guard);
    });
}

void CMainFrame::OpenHelp() { CurrentPrompter().openInViewer({theApp.m_strHelpFilePath}); }

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Closing would end the engine with the run's end unrun.
    if (RefuseWhileRunning(this, theApp.Run().engine)) {
        event->ignore();
        return;
    }
    if (theApp.IsScenarioOpen()) {
        CChildFrame* active = MDIGetActive();
        if (!active || active->GetDocTemplate() != theApp.GetScenarioTemplate()) {
            // Exit from another window goes to the scenario window first, so
            // that its question is asked where its menus are.
            active = theApp.GetScenarioTemplate()->GetFirstFrame();
            if (active)
                m_wndMdiClient->setActiveSubWindow(active);
        }
        // The scenario's Exit asks "Save before closing?"; Cancel keeps everything open.
        CCmdTarget* view = active ? active->GetViewTarget() : nullptr;
        if (view && !view->CanCloseFrame()) {
            event->ignore();
            return;
        }
    }
    theApp.CloseAllDocumentWindows();
    SaveWindowPlacement(*this, kPlacementName);
    event->accept();
}

bool CMainFrame::RestorePlacement() { return RestoreWindowPlacement(*this, kPlacementName); }

void CMainFrame::OnDeleteProject()
{
    if (RefuseWhileRunning(this, theApp.Run().engine))
        return;
    // Deleting the folder under an open scenario would take the scenario's
    // files and its working backup with it.
    if (theApp.IsScenarioOpen()) {
        NivorMessageBox(this, "A scenario is open.\nExit the scenario before deleting the project.",
                        "Delete Project", MB_OK | MB_ICONWARNING);
        return;
    }
    // Only a project folder goes to the trash, never a folder the settings
    // happen to name (a home or root folder).
    const std::string dir = theApp.Project().GetFolder();
    if (CanEnter(dir) && nivor::FindPathNoCase(nivor::JoinPath(dir, "Project.qvp")).empty()) {
        NivorMessageBox(this, dir + "\nholds no Project.qvp and is not a project folder.\nNothing was deleted.",
                        "Delete Project", MB_OK | MB_ICONWARNING);
        return;
    }
    // A folder holding other projects (a projects folder made a project by
    // mistake) is never trashed with all of them.
    for (const std::string& sub : nivor::FindFilesToList(dir, "*", nivor::FindKind::Folders)) {
        if (sub != "." && sub != ".." &&
            !nivor::FindPathNoCase(nivor::JoinPath(nivor::JoinPath(dir, sub), "Project.qvp")).empty()) {
            NivorMessageBox(this, dir + "\nholds the project \"" + sub + "\".\nNothing was deleted.", "Delete Project",
                            MB_OK | MB_ICONWARNING);
            return;
        }
    }
    // Its scenarios are held until the project is gone: one open in another
    // workbench keeps the project.
    const nivor::ScenarioHolds held = HoldForCommand(nivor::ProjectScenarioDirs(dir));
    if (RefuseHeldElsewhere(this, held, "The project was not deleted.", "Delete Project"))
        return;
    if (!GoAheadUnprotected(this, held,
                            "If one is open there, deleting the project takes that workbench's unsaved changes with "
                            "it. Delete the project anyway?",
                            "Delete Project"))
        return;
    // Enter keeps the project: only a click on Delete Project deletes it.
    if (AskBeforeDestroying(this, "Delete Current Project?\n" + dir, "Delete Project",
                            MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, IDOK, "Delete Project") != IDOK)
        return;
    theApp.GetProjectTemplate()->CloseAllDocuments();
    if (!CanEnter(dir))
        return;
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::canonical(dir, ec);
    if (ec)
        return;
    const nivor::FileResult moved = nivor::MoveToTrash(full.string(), "Project.qvp");
    if (!moved.ok)
        NivorMessageBox(this, "The project could not be moved to the trash:\n" + moved.error, "Delete Project",
                        MB_OK | MB_ICONWARNING);
}
