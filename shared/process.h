#ifndef SHARED_PROCESS_H
#define SHARED_PROCESS_H

// Starting outside programs (the engine, the weather generator, the
// calibration suite, poolinit) without a shell: the program gets its
// arguments exactly as given, so names holding "$ ; & % ( )" or blanks reach
// it literally. Plain C++ over a guard process per program (processguard.h)
// and its report, so the GUI thread, the run workers and the case pools all
// use the same code.
//
// Every start names its working directory: the process's current directory
// belongs to the GUI thread, and parallel cases each run in their own folder.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "shared/processtree.h"

class CEvent;

namespace nivor {

// Where a standard stream of the child goes.
enum class StreamTarget {
    Inherit,  // the workbench's own stream
    Null,     // /dev/null
    File,     // a file, truncated (or appended) when the child starts
    Pipe,     // a pipe whose read end the parent keeps (stdout only)
    Stdout,   // stderr only: merged into whatever stdout goes to ("2>&1")
};

struct ProcessSpec {
    std::string program;            // path of the executable; no PATH search
    std::vector<std::string> args;  // argv[1..]; argv[0] is `program`
    std::string workDir;            // required; the child starts there
    // The folder the run writes into, whose run lock (runlock.h) the program
    // and everything it starts hold while any of them lives; "" = workDir.
    std::string runFolder;
    std::string stdinFile;          // "" = /dev/null
    // Relative redirection files are in workDir; files and folders are found
    // without regard to case, and an existing spelling is reused.
    StreamTarget out = StreamTarget::Inherit;
    std::string outFile;            // for out == File
    bool outAppend = false;         // ">>" rather than ">"
    StreamTarget err = StreamTarget::Inherit;
    std::string errFile;            // for err == File
    bool errAppend = false;
};

// How a child ended.
struct ExitStatus {
    bool exited = false;    // ended by itself (exit code valid)
    int code = -1;          // exit code when `exited`
    int signal = 0;         // the signal that ended it otherwise
    // The guard was ended from outside (`signal` says how) before the
    // program's end: the run's programs that outlived it were stopped.
    bool guardEnded = false;
    // So was the launcher above it, which would have stopped them: the
    // workbench stopped those it could tell to be the run's (by the run
    // mark, or below the program), and names in `leftRunning` the
    // processes that came to it from there and still run ("pid  command"
    // a line).
    bool launcherEnded = false;
    std::string leftRunning{};
    // The signal that ended that launcher, when this process reaped it (0:
    // not known). A guard the launcher reaped before it was ended itself
    // took its own status with it: `signal` is 0 then.
    int launcherSignal = 0;
};

// One child process. Not copyable; one thread uses an object at a time.
// The program runs below a guard (processguard.h), which Pid() names while
// the run goes (a guard serves later runs once this one has ended): it
// ends everything the program started, in whatever process group
// or session, when Terminate asks, when the object is destroyed and when the
// workbench itself ends however it ends (killed with -9 too), and says so
// only once nothing of it is left. The status told is the program's.
// Should the guard itself be ended from outside, the run's programs that
// outlive it are stopped (by the launcher, or, should it have been ended
// too, here: found by the run mark and below the program), SIGKILL after a
// grace, before IsRunning or Wait say the child has ended: an end is told
// only once no program of the run is left to write, or what may still
// write is named (ExitStatus::leftRunning).
class Process {
public:
    Process() = default;
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts the child; false with Error() naming the program (or folder or
    // file) and the reason. Other descriptors of the workbench stay closed
    // in the child; it gets only the run lock's (descriptor 3).
    bool Start(const ProcessSpec& spec);
    const std::string& Error() const { return m_error; }

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    // True while the child runs (polls without blocking).
    bool IsRunning();

    // Waits for the end; timeoutMs < 0 waits without limit. True when the
    // child has ended (then Status() holds how), false on time-out.
    bool Wait(int timeoutMs = -1);

    // Ends the child: SIGTERM to it and to every process below it (those it
    // started may lead groups or sessions of their own, and the guard looks
    // again until none is left), SIGKILL after graceMs to whatever is left,
    // then reaps it: once this returns, nothing of it writes anywhere.
    // Nothing when it has already ended.
    void Terminate(int graceMs = 1000);

    // How the child ended (valid once IsRunning() is false or Wait() true).
    const ExitStatus& Status() const { return m_status; }
    bool Finished() const { return m_finished; }

    // Read end of the stdout pipe (out == Pipe), -1 otherwise. TakeOutputPipe
    // hands it over: the caller then owns and closes it.
    int OutputPipe() const { return m_pipe; }
    int TakeOutputPipe();

private:
    bool reap(bool block);
    bool readReports(bool block);
    void reapOrphanedGuard();
    void closePipe();

    pid_t m_pid = -1;
    pid_t m_program = -1;
    pid_t m_launcher = -1; // the launcher that took the run's request
    int m_pipe = -1;
    int m_life = -1;   // the guard's life pipe: closed, the guard ends the run
    int m_report = -1; // the run's report (processguard.h), read to its end
    std::string m_token; // this run's token in the run mark
    uint32_t m_serial = 0; // this run's number, which its guard's signals carry
    long long m_startTicks = 0; // when the run started, in the kernel's clock ticks since boot
    bool m_reportEnded = false; // the report was read to its end
    bool m_done = false;        // the guard said nothing of the run is left
    int m_programStatus = 0;    // the program's wait status, from the guard
    bool m_end = false;         // the launcher said it reaped the guard
    int m_guardStatus = 0;      // the guard's wait status, from the launcher or here
    bool m_strays = false;      // the run's programs are being stopped here
    std::chrono::steady_clock::time_point m_killStrays; // programs left by an ended guard get SIGKILL from then
    std::vector<pid_t> m_askedStrays;
    bool m_finished = false;
    ExitStatus m_status;
    std::string m_error;
    std::string m_programName;
};

// The engine run's watch: waits for the child's end, and every pollMs looks
// whether `cancel` was set; on a cancel the child is terminated. True when
// the child ended by itself (seen as it ends), false when it was cancelled
// (the auto-reset event is then cleared).
bool WaitOrCancel(Process& process, CEvent& cancel, int pollMs = 100);

// Reads `fd` to its end and writes every byte, unchanged, to `path`
// (created or truncated; an existing spelling of the name is reused), as
// it arrives, so that the file can be watched while the child runs.
// Closes `fd`. False with "path: reason" on a write failure (the pipe is
// still drained so the child does not block).
bool CopyPipeToFile(int fd, const std::string& path, std::string* error = nullptr);

// Reads `fd` to its end into a string. Closes `fd`.
std::string ReadPipeAll(int fd);

struct RunResult {
    bool started = false;   // false: `message` says why
    bool timedOut = false;  // true: the child was terminated
    bool cancelled = false; // true: the child was terminated on a stop request
    ExitStatus status;
    std::string message;    // "" when the child ran and exited with code 0
    std::string output;     // what stdout gave when out == Pipe
    bool ok() const { return started && !timedOut && !cancelled && status.exited; }
};

// Starts, waits (timeoutMs < 0: without limit; on time-out the child is
// terminated) and reports. With out == Pipe the output is collected while
// waiting, so a talkative child cannot fill the pipe and stall. `tick`, when
// set, is called every 50 ms or so while the child runs (the GUI thread
// repaints its windows there). `stop`, when given, is looked at as often:
// once it is true the child is terminated and the result says `cancelled`
// (a cancelled run, whose workers each wait for their own program).
RunResult RunAndWait(const ProcessSpec& spec, int timeoutMs = -1, const std::function<void()>& tick = {},
                     const std::atomic<bool>* stop = nullptr);

// "\"prog\" ended with exit code 3" and the like; "" for exit code 0.
std::string DescribeExit(const std::string& program, const ExitStatus& status);

} // namespace nivor

#endif
