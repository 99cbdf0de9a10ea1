#include "shared/process.h"

#include "shared/cancelevent.h"
#include "shared/fileio.h"
#include "shared/guardlauncher.h"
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

// A start waits this long at most for its guard's first word, and looks
// this often whether the launcher that took the request was stopped from
// outside (a system monitor's Stop, a debugger), which would keep it for
// ever. A stopped guard is the launcher's to pass over.
constexpr int kStartLimitMs = 60000;
constexpr int kStartLookMs = 500;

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

// The next record of the run's report: 1, 0 at its end, -1 when none is
// there yet (without `block`).
int readReport(int fd, nivor_guard_report& record, bool block)
{
    if (!block) {
        pollfd p{fd, POLLIN, 0};
        int r;
        do {
            r = ::poll(&p, 1, 0);
        } while (r < 0 && errno == EINTR);
        if (r == 0)
            return -1;
    }
    // Records are written whole, each far below a pipe's atomic size.
    ssize_t n;
    do {
        n = ::read(fd, &record, sizeof record);
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(sizeof record) ? 1 : 0;
}

// Now in the kernel's boot-time clock, as /proc gives a process's start.
long long bootNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_BOOTTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Fields of /proc/<pid>/stat after the name: state, then from the parent on
// (1-based as the manual counts them, the state being field 3).
std::vector<std::string> statFields(pid_t pid)
{
    std::string stat;
    if (!ReadFileBytes("/proc/" + std::to_string(pid) + "/stat", stat).ok)
        return {};
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return {};
    std::vector<std::string> fields;
    std::size_t at = close + 2;
    while (at < stat.size()) {
        std::size_t end = stat.find(' ', at);
        if (end == std::string::npos)
            end = stat.size();
        fields.push_back(stat.substr(at, end - at));
        at = end + 1;
    }
    return fields;
}

// Whether process `pid` is a guard (by its name, as /proc gives it).
bool isGuardProcess(pid_t pid)
{
    std::string comm;
    return ReadFileBytes("/proc/" + std::to_string(pid) + "/comm", comm).ok && comm == std::string(kGuardProgram) + "\n";
}

// Whether process `pid` is stopped, by a signal or a debugger.
bool isStopped(pid_t pid)
{
    const std::vector<std::string> f = statFields(pid);
    return !f.empty() && (f[0] == "T" || f[0] == "t");
}

enum class StartWord { Read, Ended, LauncherStopped, TimedOut };

// Waits for the run's first record: read, the report's end, or no answer
// from a stopped launcher or within the limit.
StartWord waitForStart(int fd, pid_t launcher, nivor_guard_report& record)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(kStartLimitMs);
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, std::min(kStartLookMs, remainingMs(deadline)));
        if (r < 0 && errno == EINTR)
            continue;
        if (r > 0)
            return readReport(fd, record, true) == 1 ? StartWord::Read : StartWord::Ended;
        if (launcher > 0 && isStopped(launcher))
            return StartWord::LauncherStopped;
        if (remainingMs(deadline) == 0)
            return StartWord::TimedOut;
    }
}

// Reaps `pid` when it is this process's own child and has ended: what a
// killed guard or launcher left came here, this process being a child
// subreaper, and is reaped once stopped.
void reapIfOurs(pid_t pid)
{
    const std::vector<std::string> f = statFields(pid);
    if (f.size() > 1 && f[0] == "Z" && f[1] == std::to_string(::getpid()))
        ::waitpid(pid, nullptr, WNOHANG);
}

// A number no other run of this workbench's guards carries now (0 is none).
uint32_t newRunSerial()
{
    static std::atomic<uint32_t> runs{0};
    uint32_t serial = ++runs;
    while (serial == 0)
        serial = ++runs;
    return serial;
}

// Signals a run's guard with the run's number, so that a guard already
// serving a later run takes it for that earlier run's, sent late.
void signalGuard(pid_t guard, int sig, uint32_t serial)
{
    sigval value{};
    value.sival_int = static_cast<int>(serial);
    ::sigqueue(guard, sig, value);
}

// A token no other run of any workbench on this computer carries: the
// workbench, the time and the run's number.
std::string newRunToken(uint32_t serial)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return std::to_string(::getpid()) + "." + std::to_string(now.tv_sec) + "." + std::to_string(now.tv_nsec) + "." +
           std::to_string(serial);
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

