/*
 * Guards a flag with a mutex and a condition variable; a manual-reset event wakes all its waiters,
 * an auto-reset one lets a single wait through.
 */
#include "shared/cancelevent.h"

#include <chrono>

void CEvent::Set()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = true;
    }
    if (m_manual)
        m_cv.notify_all();
    else
        m_cv.notify_one();
}

void CEvent::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = false;
}

bool CEvent::Wait(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto isSet = [this] { return m_set; };
    if (timeoutMs < 0)
        m_cv.wait(lock, isSet);
    else if (!m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSet))
        return false;
    // Still under the lock, so no second waiter can see the same Set.
    if (!m_manual)
        m_set = false;
    return true;
}

bool CEvent::IsSet() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_set;
}
