#ifndef APP_MAINFRAME_H
#define APP_MAINFRAME_H

// The workbench's main window: an MDI frame holding the project, scenario
// and chart windows. It shows menu 128 while no child window exists and the
// active child's menu otherwise, swaps toolbars 128/130/101 with the active
// child, and keeps the status bar (pane 0 project and scenario names, CAP,
// NUM, SCRL, pane 4 the clock). Commands from menus, toolbars and keys go
// along GetCommandRoute(); an item no target handles is disabled.

#include "app/cmdtarget.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <set>
#include <vector>

class CChildFrame;
class CTextViewer;
class CDocTemplate;
class CMdiClient;
class QAction;
class QLabel;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;

namespace nivor {
struct MenuNode;
}

class CSplashWnd;

class CMainFrame : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    static constexpr int kClockPeriodMs = 10000;

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds menus, toolbars, accelerators, status bar and background from
    // the resources, and shows the splash when asked; false when one is missing.
    bool LoadFrame(int resourceId, bool showSplash);
    // The splash it showed while it is showing, or null.
    CSplashWnd* GetSplash() const;

    CMdiClient* MdiClient() const { return m_wndMdiClient; }
    CChildFrame* AddChildFrame(CDocTemplate* templ, QWidget* view);
    // Where a text file the desktop cannot open is shown (the viewer's opener).
    void OpenTextViewer(CTextViewer* viewer);
    // The active (or last active) child window, or null.
    CChildFrame* MDIGetActive() const;

    // Active view, its child frame, this frame, the application.
    std::vector<CCmdTarget*> GetCommandRoute() const;
    // Sends a command along the route; false when it is disabled or unhandled.
    bool SendCommand(int id);
    // A command that a menu bar holds but the one now shown does not is
    // disabled, whoever handles it.
    CCmdUI GetCommandUI(int id) const;

    // What opening a popup does: updates its items from the command route.
    void UpdateMenuPopup(QMenu* menu);
    // Toolbar buttons and accelerators, as the idle time does it.
    void UpdateToolbarUI();
    // Grays the menu bar's entries that have no enabled item.
    void UpdateMenuBarUI();
    // Size, position and state from the last run; false when none was saved.
    bool RestorePlacement();
    // The accelerator of `key` ("Ctrl+N"), or null.
    QAction* FindAccelerator(const QString& key) const;

    // Refreshes the clock pane and pane 0.
    void OnUpdateClock();
    QString GetPaneText(int pane) const;

    int GetShownMenuId() const { return m_nShownMenu; }
    QToolBar* GetToolBar(int id) const;
    // The top-level popup of menu `menuId` whose text is `text` ("&File").
    QMenu* FindPopup(int menuId, const QString& text) const;
    // The menu item of `command` in menu `menuId` (first found).
    QAction* FindMenuAction(int menuId, int command) const;

    void OnDeleteProject();

    int m_nClockPane = 4;
    QToolBar* m_wndProjectBar = nullptr;  // 128
    QToolBar* m_wndScenarioBar = nullptr; // 130
    QToolBar* m_wndPlotBar = nullptr;     // 101

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void AddMenuNodes(QMenu* menu, const std::vector<nivor::MenuNode>& nodes, std::vector<QAction*>& all);
    QAction* MakeCommandAction(int id, const std::string& text, QObject* parent);
    // Builds menu `id` unless built; true when it has top-level entries.
    bool EnsureMenu(int id);
    QToolBar* BuildToolBar(int id, bool filled);
    void FillToolBar(QToolBar* bar, int id);
    void ShowMenu(int id);
    bool IsOnShownMenu(int id) const;
    void OnChildActivated(QMdiSubWindow* window);
    void OnIdle();
    void UpdateFrameTitle();
    void OpenHelp();
    bool AnyItemEnabled(const QMenu* menu) const;
    static bool ContainsCommand(const QMenu* menu, int id);
    void UpdateWindowList(QMenu* menu);

    CMdiClient* m_wndMdiClient;
    std::map<int, std::vector<QAction*>> m_menuTops;  // top-level entries of each menu
    std::map<int, std::vector<QAction*>> m_menuItems; // every item of each menu
    std::set<int> m_menuBarCommands;                  // every command of the four menu bars
    std::vector<QAction*> m_accelerators;
    int m_nShownMenu = 0;
    QLabel* m_panes[5] = {};
    QTimer* m_clockTimer = nullptr;
    QTimer* m_idleTimer = nullptr;
    QPointer<CSplashWnd> m_pSplash;
};

#endif
