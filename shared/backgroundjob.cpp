/*
 * Runs work on one thread and publishes its end flag and exception under a mutex. WaitFor sees the
 * end of the work, Join the end of the thread, `ended` included.
 */
#include "shared/backgroundjob.h"

#include <chrono>

namespace nivor {

void BackgroundThread::Start(std::function<void()> work, std::function<void()> ended)
{
    // Assigning to a thread that is still joinable would terminate the program.
    Join();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = false;
        m_error = nullptr;
    }
    m_thread = std::thread([this, work = std::move(work), ended = std::move(ended)] {
        std::exception_ptr error;
        try {
            work();
        } catch (...) {
            // An exception that left the thread function would terminate the program.
            error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_error = error;
            m_ended = true;
        }
        m_endedCv.notify_all();
        if (ended)
            ended();
    });
}

bool BackgroundThread::WaitFor(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (timeoutMs < 0) {
        m_endedCv.wait(lock, [this] { return m_ended; });
        return true;
    }
    return m_endedCv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_ended; });
}

void BackgroundThread::Join()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void BackgroundThread::Rethrow()
{
    std::exception_ptr error;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Taking the exception out means a second call throws nothing.
        error = std::exchange(m_error, nullptr);
    }
    if (error)
        std::rethrow_exception(error);
}

} // namespace nivor
