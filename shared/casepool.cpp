#include "shared/casepool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace nivor {

namespace {

// Threads made once and kept: every run of cases and every chunked map
// hands them its helpers. Made on demand, so a program that never runs
// cases makes none; never ended, since a kept thread may still be waiting
// for work when the program exits.
class KeptThreads {
public:
    static KeptThreads& Instance()
    {
        // A child forked from this process (the tests' stand-in for a
        // workbench killed at a step) has none of these threads, and one of
        // them may have held the lock as it forked: it makes its own and
        // never touches its parent's.
        static const int forks = ::pthread_atfork(nullptr, nullptr, [] { s_current.store(nullptr); });
        (void)forks;
        KeptThreads* threads = s_current.load();
        if (!threads) {
            KeptThreads* made = new KeptThreads;
            threads = s_current.compare_exchange_strong(threads, made) ? made : (delete made, threads);
        }
        return *threads;
    }

    // n calls of task, each taken at once: threads are made until every
    // queued task has a free one.
    void Start(const void* owner, int n, const std::function<void()>& task)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const int missing = static_cast<int>(m_tasks.size()) + n - m_idle;
        for (int k = 0; k < missing; ++k)
            make();
        queue(owner, n, task);
    }

    // Up to n calls of task, as many as there are free threads; the first
    // call makes one fewer than the processors.
    void Offer(const void* owner, int n, const std::function<void()>& task)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_offered) {
            m_offered = true;
            for (int k = m_made; k < LogicalProcessors() - 1; ++k)
                make();
        }
        queue(owner, std::min(n, m_idle - static_cast<int>(m_tasks.size())), task);
    }

    // The owner's tasks that no thread has taken yet: no longer needed.
    void Withdraw(const void* owner)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::erase_if(m_tasks, [owner](const Task& t) { return t.owner == owner; });
    }

    // Called by a task at its end, before it lets its caller go on: the
    // thread counts as free from here, so a caller that starts the next
    // run at once finds it free rather than making another.
    void Free()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (t_serving && !t_freed) {
            t_freed = true;
            ++m_idle;
        }
    }

    int Made()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_made;
    }

private:
    KeptThreads() = default;

    // Under the lock.
    void make()
    {
        std::thread([this] { serve(); }).detach();
        ++m_made;
        ++m_idle;
    }
    void queue(const void* owner, int n, const std::function<void()>& task)
    {
        for (int k = 0; k < n; ++k)
            m_tasks.push_back({owner, task});
        if (n == 1)
            m_ready.notify_one();
        else if (n > 1)
            m_ready.notify_all();
    }

    void serve()
    {
        t_serving = true;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_ready.wait(lock, [this] { return !m_tasks.empty(); });
            std::function<void()> task = std::move(m_tasks.front().work);
            m_tasks.pop_front();
            --m_idle;
            t_freed = false;
            lock.unlock();
            task();
            task = nullptr;
            lock.lock();
            if (!t_freed)
                ++m_idle;
        }
    }

    struct Task {
        const void* owner;
        std::function<void()> work;
    };
    static thread_local bool t_serving, t_freed;
    static std::atomic<KeptThreads*> s_current;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Task> m_tasks;
    int m_made = 0, m_idle = 0;  // idle: made and running no task
    bool m_offered = false;
};

std::atomic<KeptThreads*> KeptThreads::s_current{nullptr};
thread_local bool KeptThreads::t_serving = false;
thread_local bool KeptThreads::t_freed = false;

// One run of cases: what its workers share. Held by every helper handed to
// the kept threads, so a helper that starts after the run is over finds
// it closed and touches nothing of the caller's.
struct Run {
    std::size_t count = 0;
    const std::function<void(std::size_t, int)>* job = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    char* ran = nullptr;
    std::exception_ptr* errors = nullptr;
    std::atomic<std::size_t> next{0}, started{0}, finished{0};
    std::mutex mutex;
    std::condition_variable changed;
    int joined = 0, active = 0;  // helpers that took part, and those at work now
    bool closed = false;         // the caller has returned or is about to
};

void workLoop(Run& run, int worker)
{
    for (;;) {
        if (run.cancel && run.cancel->load())
            break;
        const std::size_t i = run.next++;
        if (i >= run.count)
            break;
        ++run.started;
        run.ran[i] = 1;
        try {
            (*run.job)(i, worker);
        } catch (...) {
            run.errors[i] = std::current_exception();
        }
        ++run.finished;
    }
}

