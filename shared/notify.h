#ifndef SHARED_NOTIFY_H
#define SHARED_NOTIFY_H

// A way for code without a user interface (records, soil properties, dates)
// to show a message: the workbench installs a sink that opens a message box,
// oldfeed and tests install their own. Without a sink, messages go to stderr.

#include <functional>
#include <string>

namespace nivor {

enum class NotifyIcon { None, Information, Warning, Error, Question, Exclamation };

struct Notification {
    std::string text;
    std::string caption = "NIVOR2";
    NotifyIcon icon = NotifyIcon::Information;
};

using NotifySink = std::function<void(const Notification&)>;

// Installs a sink and returns the previous one (so a test can put it back).
NotifySink SetNotifySink(NotifySink sink);
void Notify(const Notification& n);
inline void Notify(const std::string& text, NotifyIcon icon, const std::string& caption = "NIVOR2")
{
    Notify(Notification{text, caption, icon});
}

} // namespace nivor

#endif
