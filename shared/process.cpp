#include "shared/process.h"

#include "shared/cancelevent.h"
#include "shared/fileio.h"
#include "shared/guardclone.h"
#include "shared/paths.h"
#include "shared/processguard.h"
#include "shared/runlock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace nivor {
namespace {

using Clock = std::chrono::steady_clock;

// The programs a guard ended from outside left behind get this long to end
// on SIGTERM before SIGKILL.
constexpr int kStrayGraceMs = 1000;

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string errnoText(int e) { return std::strerror(e); }

// Redirection files and the program are named relative to the child's
// working folder, as a command interpreter started there would see them.
// An existing file in another spelling is reused ("nivor2.log" for
// "NIVOR2.LOG"), as the workbench's Windows spellings expect.
std::string inFolder(const std::string& workDir, const std::string& path)
{
    const std::string p = NativePath(path);
    if (p.empty())
        return p;
    return ResolvePathNoCase(p.front() == '/' ? p : JoinPath(workDir, p));
}

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Holds the descriptors opened for one start until the guard has its copies.
struct Fds {
    int in = -1, out = -1, err = -1, pipeRead = -1, pipeWrite = -1;
    int lifeRead = -1, lifeWrite = -1, reportRead = -1, reportWrite = -1, lock = -1;
    ~Fds()
    {
        for (int* fd : {&in, &out, &err, &pipeRead, &pipeWrite, &lifeRead, &lifeWrite, &reportRead, &reportWrite, &lock})
            closeFd(*fd);
    }
    // What only the guard keeps once it runs.
    void closeGuardsOwn()
    {
        for (int* fd : {&in, &out, &err, &pipeWrite, &lifeRead, &reportWrite, &lock})
            closeFd(*fd);
    }
};

int openOutput(const std::string& path, bool append)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0644);
}

int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

int pidfdOpen(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

// Reads fd until its end or an error, handing each chunk to sink; an
// interrupted read is tried again. The caller closes fd.
template <typename Sink>
void readToEnd(int fd, Sink&& sink)
{
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        sink(buf, static_cast<size_t>(n));
    }
}