// A helper's whole part: worker numbers firstWorker, firstWorker + 1, ...
// in the order the helpers join.
std::function<void()> helper(const std::shared_ptr<Run>& run, int firstWorker)
{
    return [run, firstWorker] {
        int worker;
        {
            std::lock_guard<std::mutex> lock(run->mutex);
            if (run->closed)
                return;
            worker = firstWorker + run->joined++;
            ++run->active;
        }
        workLoop(*run, worker);
        KeptThreads::Instance().Free();
        {
            std::lock_guard<std::mutex> lock(run->mutex);
            --run->active;
        }
        run->changed.notify_all();
    };
}

// No helper joins after this, and those at work have ended.
void close(Run& run)
{
    {
        std::lock_guard<std::mutex> lock(run.mutex);
        run.closed = true;
    }
    KeptThreads::Instance().Withdraw(&run);
    std::unique_lock<std::mutex> lock(run.mutex);
    run.changed.wait(lock, [&run] { return run.active == 0; });
}

std::shared_ptr<Run> makeRun(std::size_t count, const std::function<void(std::size_t, int)>& job,
                             const std::atomic<bool>* cancel, std::vector<char>& ran,
                             std::vector<std::exception_ptr>& errors)
{
    auto run = std::make_shared<Run>();
    run->count = count;
    run->job = &job;
    run->cancel = cancel;
    run->ran = ran.data();
    run->errors = errors.data();
    return run;
}

} // namespace

int PoolThreadsMade() { return KeptThreads::Instance().Made(); }

void RunCaseJobs(std::size_t count, int workers, const std::function<void(std::size_t, int)>& job,
                 const CaseWatch& watch, std::vector<char>& ran, std::vector<std::exception_ptr>& errors)
{
    const std::shared_ptr<Run> run = makeRun(count, job, watch.cancel, ran, errors);
    const int threads = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(workers, 1)), count));
    if (!watch.waiting) {
        if (threads > 1)
            KeptThreads::Instance().Start(run.get(), threads - 1, helper(run, 1));
        workLoop(*run, 0);
        close(*run);
        return;
    }
    if (threads > 0)
        KeptThreads::Instance().Start(run.get(), threads, helper(run, 0));
    const auto step = std::chrono::milliseconds(std::max(watch.stepMs, 1));
    auto done = [&run] {
        return run->active == 0 && (run->next.load() >= run->count || (run->cancel && run->cancel->load()));
    };
    for (;;) {
        bool ended;
        {
            std::unique_lock<std::mutex> lock(run->mutex);
            ended = run->changed.wait_for(lock, step, done);
        }
        watch.waiting(CaseCounts{run->started.load(), run->finished.load(), count});
        if (ended)
            break;
    }
    close(*run);
}

void RunChunkJobs(std::size_t chunks, const std::function<void(std::size_t)>& job,
                  std::vector<std::exception_ptr>& errors)
{
    const std::function<void(std::size_t, int)> each = [&job](std::size_t k, int) { job(k); };
    std::vector<char> ran(chunks, 0);
    const std::shared_ptr<Run> run = makeRun(chunks, each, nullptr, ran, errors);
    if (chunks > 1)
        KeptThreads::Instance().Offer(run.get(), static_cast<int>(chunks) - 1, helper(run, 1));
    workLoop(*run, 0);
    close(*run);
}

std::size_t ChunkCount(std::size_t count, std::size_t grain, int processors)
{
    if (count == 0)
        return 0;
    const std::size_t most = static_cast<std::size_t>(std::max(processors, 1));
    return std::clamp<std::size_t>(count / std::max<std::size_t>(grain, 1), 1, most);
}

std::pair<std::size_t, std::size_t> ChunkBounds(std::size_t count, std::size_t chunks, std::size_t k)
{
    return {count * k / chunks, count * (k + 1) / chunks};
}

void ForEachChunk(std::size_t count, std::size_t grain, const std::function<void(std::size_t, std::size_t)>& work)
{
    const std::size_t chunks = ChunkCount(count, grain, LogicalProcessors());
    std::vector<std::exception_ptr> errors(chunks);
    RunChunkJobs(chunks, [&](std::size_t k) {
        const auto [b, e] = ChunkBounds(count, chunks, k);
        work(b, e);
    }, errors);
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}

} // namespace nivor
