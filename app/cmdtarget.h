#ifndef APP_CMDTARGET_H
#define APP_CMDTARGET_H

// Commands by id. A window, frame or the application registers handlers;
// a command goes to the first target of the route (active view, its child
// frame, the main frame, the application) that handles it. Menus and
// toolbars ask the same route whether an item is enabled or checked:
//
//   OnCommand(ID_DELETE_PROJECT, [this] { OnDeleteProject(); });
//   OnUpdateCommandUI(ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) { ui->SetCheck(visible); });

#include <functional>
#include <map>
#include <vector>

class CCmdUI {
public:
    explicit CCmdUI(int id) : m_nID(id) {}
    void Enable(bool on = true) { m_bEnabled = on; }
    void SetCheck(int check = 1) { m_nCheck = check; }
    // An update handler that calls this lets the route ask the next target.
    void ContinueRouting() { m_bContinueRouting = true; }

    int m_nID;
    bool m_bEnabled = true;
    int m_nCheck = 0;
    bool m_bContinueRouting = false;
};

class CCmdTarget {
public:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(CCmdUI*)>;

    virtual ~CCmdTarget() = default;

    void OnCommand(int id, Handler handler);
    void OnUpdateCommandUI(int id, UpdateHandler handler);
    bool HasCommandHandler(int id) const;
    bool HasUpdateHandler(int id) const;

    // Runs this target's handler of `id`; false when it has none.
    virtual bool OnCmdMsg(int id);
    // Runs this target's update handler of `id`; false when it has none.
    virtual bool OnUpdateCmdUI(CCmdUI& ui);

    // Asked before the frame holding this view closes; false keeps it open.
    virtual bool CanCloseFrame() { return true; }
    // The frame holding this view closes without asking it (CanCloseFrame
    // is not called): what an asked close would clean up goes here.
    virtual void OnForcedClose() {}

private:
    std::map<int, Handler> m_handlers;
    std::map<int, UpdateHandler> m_updateHandlers;
};

// Sends `id` along the route (null entries skipped); false when no target handles it.
bool RouteCommand(const std::vector<CCmdTarget*>& route, int id);

// The enabled and checked state of `id` along the route: the first update
// handler decides; without one, the item is enabled when some target
// handles the command and disabled when none does.
CCmdUI RouteCommandUI(const std::vector<CCmdTarget*>& route, int id);

#endif
