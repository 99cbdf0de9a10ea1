#ifndef SHARED_CANCELEVENT_H
#define SHARED_CANCELEVENT_H

// A small event in the manner of the Windows event object, as the run
// workers use it to learn of a cancel (the run's, in RunState): Set wakes one
// waiter and, for an auto-reset event, the wait that sees it clears it
// again; a manual-reset event stays set until Reset. Thread-safe.

#include <condition_variable>
#include <mutex>

class CEvent {
public:
    explicit CEvent(bool initiallySet = false, bool manualReset = false)
        : m_set(initiallySet), m_manual(manualReset) {}
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    void Set();
    void Reset();
    // True when the event is (or becomes) set within timeoutMs (< 0: no
    // limit; 0: a poll). An auto-reset event is cleared by the wait that
    // returns true.
    bool Wait(int timeoutMs = -1);
    // Looks without clearing.
    bool IsSet() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_set;
    bool m_manual;
};

#endif