// The next word of the guard's report; false at its end.
bool readReport(int fd, int& word)
{
    ssize_t n;
    do {
        n = ::read(fd, &word, sizeof word);
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(sizeof word);
}

// A token no other run of any workbench on this computer carries.
std::string newRunToken()
{
    static std::atomic<unsigned long> starts{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return std::to_string(::getpid()) + "." + std::to_string(now.tv_sec) + "." + std::to_string(now.tv_nsec) + "." +
           std::to_string(++starts);
}

// The workbench's environment with the run's token added to the run mark
// (a run started from within another's program belongs to both).
std::vector<std::string> markedEnvironment(const std::string& token)
{
    const std::string mark = std::string(kRunMark) + "=";
    std::vector<std::string> env;
    bool marked = false;
    for (char** e = environ; e && *e; ++e) {
        env.emplace_back(*e);
        if (env.back().compare(0, mark.size(), mark) == 0) {
            env.back() += ":" + token;
            marked = true;
        }
    }
    if (!marked)
        env.push_back(mark + token);
    return env;
}

// Whether `pid` exists and is not yet a zombie. A process that is ending
// gives up its memory (its environment can no longer be read) before its
// descriptors, and so before its run lock: it is gone once a zombie.
bool notYetEnded(pid_t pid)
{
    std::string stat;
    if (!ReadFileBytes("/proc/" + std::to_string(pid) + "/stat", stat).ok)
        return false;
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z' && stat[close + 2] != 'X';
}

// Asks the run's programs still alive to end (each once with SIGTERM, and
// SIGCONT so that a stopped one sees it), with SIGKILL once `killAt` has
// come; with `block`, until none is left. True when none is left. One asked
// before that no longer shows its run mark is waited for (never signalled:
// its number may have gone to another process) until it is a zombie, for
// a while after `killAt` at most.
bool stopRunPrograms(const std::string& token, Clock::time_point killAt, std::vector<pid_t>& asked, bool block)
{
    for (;;) {
        const std::vector<pid_t> left = ProcessesOfRun(token);
        const bool ending = Clock::now() < killAt + std::chrono::seconds(2) &&
                            std::any_of(asked.begin(), asked.end(), notYetEnded);
        if (left.empty() && !ending)
            return true;
        const bool killing = Clock::now() >= killAt;
        for (pid_t pid : left) {
            const bool first = std::find(asked.begin(), asked.end(), pid) == asked.end();
            if (first)
                asked.push_back(pid);
            if (killing) {
                ::kill(pid, SIGKILL);
            } else if (first) {
                ::kill(pid, SIGTERM);
                ::kill(pid, SIGCONT);
            }
        }
        if (!block)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The program's path as the caller means it, checked; "" with `error` set.
std::string checkedProgram(const ProcessSpec& spec, const std::string& prefix, std::string& error)
{
    // Resolved before the child changes folder, so a relative name means the
    // same as it does to the caller.
    std::string program = NativePath(spec.program);
    if (program.empty()) {
        error = "Cannot start a program without a name";
        return {};
    }
    std::error_code ec;
    if (program.front() != '/')
        program = fs::absolute(program, ec).string();
    if (::access(program.c_str(), F_OK) != 0) {
        const std::string found = FindPathNoCase(program);
        if (!found.empty())
            program = found;
    }
    struct stat st {};
    if (::stat(program.c_str(), &st) != 0) {
        error = prefix + errnoText(errno);
        return {};
    }
    if (S_ISDIR(st.st_mode) || ::access(program.c_str(), X_OK) != 0) {
        error = prefix + "the file is not an executable program";
        return {};
    }
    if (spec.out == StreamTarget::Stdout || spec.err == StreamTarget::Pipe) {
        error = prefix + "standard error can join standard output, which may go to a pipe";
        return {};
    }
    return program;
}

// The program's standard streams: its input, its output (a file, /dev/null
// or a pipe) and its error; false with `error` set.
bool openStreams(const ProcessSpec& spec, const std::string& workDir, const std::string& prefix, Fds& fds,
                 std::string& error)
{
    const std::string inPath = spec.stdinFile.empty() ? "/dev/null" : inFolder(workDir, spec.stdinFile);
    fds.in = ::open(inPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fds.in < 0) {
        error = prefix + "cannot open " + quoted(spec.stdinFile) + " for input (" + errnoText(errno) + ")";
        return false;
    }
    // Standard output and standard error open their Null and File targets alike.
    const auto openOutputTarget = [&](StreamTarget target, const std::string& file, bool append, int& fd) {
        if (target == StreamTarget::Null) {
            fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        } else if (target == StreamTarget::File) {
            fd = openOutput(inFolder(workDir, file), append);
            if (fd < 0) {
                error = prefix + "cannot open " + quoted(file) + " for output (" + errnoText(errno) + ")";
                return false;
            }
        }
        return true;
    };
    if (spec.out == StreamTarget::Pipe) {
        int p[2];
        if (::pipe2(p, O_CLOEXEC) != 0) {
            error = prefix + "cannot create a pipe (" + errnoText(errno) + ")";
            return false;
        }
        fds.pipeRead = p[0];
        fds.pipeWrite = p[1];
    } else if (!openOutputTarget(spec.out, spec.outFile, spec.outAppend, fds.out)) {
        return false;
    }
    return openOutputTarget(spec.err, spec.errFile, spec.errAppend, fds.err);
}

// The guard's life pipe and its report; false with `error` set.
bool openGuardPipes(Fds& fds, const std::string& prefix, std::string& error)
{
    int life[2], report[2];
    if (::pipe2(life, O_CLOEXEC) != 0) {
        error = prefix + "cannot create a pipe (" + errnoText(errno) + ")";
        return false;
    }
    fds.lifeRead = life[0];
    fds.lifeWrite = life[1];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        error = prefix + "cannot create a pipe (" + errnoText(errno) + ")";
        return false;
    }
    fds.reportRead = report[0];
    fds.reportWrite = report[1];
    return true;
}

// Clones the guard with each of the program's descriptors named for its
// slot (processguard.h); its pid, or -errno.
pid_t cloneGuard(const std::string& program, const ProcessSpec& spec, const std::string& workDir,
                 const std::string& token, Fds& fds, GuardMemory& memory)
{
    // Standard streams left to the workbench's own are the workbench's 1
    // and 2 (a workbench started with one of them closed gives /dev/null).
    for (auto [own, fd] : {std::pair<int*, int>{&fds.out, 1}, {&fds.err, 2}})
        if (*own < 0 && ::fcntl(fd, F_GETFD) < 0)
            *own = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    GuardRequest request;
    request.program = program;
    request.args = spec.args;
    request.env = markedEnvironment(token);
    request.workDir = workDir;
    request.descriptors = {fds.in,       fds.out >= 0 ? fds.out : fds.pipeWrite >= 0 ? fds.pipeWrite : 1,
                     fds.err >= 0 ? fds.err : 2, fds.lifeRead, fds.reportWrite, fds.lock};
    request.errToOut = spec.err == StreamTarget::Stdout;
    return CloneGuard(request, memory);
}

} // namespace

Process::~Process()
{
    if (Started() && !m_finished)
        Terminate(500);
    closePipe();
    closeFd(m_life);
    closeFd(m_report);
}

void Process::closePipe() { closeFd(m_pipe); }

int Process::TakeOutputPipe()
{
    const int fd = m_pipe;
    m_pipe = -1;
    return fd;
}

bool Process::Start(const ProcessSpec& spec)
{
    m_error.clear();
    m_program = spec.program;
    if (Started()) {
        m_error = "Cannot start " + quoted(spec.program) + ": this process object is in use";
        return false;
    }
    const std::string prefix = "Cannot start " + quoted(spec.program) + ": ";
    std::error_code ec;
    const std::string workDir = spec.workDir.empty() ? std::string() : FindPathNoCase(spec.workDir);
    if (workDir.empty() || !fs::is_directory(workDir, ec)) {
        m_error = prefix + "the working folder " + quoted(spec.workDir) + " does not exist";
        return false;
    }
    const std::string program = checkedProgram(spec, prefix, m_error);
    if (program.empty())
        return false;
    Fds fds;
    if (!openStreams(spec, workDir, prefix, fds, m_error))
        return false;

    // The guard (processguard.h) starts the program, holds the run lock and
    // ends whatever the program leaves when it is told to, or when this
    // object or the whole workbench is gone.
    if (!openGuardPipes(fds, prefix, m_error))
        return false;
    fds.lock = TakeRunLock(spec.runFolder.empty() ? workDir : FindPathNoCase(spec.runFolder));
    const std::string token = newRunToken();
    GuardMemory memory;
    const pid_t pid = cloneGuard(program, spec, workDir, token, fds, memory);
    if (pid < 0) {
        m_error = prefix + "its guard cannot be started (" + errnoText(-pid) + ")";
        return false;
    }
    m_guardMemory = memory;
    fds.closeGuardsOwn();

    // The report's first word: the program runs, or why it could not start.
    m_pid = pid;
    m_token = token;
    m_guardGone = false;
    m_askedStrays.clear();
    m_finished = false;
    m_status = ExitStatus{};
    m_report = fds.reportRead;
    fds.reportRead = -1;
    m_life = fds.lifeWrite;
    fds.lifeWrite = -1;
    int word = 0;
    if (!readReport(m_report, word) || word != 0) {
        // A guard ended before it could say may have started the program:
        // the wait stops it.
        Wait();
        m_error = prefix + (word > 0 ? errnoText(word) : "its guard \"" + std::string(kGuardProgram) + "\" ended");
        m_pid = -1;
        return false;
    }
    m_pipe = fds.pipeRead;
    fds.pipeRead = -1;
    return true;
}

bool Process::reapGuard(bool block)
{
    int st = 0;
    pid_t r;
    do {
        r = ::waitpid(m_pid, &st, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0)
        return false;
    m_guardGone = true;
    m_status = ExitStatus{};
    if (r == m_pid) {
        if (WIFEXITED(st)) {
            m_status.exited = true;
            m_status.code = WEXITSTATUS(st);
        } else if (WIFSIGNALED(st)) {
            m_status.signal = WTERMSIG(st);
        }
    }
    // r < 0 (ECHILD): reaped elsewhere; its report still says how it ended.
    // Without its last word the guard was ended from outside, and what it
    // started may run on, holding the run lock: stopped before the end is
    // told, so that nothing is put back while one of them may write.
    int word = 0;
    while (readReport(m_report, word) && word != kGuardDone) {
    }
    if (word != kGuardDone) {
        m_status.exited = false;
        m_status.guardEnded = true;
        m_killStrays = Clock::now() + std::chrono::milliseconds(kStrayGraceMs);
    }
    return true;
}

bool Process::reap(bool block)
{
    if (m_finished || !Started())
        return true;
    if (!m_guardGone && !reapGuard(block))
        return false;
    if (m_status.guardEnded && !stopRunPrograms(m_token, m_killStrays, m_askedStrays, block))
        return false;
    m_finished = true;
    closeFd(m_life);
    closeFd(m_report);
    if (!m_status.guardEnded)
        ReleaseGuardMemory(m_guardMemory);
    m_guardMemory = GuardMemory{};
    return true;
}

bool Process::IsRunning() { return Started() && !reap(false); }

bool Process::Wait(int timeoutMs)
{
    if (!Started() || m_finished)
        return true;
    if (timeoutMs < 0)
        return reap(true);
    if (reap(false))
        return true;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (!m_guardGone) {
        if (const int pfd = pidfdOpen(m_pid); pfd >= 0) {
            pollfd p{pfd, POLLIN, 0};
            int r;
            do {
                r = ::poll(&p, 1, remainingMs(deadline));
            } while (r < 0 && errno == EINTR);
            ::close(pfd);
            if (reap(false))
                return true;
        }
    }
    // Kernels without pidfd, and the run's programs an ended guard left:
    // looked at in short steps.
    while (!reap(false)) {
        const int left = remainingMs(deadline);
        if (left == 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(left < 10 ? left : 10));
    }
    return true;
}

void Process::Terminate(int graceMs)
{
    if (!Started() || reap(false))
        return;
    if (m_guardGone) {
        // The guard is gone; the programs it left are being stopped already.
        m_killStrays = std::min(m_killStrays, Clock::now() + std::chrono::milliseconds(std::max(graceMs, 0)));
        reap(true);
        return;
    }
    // The guard ends everything below it, in whatever group, and ends last.
    if (graceMs > 0) {
        ::kill(m_pid, SIGTERM);
        if (Wait(graceMs))
            return;
    }
    ::kill(m_pid, SIGUSR1);
    if (Wait(10000))
        return;
    // A guard that does not answer: what is below it is ended from here.
    for (pid_t p : ProcessesBelow(m_pid))
        ::kill(p, SIGKILL);
    ::kill(m_pid, SIGKILL);
    reap(true);
}

bool WaitOrCancel(Process& process, CEvent& cancel, int pollMs)
{
    // Waiting on the child, not on the event, sees its end at once; a
    // cancel is seen within pollMs.
    for (;;) {
        if (process.Wait(pollMs))
            return true;
        if (cancel.Wait(0)) {
            process.Terminate();
            return false;
        }
    }
}

bool CopyPipeToFile(int fd, const std::string& path, std::string* error)
{
    const std::string target = ResolvePathNoCase(path);
    int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = out >= 0;
    if (!ok && error)
        *error = path + ": cannot open for writing (" + errnoText(errno) + ")";
    readToEnd(fd, [&](const char* buf, size_t n) {
        size_t done = 0;
        while (ok && done < n) {
            const ssize_t w = ::write(out, buf + done, n - done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0) {
                ok = false;
                if (error)
                    *error = path + ": write failed (" + errnoText(errno) + ")";
                break;
            }
            done += static_cast<size_t>(w);
        }
    });
    if (out >= 0 && ::close(out) != 0 && ok) {
        ok = false;
        if (error)
            *error = path + ": write failed (" + errnoText(errno) + ")";
    }
    ::close(fd);
    return ok;
}

std::string ReadPipeAll(int fd)
{
    std::string all;
    readToEnd(fd, [&](const char* buf, size_t n) { all.append(buf, n); });
    ::close(fd);
    return all;
}

std::string DescribeExit(const std::string& program, const ExitStatus& status)
{
    if (status.guardEnded)
        return quoted(program) + " was stopped: its guard \"" + kGuardProgram + "\" was ended from outside" +
               (status.signal != 0 ? " by signal " + std::to_string(status.signal) + " (" + strsignal(status.signal) + ")"
                                   : std::string()) +
               ", and the programs of its run were stopped with it";
    if (status.exited)
        return status.code == 0 ? std::string() : quoted(program) + " ended with exit code " + std::to_string(status.code);
    if (status.signal != 0)
        return quoted(program) + " was ended by signal " + std::to_string(status.signal) + " (" +
               strsignal(status.signal) + ")";
    return quoted(program) + " ended; its exit status is unknown";
}

RunResult RunAndWait(const ProcessSpec& spec, int timeoutMs, const std::function<void()>& tick,
                     const std::atomic<bool>* stop)
{
    const int step = tick ? 50 : 100;
    auto stopped = [stop] { return stop && stop->load(); };
    RunResult result;
    Process p;
    if (!p.Start(spec)) {
        result.message = p.Error();
        return result;
    }
    result.started = true;
    const bool limited = timeoutMs >= 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(limited ? timeoutMs : 0);
    bool ended = false;

    const int fd = p.TakeOutputPipe();
    if (fd >= 0) {
        // Collect the output while the child runs. A grandchild may keep the
        // pipe open after the child ends: then take what is there and stop.
        char buf[65536];
        bool open = true;
        while (open) {
            pollfd pf{fd, POLLIN, 0};
            const int slice = limited ? std::min(step, remainingMs(deadline)) : step;
            const int r = ::poll(&pf, 1, slice);
            if (tick)
                tick();
            if (stopped())
                break;
            if (r > 0) {
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n > 0)
                    result.output.append(buf, static_cast<size_t>(n));
                else if (n == 0 || errno != EINTR)
                    open = false;
                continue;
            }
            if (!p.IsRunning()) {
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
                ssize_t n;
                while ((n = ::read(fd, buf, sizeof buf)) > 0)
                    result.output.append(buf, static_cast<size_t>(n));
                open = false;
            } else if (limited && remainingMs(deadline) == 0) {
                open = false;
            }
        }
        ::close(fd);
    }
    if (tick || stop) {
        while (!stopped() && !(ended = p.Wait(limited ? std::min(step, remainingMs(deadline)) : step)) &&
               (!limited || remainingMs(deadline) > 0))
            if (tick)
                tick();
    } else {
        ended = p.Wait(limited ? remainingMs(deadline) : -1);
    }
    if (!ended && stopped()) {
        p.Terminate();
        result.cancelled = true;
        result.status = p.Status();
        result.message = quoted(spec.program) + " was stopped on request";
        return result;
    }
    if (!ended) {
        p.Terminate();
        result.timedOut = true;
        result.status = p.Status();
        result.message = quoted(spec.program) + " did not end within " + std::to_string(timeoutMs) +
                         " ms and was stopped";
        return result;
    }
    result.status = p.Status();
    result.message = DescribeExit(spec.program, result.status);
    return result;
}

} // namespace nivor
