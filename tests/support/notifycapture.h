#ifndef TESTS_SUPPORT_NOTIFYCAPTURE_H
#define TESTS_SUPPORT_NOTIFYCAPTURE_H

// Collects the nivor::Notify messages of one test and puts the previous
// sink back when it goes.

#include "shared/notify.h"

#include <string>
#include <vector>

class NotifyCapture {
public:
    NotifyCapture()
    {
        m_previous = nivor::SetNotifySink([this](const nivor::Notification& n) { messages.push_back(n); });
    }
    ~NotifyCapture() { nivor::SetNotifySink(m_previous); }
    NotifyCapture(const NotifyCapture&) = delete;
    NotifyCapture& operator=(const NotifyCapture&) = delete;

    // The messages' texts, in order.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const nivor::Notification& n : messages)
            out.push_back(n.text);
        return out;
    }

    std::vector<nivor::Notification> messages;

private:
    nivor::NotifySink m_previous;
};

#endif
