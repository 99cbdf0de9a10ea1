#include "shared/guardclone.h"

#include "shared/processguard.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sched.h>

namespace nivor {
namespace {

constexpr std::size_t kGuardStack = 64 * 1024, kProgramStack = 32 * 1024;

// Hands out the pieces of one block: the guard's stack, the program's
// stack until its execve, then the start and every string it points to.
class Arena {
public:
    explicit Arena(std::size_t data)
    {
        const std::size_t size = kGuardStack + kProgramStack + data;
        m_base = static_cast<char*>(std::aligned_alloc(64, (size + 63) / 64 * 64));
        m_next = m_base ? m_base + kGuardStack + kProgramStack : nullptr;
    }
    ~Arena()
    {
        std::free(m_base);
    }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    bool ok() const { return m_base != nullptr; }
    char* guardStackTop() const { return m_base + kGuardStack; }
    char* programStackTop() const { return m_base + kGuardStack + kProgramStack; }

    template <typename T>
    T* take(std::size_t count)
    {
        m_next += (alignof(T) - reinterpret_cast<std::uintptr_t>(m_next) % alignof(T)) % alignof(T);
        T* at = reinterpret_cast<T*>(m_next);
        m_next += count * sizeof(T);
        return at;
    }
    char* copy(const std::string& s)
    {
        char* at = take<char>(s.size() + 1);
        std::memcpy(at, s.c_str(), s.size() + 1);
        return at;
    }
    // The caller owns the block from now on.
    GuardMemory release()
    {
        GuardMemory all{m_base};
        m_base = nullptr;
        return all;
    }

private:
    char* m_base = nullptr;
    char* m_next = nullptr;
};

// What the start and its strings take, with room for the alignment of the
// start and of both pointer lists.
std::size_t dataSize(const GuardRequest& r)
{
    std::size_t n = sizeof(nivor_guard_start) + (r.args.size() + r.env.size() + 3) * sizeof(char*) +
                    r.program.size() + r.workDir.size() + 2 + 3 * alignof(std::max_align_t);
    for (const std::string& a : r.args)
        n += a.size() + 1;
    for (const std::string& e : r.env)
        n += e.size() + 1;
    return n;
}

// Keeps the calling thread on the processor it runs on while it clones a
// guard, so that the guard starts there and keeps to it, beside the thread
// that waits for its reports, as does the program until its execve, instead
// of each on a processor the kernel wakes for it: on this kind of machine a
// process woken on another processor costs more than the guard's whole work
// (paired runs of the distributed-input benchmark took 3 to 11 % less
// processor time a case than with guards placed by the kernel). The
// program takes the thread's own processors back for its execve, which
// places it as a plain start is placed.
class PinnedForClone {
public:
    explicit PinnedForClone(nivor_guard_start& start) : m_start(start)
    {
        m_start.affinitySize = 0;
        auto* mine = reinterpret_cast<cpu_set_t*>(m_start.affinity);
        if (::sched_getaffinity(0, sizeof m_start.affinity, mine) != 0)
            return;
        const int here = ::sched_getcpu();
        if (here < 0 || here >= CPU_SETSIZE)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(here, &one);
        if (::sched_setaffinity(0, sizeof one, &one) == 0)
            m_start.affinitySize = sizeof m_start.affinity;
    }
    ~PinnedForClone()
    {
        if (m_start.affinitySize)
            ::sched_setaffinity(0, m_start.affinitySize, reinterpret_cast<const cpu_set_t*>(m_start.affinity));
    }
    PinnedForClone(const PinnedForClone&) = delete;
    PinnedForClone& operator=(const PinnedForClone&) = delete;

private:
    nivor_guard_start& m_start;
};

static_assert(sizeof(nivor_guard_start::affinity) >= sizeof(cpu_set_t), "a start holds a whole processor set");

} // namespace

pid_t CloneGuard(const GuardRequest& request, GuardMemory& memory)
{
    Arena arena(dataSize(request));
    if (!arena.ok())
        return -errno;
    auto* start = arena.take<nivor_guard_start>(1);
    for (std::size_t i = 0; i < request.descriptors.size(); ++i)
        start->descriptors[i] = request.descriptors[i];
    start->errToOut = request.errToOut ? 1 : 0;
    start->workDir = arena.copy(request.workDir);
    char** argv = arena.take<char*>(request.args.size() + 2);
    argv[0] = arena.copy(request.program);
    for (std::size_t i = 0; i < request.args.size(); ++i)
        argv[i + 1] = arena.copy(request.args[i]);
    argv[request.args.size() + 1] = nullptr;
    char** envp = arena.take<char*>(request.env.size() + 1);
    for (std::size_t i = 0; i < request.env.size(); ++i)
        envp[i] = arena.copy(request.env[i]);
    envp[request.env.size()] = nullptr;
    start->argv = argv;
    start->envp = envp;
    start->programStackTop = arena.programStackTop();

    // Blocked across the clone, so that no handler of the workbench's runs
    // in the guard before it has dropped them all.
    sigset_t all, old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    pid_t pid;
    int e;
    {
        PinnedForClone pinned(*start);
        pid = ::clone(nivor_guard_main, arena.guardStackTop(), CLONE_VM | SIGCHLD, start);
        e = errno;
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (pid < 0)
        return -e;
    memory = arena.release();
    return pid;
}

void ReleaseGuardMemory(GuardMemory& memory)
{
    std::free(memory.base);
    memory = GuardMemory{};
}

} // namespace nivor
