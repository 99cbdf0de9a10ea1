#include "platform/prompter.h"

#include "platform/beforebox.h"
#include "platform/qtprompter.h"
#include "shared/fileops.h"
#include "shared/filesteps.h"
#include "shared/notify.h"
#include "shared/paths.h"

#include <cstdlib>
#include <set>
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

int AskBeforeDestroying(QWidget* owner, const std::string& text, const std::string& caption, unsigned style,
                        int destroys, const std::string& destroyWords, std::vector<ButtonWords> otherWords)
{
    MessageRequest r;
    r.text = text;
    r.caption = caption;
    r.style = style;
    r.owner = owner;
    r.destroys = destroys;
    r.words = std::move(otherWords);
    r.words.push_back({destroys, destroyWords});
    return ask(r);
}

std::vector<int> ButtonAnswers(unsigned style)
{
    switch (style & MB_BUTTONMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    default: return {IDOK};
    }
}

std::vector<std::string> ButtonsShown(const MessageRequest& r)
{
    std::vector<std::string> shown;
    for (const int answer : ButtonAnswers(r.style)) {
        std::string text = answer == IDOK ? "OK" : answer == IDCANCEL ? "Cancel" : answer == IDYES ? "Yes" : "No";
        for (const ButtonWords& w : r.words)
            if (w.answer == answer && !w.text.empty())
                text = w.text;
        shown.push_back(std::move(text));
    }
    return shown;
}

int DefaultAnswer(unsigned style)
{
    const std::vector<int> answers = ButtonAnswers(style);
    const std::size_t k = (style & MB_DEFMASK) >> 8;
    return answers[k < answers.size() ? k : 0];
}

int DefaultAnswer(const MessageRequest& r)
{
    const int answer = DefaultAnswer(r.style);
    return answer == r.destroys && r.destroys != 0 ? ClosingAnswer(r) : answer;
}

int ClosingAnswer(const MessageRequest& r)
{
    const int answer = ClosingAnswer(r.style);
    if (answer != r.destroys || r.destroys == 0)
        return answer;
    // The box's other answer: a question of one button cannot destroy.
    for (const int other : ButtonAnswers(r.style))
        if (other != r.destroys)
            return other;
    return answer;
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
    std::set<std::string> refused;
    for (;;) {
        const std::vector<std::string> chosen = CurrentPrompter().chooseFiles(r);
        if (chosen.empty())
            return {};
        const std::string path = chosen.front();
        if (!r.overwritePrompt)
            return path;
        // The chooser leaves the question to this path, so that it names
        // the answer that replaces (prompter.h) as every such question does.
        // A folder of that name is no file to replace: the write then fails
        // and says so.
        const bool present = nivor::EntryPresent(path) && !nivor::IsDirectory(path);
        const std::string other = present ? path : nivor::OtherCaseSpelling(path);
        if (other.empty())
            return path;
        const std::string text = nivor::PathName(path) + " already exists" +
                                 (other == path ? std::string() : " as " + nivor::PathName(other)) +
                                 ".\nDo you want to replace it?";
        if (AskBeforeDestroying(r.owner, text, r.title.empty() ? "NIVOR2" : r.title,
                                MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, IDYES, "Replace") == IDYES)
            return other;
        // Chosen again, a refused name is asked about again (the user may
        // have changed their mind); refused a second time, it is taken as a
        // cancel: a chooser that offers nothing else (a script, a stuck
        // dialog) is not asked for ever.
        if (!refused.insert(path).second)
            return {};
        r.initialDir = nivor::PathFolder(path);
        r.initialName = nivor::PathName(path);
    }
}

void NotifyThroughPrompter(const nivor::Notification& n)
{
    NivorMessageBox(nullptr, n.text, n.caption, MB_OK | iconStyle(n.icon));
}
