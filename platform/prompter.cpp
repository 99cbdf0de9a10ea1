#include "platform/prompter.h"

#include "platform/beforebox.h"
#include "platform/qtprompter.h"
#include "shared/notify.h"
#include "shared/paths.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace {
Prompter* g_prompter = nullptr;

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

BeforeBoxHook& beforeBox()
{
    static BeforeBoxHook hook; // GUI thread only
    return hook;
}

int ask(MessageRequest& r)
{
    // A copy: the hook may put another in its place while it runs.
    if (const BeforeBoxHook hook = beforeBox())
        hook(r);
    return CurrentPrompter().messageBox(r);
}
} // namespace

BeforeBoxHook SetBeforeBoxHook(BeforeBoxHook hook) { return std::exchange(beforeBox(), std::move(hook)); }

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
    return ask(r);
}

int NivorMessageBox(QWidget* owner, const std::string& text, const std::string& caption, unsigned style)
{
    MessageRequest r;
    r.text = text;
    r.caption = caption;
    r.style = style;
    r.owner = owner;
    return ask(r);
}

int DefaultAnswer(unsigned style)
{
    std::vector<int> answers;
    switch (style & MB_BUTTONMASK) {
    case MB_OKCANCEL: answers = {IDOK, IDCANCEL}; break;
    case MB_YESNOCANCEL: answers = {IDYES, IDNO, IDCANCEL}; break;
    case MB_YESNO: answers = {IDYES, IDNO}; break;
    default: answers = {IDOK}; break;
    }
    const std::size_t k = (style & MB_DEFMASK) >> 8;
    return answers[k < answers.size() ? k : 0];
}

int ClosingAnswer(unsigned style)
{
    switch (style & MB_BUTTONMASK) {
    case MB_YESNO: return IDNO;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL: return IDCANCEL;
    default: return IDOK;
    }
}

std::string ChooseSaveFile(const FileRequest& request)
{
    FileRequest r = request;
    r.save = true;
    for (;;) {
        const std::vector<std::string> chosen = CurrentPrompter().chooseFiles(r);
        if (chosen.empty())
            return {};
        const std::string path = chosen.front();
        const std::string other = r.overwritePrompt ? nivor::OtherCaseSpelling(path) : std::string();
        if (other.empty())
            return path;
        const std::string text = nivor::PathName(path) + " already exists as " + nivor::PathName(other) +
                                 ".\nDo you want to replace it?";
        if (NivorMessageBox(r.owner, text, r.title.empty() ? "NIVOR2" : r.title,
                            MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES)
            return other;
        r.initialDir = nivor::PathFolder(path);
        r.initialName = nivor::PathName(path);
    }
}

void NotifyThroughPrompter(const nivor::Notification& n)
{
    NivorMessageBox(nullptr, n.text, n.caption, MB_OK | iconStyle(n.icon));
}
