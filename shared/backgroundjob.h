#ifndef SHARED_BACKGROUNDJOB_H
#define SHARED_BACKGROUNDJOB_H

// The workbench's one way to do work beside the thread that asks for it.
// A job runs a function on a thread of its own and keeps what it handed
// back: plain data, or the exception it threw, which Take() rethrows on the
// caller's thread. `ended` runs on the job's thread as its last step, once
// the outcome is ready: a window queues a call to the GUI thread there
// (platform/queuedcall.h) and takes the value in that call. Cancelling is
// the work's own flag, which it polls; the destructor waits for the work.
// Many cases at once: shared/casepool.h.
//
//   nivor::BackgroundJob<std::vector<Entry>> read;
//   read.Start([dir] { return ReadEntries(dir); }, [w] { QueueCall(w, [w] { w->Fill(w->read.Take()); }); });

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace nivor {

// The thread, the end flag and the carried exception, shared by every job.
class BackgroundThread {
public:
    BackgroundThread() = default;
    ~BackgroundThread() { Join(); }
    BackgroundThread(const BackgroundThread&) = delete;
    BackgroundThread& operator=(const BackgroundThread&) = delete;

    // Runs work on a new thread (after waiting for an earlier one); an
    // exception of work is kept for Rethrow. ended runs last, on that thread.
    void Start(std::function<void()> work, std::function<void()> ended);
    // True when the work has ended within timeoutMs (< 0: no limit); true
    // also when nothing was started.
    bool WaitFor(int timeoutMs);
    // Waits for the thread; a no-op on the job's own thread (from `ended`).
    void Join();
    // The work's exception, if it threw (after Join).
    void Rethrow();

private:
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_endedCv;
    bool m_ended = true;
    std::exception_ptr m_error;
};

template <class T>
class BackgroundJob {
public:
    BackgroundJob() = default;
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    void Start(std::function<T()> work, std::function<void()> ended = {})
    {
        m_thread.Join();
        m_value.reset();
        m_thread.Start(
            [this, work = std::move(work)] {
                if constexpr (std::is_void_v<T>) {
                    work();
                    m_value.emplace();
                } else {
                    m_value.emplace(work());
                }
            },
            std::move(ended));
    }

    bool WaitFor(int timeoutMs) { return m_thread.WaitFor(timeoutMs); }

    // Waits for the work; its value, or its exception rethrown here.
    T Take()
    {
        m_thread.Join();
        m_thread.Rethrow();
        if constexpr (!std::is_void_v<T>) {
            T value = std::move(*m_value);
            m_value.reset();
            return value;
        }
    }

private:
    using Slot = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Slot> m_value;
    BackgroundThread m_thread;  // last: destroyed (joined) first, before the value
};

} // namespace nivor

#endif
