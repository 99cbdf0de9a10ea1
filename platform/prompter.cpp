#include "platform/prompter.h"

#include "platform/qtprompter.h"
#include "shared/notify.h"

#include <cstdlib>
#include <utility>

namespace {
Prompter* g_prompter = nullptr;
FatalHandler g_fatalHandler = nullptr;

unsigned iconStyle(nivor::NotifyIcon icon)
{
    switch (icon) {
    case nivor::NotifyIcon::Information: return MB_ICONINFORMATION;
    case nivor::NotifyIcon::Warning: return MB_ICONWARNING;
    case nivor::NotifyIcon::Error: return MB_ICONERROR;
    case nivor::NotifyIcon::Question: return MB_ICONQUESTION;
    case nivor::NotifyIcon::Exclamation: return MB_ICONEXCLAMATION;
    case nivor::NotifyIcon::None: break;
    }
    return 0;
}
} // namespace

Prompter* SetPrompter(Prompter* p) { return std::exchange(g_prompter, p); }

Prompter& CurrentPrompter()
{
    if (!g_prompter) {
        static QtPrompter fallback;
        g_prompter = &fallback;
    }
    return *g_prompter;
}

int AfxMessageBox(const std::string& text, unsigned style)
{
    MessageRequest r;
    r.text = text;
    r.style = style;
    return CurrentPrompter().messageBox(r);
}

int NivorMessageBox(QWidget* owner, const std::string& text, const std::string& caption, unsigned style)
{
    MessageRequest r;
    r.text = text;
    r.caption = caption;
    r.style = style;
    r.owner = owner;
    return CurrentPrompter().messageBox(r);
}

FatalHandler SetFatalHandler(FatalHandler h) { return std::exchange(g_fatalHandler, h); }

void FatalError(const std::string& text, const std::string& caption)
{
    NivorMessageBox(nullptr, text, caption, MB_OK | MB_ICONERROR);
    if (g_fatalHandler)
        g_fatalHandler(text);
    std::exit(EXIT_FAILURE);
}

void ConnectNotifyToPrompter()
{
    nivor::SetNotifySink([](const nivor::Notification& n) {
        NivorMessageBox(nullptr, n.text, n.caption, MB_OK | iconStyle(n.icon));
    });
}