// The run's programs still alive: those carrying its mark, the program
// itself while it is this process's child (what a killed guard and
// launcher left comes here), and everything below any of them.
std::vector<pid_t> runProgramsLeft(const std::string& token, pid_t program)
{
    std::vector<pid_t> roots = ProcessesOfRun(token);
    if (program > 0 && ParentOf(program) == ::getpid() &&
        std::find(roots.begin(), roots.end(), program) == roots.end())
        roots.push_back(program);
    std::vector<pid_t> all = roots;
    for (pid_t root : roots)
        for (pid_t below : ProcessesBelow(root))
            if (std::find(all.begin(), all.end(), below) == all.end())
                all.push_back(below);
    std::erase_if(all, [](pid_t pid) {
        const std::vector<std::string> f = statFields(pid);
        return f.empty() || f[0] == "Z" || f[0] == "X";
    });
    return all;
}

// Asks the run's programs still alive to end (each once with SIGTERM, and
// SIGCONT so that a stopped one sees it), with SIGKILL once `killAt` has
// come; with `block`, until none is left. True when none is left. One asked
// before that is no longer found is waited for (never signalled: its
// number may have gone to another process) until it is a zombie, for a
// while after `killAt` at most; those that are this process's children are
// reaped.
bool stopRunPrograms(const std::string& token, pid_t program, Clock::time_point killAt, std::vector<pid_t>& asked,
                     bool block)
{
    for (;;) {
        for (pid_t pid : asked)
            reapIfOurs(pid);
        const std::vector<pid_t> left = runProgramsLeft(token, program);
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

// The processes that came to this process since `sinceNs` (boot time) and
// still run, other than its launcher and guards: with a killed guard and
// launcher, what the run started that carried no mark (a program that
// cleared its environment and left its parent) is among them. Not stopped,
// as a program the user opened from the workbench may be too: named, a
// line each.
std::string adoptedSince(long long sinceNs)
{
    const pid_t self = ::getpid();
    const std::string selfText = std::to_string(self);
    const std::vector<std::string> own = statFields(self);
    const long ticks = ::sysconf(_SC_CLK_TCK);
    std::string named;
    for (pid_t pid : ProcessesBelow(self)) {
        const std::vector<std::string> f = statFields(pid);
        // state 3, parent 4, group 5, start 22 in the manual's counting.
        if (f.size() < 20 || f[1] != selfText || f[0] == "Z" || pid == LauncherPid() || own.size() < 3 ||
            f[2] == own[2])
            continue;
        const long long startNs = std::atoll(f[19].c_str()) * (1000000000LL / (ticks > 0 ? ticks : 100));
        std::string comm;
        ReadFileBytes("/proc/" + std::to_string(pid) + "/comm", comm);
        if (startNs + 1000000000LL / (ticks > 0 ? ticks : 100) < sinceNs || comm == std::string(kGuardProgram) + "\n")
            continue;
        const std::string command = CommandLineOf(pid);
        named += (named.empty() ? "" : "\n") + std::string("    ") + std::to_string(pid) + "  " +
                 (command.empty() ? std::string("(its command line cannot be read)") : command);
    }
    return named;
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

// Asks the launcher for the run's guard, with each of the program's
// descriptors in the order processguard.h gives; false with `error` set.
bool askForGuard(const std::string& program, const ProcessSpec& spec, const std::string& workDir,
                 const std::string& token, uint32_t serial, Fds& fds, std::string& error, pid_t& launcher)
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
    request.serial = serial;
    return SendGuardRequest(request, error, &launcher);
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
    m_programName = spec.program;
    if (Started()) {
        m_error = "Cannot start " + quoted(spec.program) + ": this process object is in use";
        return false;
    }
    const std::string prefix = "Cannot start " + quoted(spec.program) + ": ";
    std::error_code ec;
    std::string workDir = spec.workDir.empty() ? std::string() : FindPathNoCase(spec.workDir);
    if (workDir.empty() || !fs::is_directory(workDir, ec)) {
        m_error = prefix + "the working folder " + quoted(spec.workDir) + " does not exist";
        return false;
    }
    // The guard is in a folder of its own: a relative folder means the
    // caller's.
    if (workDir.front() != '/')
        workDir = fs::absolute(workDir, ec).string();
    const std::string program = checkedProgram(spec, prefix, m_error);
    if (program.empty())
        return false;
    Fds fds;
    if (!openStreams(spec, workDir, prefix, fds, m_error))
        return false;

    // The run's guard (processguard.h) starts the program, holds the run
    // lock and ends whatever the program leaves when it is told to, or when
    // this object or the whole workbench is gone.
    if (!openGuardPipes(fds, prefix, m_error))
        return false;
    fds.lock = TakeRunLock(spec.runFolder.empty() ? workDir : FindPathNoCase(spec.runFolder));
    const uint32_t serial = newRunSerial();
    const std::string token = newRunToken(serial);
    const long long startNs = bootNs();
    std::string error;
    pid_t launcher = -1;
    if (!askForGuard(program, spec, workDir, token, serial, fds, error, launcher)) {
        m_error = prefix + error;
        return false;
    }
    // Only the launcher and the guard hold their ends now: the report ends
    // when both are done with it.
    fds.closeGuardsOwn();

    // The report's first record: the program runs, or why it could not start.
    nivor_guard_report start{};
    const StartWord word = waitForStart(fds.reportRead, launcher, start);
    if (word == StartWord::LauncherStopped || word == StartWord::TimedOut) {
        // Given up, it takes no more requests; should it go on, the run's
        // life pipe, closed with this start, makes its guard end the
        // program at once.
        RetireLauncher(launcher);
        m_error = prefix + (word == StartWord::LauncherStopped
                                ? "its launcher \"" + std::string(kGuardProgram) + "\" (process " +
                                      std::to_string(launcher) +
                                      ") is stopped (by a system monitor or a debugger) and did not answer; the "
                                      "next start starts another"
                                : "its guard \"" + std::string(kGuardProgram) + "\" did not answer within " +
                                      std::to_string(kStartLimitMs / 1000) + " seconds");
        return false;
    }
    if (word != StartWord::Read || start.kind != NIVOR_REPORT_START || start.c != 0) {
        // Nothing of the run is left to wait for: a guard that could not
        // start its program ends at once, and one that ended before it
        // could say is the launcher's to stop.
        m_error = prefix + (start.kind == NIVOR_REPORT_START && start.c > 0
                                ? errnoText(start.c)
                                : "its guard \"" + std::string(kGuardProgram) + "\" ended before it could start it");
        return false;
    }
    NoteGuardRun(start.a, true, launcher);
    m_launcher = launcher;
    m_pid = start.a;
    m_program = start.b;
    m_token = token;
    m_serial = serial;
    m_startTicks = startNs;
    m_reportEnded = m_done = m_end = m_strays = false;
    m_programStatus = m_guardStatus = 0;
    m_askedStrays.clear();
    m_finished = false;
    m_status = ExitStatus{};
    m_report = fds.reportRead;
    fds.reportRead = -1;
    m_life = fds.lifeWrite;
    fds.lifeWrite = -1;
    m_pipe = fds.pipeRead;
    fds.pipeRead = -1;
    return true;
}

bool Process::readReports(bool block)
{
    nivor_guard_report record{};
    for (;;) {
        const int r = readReport(m_report, record, block);
        if (r < 0)
            return false;
        if (r == 0)
            break;
        if (record.kind == NIVOR_REPORT_DONE) {
            // Nothing of the run is left: the guard waits for its next run
            // (or, should the launcher have been ended, ends, and is this
            // process's to reap).
            m_done = true;
            m_programStatus = record.a;
            break;
        } else if (record.kind == NIVOR_REPORT_END) {
            m_end = true;
            m_guardStatus = record.a;
        }
    }
    m_reportEnded = true;
    closeFd(m_report);
    return true;
}

void Process::reapOrphanedGuard()
{
    // The launcher was ended: the guard came here. It said its last word
    // and ends as it finds the launcher gone, or its report ended as it
    // closed its descriptors, a moment before it is a zombie to reap; a
    // launcher ended at the same time may not have passed it on yet.
    const auto until = Clock::now() + std::chrono::milliseconds(2000);
    while (Clock::now() < until) {
        int st = 0;
        const pid_t r = ::waitpid(m_pid, &st, WNOHANG);
        if (r == m_pid) {
            m_guardStatus = st;
            return;
        }
        if (r < 0 && errno == ECHILD) {
            // Not this process's child: its launcher's still, or gone (that
            // launcher reaped it before it was ended itself).
            const std::vector<std::string> f = statFields(m_pid);
            if (f.size() < 2 || f[1] == std::to_string(::getpid()) || !isGuardProcess(m_pid))
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool Process::reap(bool block)
{
    if (m_finished || !Started())
        return true;
    if (!m_reportEnded) {
        if (!readReports(block))
            return false;
        m_status = ExitStatus{};
        if (!m_end && (!m_done || ParentOf(m_pid) == ::getpid())) {
            reapOrphanedGuard();
            LauncherPid(); // reaps the launcher too, when it has ended
        }
        if (m_done) {
            if (WIFEXITED(m_programStatus)) {
                m_status.exited = true;
                m_status.code = WEXITSTATUS(m_programStatus);
            } else if (WIFSIGNALED(m_programStatus)) {
                m_status.signal = WTERMSIG(m_programStatus);
            }
        } else {
            // Without the guard's last word it was ended from outside.
            // The launcher stops what it left before it says so; without
            // the launcher's word, it was ended too, and what the run left
            // came here: stopped before the end is told, so that nothing
            // is put back while one of them may write.
            m_status.guardEnded = true;
            m_status.launcherEnded = !m_end;
            if (WIFSIGNALED(m_guardStatus))
                m_status.signal = WTERMSIG(m_guardStatus);
            if (!m_end) {
                const int launcherStatus = LauncherEndStatus(m_launcher);
                if (launcherStatus != -1 && WIFSIGNALED(launcherStatus))
                    m_status.launcherSignal = WTERMSIG(launcherStatus);
            }
            m_strays = !m_end;
            m_killStrays = Clock::now() + std::chrono::milliseconds(kStrayGraceMs);
        }
    }
    if (m_strays) {
        if (!stopRunPrograms(m_token, m_program, m_killStrays, m_askedStrays, block))
            return false;
        m_strays = false;
        m_status.leftRunning = adoptedSince(m_startTicks);
    }
    m_finished = true;
    closeFd(m_life);
    NoteGuardRun(m_pid, false);
    return true;
}

bool Process::IsRunning() { return Started() && !reap(false); }

bool Process::Wait(int timeoutMs)
{
    if (!Started() || m_finished)
        return true;
    if (timeoutMs < 0)
        return reap(true);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The report ends when the run has: waited for on its pipe; the run's
    // programs a killed guard and launcher left are looked at in short steps.
    while (!reap(false)) {
        const int left = remainingMs(deadline);
        if (left == 0)
            return false;
        if (!m_reportEnded) {
            pollfd p{m_report, POLLIN, 0};
            ::poll(&p, 1, left);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(left < 10 ? left : 10));
        }
    }
    return true;
}

void Process::Terminate(int graceMs)
{
    if (!Started() || reap(false))
        return;
    if (m_reportEnded) {
        // The guard is gone; the programs it left are being stopped already.
        m_killStrays = std::min(m_killStrays, Clock::now() + std::chrono::milliseconds(std::max(graceMs, 0)));
        reap(true);
        return;
    }
    // The guard ends everything below it, in whatever group, and ends last.
    if (graceMs > 0) {
        signalGuard(m_pid, SIGTERM, m_serial);
        if (Wait(graceMs))
            return;
    }
    signalGuard(m_pid, SIGUSR1, m_serial);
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
    if (status.guardEnded) {
        const auto bySignal = [](int signal) {
            return " by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
        };
        const std::string how =
            " was ended from outside" + (status.signal != 0 ? bySignal(status.signal) : std::string());
        if (!status.launcherEnded)
            return quoted(program) + " was stopped: its guard \"" + kGuardProgram + "\"" + how +
                   ", and the programs of its run were stopped with it";
        return quoted(program) + " was stopped: its guard \"" + kGuardProgram + "\"" + how +
               ", and so was the launcher above it" +
               (status.launcherSignal != 0 ? bySignal(status.launcherSignal) : std::string()) +
               (status.signal == 0 ? ", before it could tell how the guard ended" : std::string()) +
               "; the programs of its run that carried its mark or ran below it were stopped" +
               (status.leftRunning.empty()
                    ? std::string()
                    : ".\nThese processes came to the workbench from there and were left running; they may still "
                      "write into the run's folder:\n" +
                          status.leftRunning);
    }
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
