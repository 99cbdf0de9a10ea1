/*
 * Registers lambda handlers on targets, sends command ids along a route of them, and checks which
 * handler runs and what enabled or checked state comes back.
 */
#include "app/cmdtarget.h"

#include <gtest/gtest.h>

TEST(CmdTarget, FirstTargetOnTheRouteHandlesTheCommand)
{
    CCmdTarget view, frame, app;
    std::vector<std::string> calls;
    view.OnCommand(1, [&] { calls.push_back("view 1"); });
    frame.OnCommand(1, [&] { calls.push_back("frame 1"); });
    app.OnCommand(2, [&] { calls.push_back("app 2"); });
    // Command 2 has no handler in the view or the frame, so it must step over the null entry to
    // reach the app.
    const std::vector<CCmdTarget*> route = {&view, nullptr, &frame, &app};
    EXPECT_TRUE(RouteCommand(route, 1));
    EXPECT_TRUE(RouteCommand(route, 2));
    EXPECT_FALSE(RouteCommand(route, 3));
    // The frame handles 1 as well, but the view comes first and ends the route.
    EXPECT_EQ(calls, (std::vector<std::string>{"view 1", "app 2"}));
}

TEST(CmdTarget, UpdateStateComesFromTheRoute)
{
    CCmdTarget view, app;
    app.OnCommand(10, [] {});
    app.OnUpdateCommandUI(11, [](CCmdUI* ui) { ui->Enable(false); });
    // With a command handler present, a disabled 11 comes from its update handler and not from
    // lacking a handler.
    app.OnCommand(11, [] {});
    view.OnUpdateCommandUI(12, [](CCmdUI* ui) { ui->SetCheck(1); });
    view.OnUpdateCommandUI(13, [](CCmdUI* ui) { ui->ContinueRouting(); });
    app.OnUpdateCommandUI(13, [](CCmdUI* ui) { ui->Enable(false); });
    const std::vector<CCmdTarget*> route = {&view, &app};

    EXPECT_TRUE(RouteCommandUI(route, 10).m_bEnabled);  // a handler: enabled
    EXPECT_FALSE(RouteCommandUI(route, 11).m_bEnabled); // its update handler disables it
    EXPECT_EQ(RouteCommandUI(route, 12).m_nCheck, 1);
    EXPECT_FALSE(RouteCommandUI(route, 13).m_bEnabled); // the view passed it on
    EXPECT_FALSE(RouteCommandUI(route, 99).m_bEnabled); // nobody handles it: disabled
}
