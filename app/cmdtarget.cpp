/*
 * Keeps each target's handlers in two maps keyed by command id, one to run commands and one to
 * report their state. The Route functions walk the targets in the order given and stop at the
 * first that answers. Registering an id again on the same target replaces its earlier handler.
 */
#include "app/cmdtarget.h"

#include <utility>

void CCmdTarget::OnCommand(int id, Handler handler) { m_handlers[id] = std::move(handler); }

void CCmdTarget::OnUpdateCommandUI(int id, UpdateHandler handler) { m_updateHandlers[id] = std::move(handler); }

bool CCmdTarget::HasCommandHandler(int id) const { return m_handlers.count(id) != 0; }

bool CCmdTarget::HasUpdateHandler(int id) const { return m_updateHandlers.count(id) != 0; }

bool CCmdTarget::OnCmdMsg(int id)
{
    auto it = m_handlers.find(id);
    if (it == m_handlers.end())
        return false;
    // A copy: the handler may close the window that owns this target.
    Handler h = it->second;
    h();
    return true;
}

bool CCmdTarget::OnUpdateCmdUI(CCmdUI& ui)
{
    auto it = m_updateHandlers.find(ui.m_nID);
    if (it == m_updateHandlers.end())
        return false;
    // Cleared for each target, since the same `ui` travels the whole route and an earlier handler
    // may have set it.
    ui.m_bContinueRouting = false;
    it->second(&ui);
    return !ui.m_bContinueRouting;
}

bool RouteCommand(const std::vector<CCmdTarget*>& route, int id)
{
    for (CCmdTarget* t : route)
        if (t && t->OnCmdMsg(id))
            return true;
    return false;
}

CCmdUI RouteCommandUI(const std::vector<CCmdTarget*>& route, int id)
{
    CCmdUI ui(id);
    for (CCmdTarget* t : route)
        if (t && t->OnUpdateCmdUI(ui))
            return ui;
    bool handled = false;
    for (CCmdTarget* t : route)
        if (t && t->HasCommandHandler(id))
            handled = true;
    // Overrides what a handler that passed the question on chose for enabling; a check mark it set
    // stays.
    ui.m_bEnabled = handled;
    return ui;
}
