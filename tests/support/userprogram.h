#ifndef TESTS_SUPPORT_USERPROGRAM_H
#define TESTS_SUPPORT_USERPROGRAM_H

// A program a test starts as a user would, not through the workbench (a
// `flock` of the user's own on a folder). It leads a process group of its
// own, which End() and the destructor end whole and reap however the test
// ends, a failed assertion included: nothing it started keeps running after
// the test, or keeps the output pipe the test runner waits on. Its standard
// input is a pipe only the test's process holds, so a command that reads it
// (`cat`) ends by itself once that process ends, even killed.

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <csignal>

extern char** environ;

class UserProgram {
public:
    explicit UserProgram(const std::vector<std::string>& argv)
    {
        int in[2];
        if (argv.empty() || ::pipe2(in, O_CLOEXEC) != 0)
            return;
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawnattr_t attr;
        ::posix_spawn_file_actions_init(&files);
        ::posix_spawn_file_actions_adddup2(&files, in[0], 0);
        ::posix_spawnattr_init(&attr);
        ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        ::posix_spawnattr_setpgroup(&attr, 0);
        if (::posix_spawn(&m_pid, args[0], &files, &attr, args.data(), environ) != 0)
            m_pid = -1;
        ::posix_spawnattr_destroy(&attr);
        ::posix_spawn_file_actions_destroy(&files);
        ::close(in[0]);
        m_in = in[1];
    }
    ~UserProgram() { End(); }
    UserProgram(const UserProgram&) = delete;
    UserProgram& operator=(const UserProgram&) = delete;

    // The program's process id (its group's too); -1 when it did not start.
    pid_t Pid() const { return m_pid; }

    // Ends the program and everything in its group, and reaps the program.
    void End()
    {
        if (m_in >= 0)
            ::close(m_in);
        m_in = -1;
        if (m_pid > 0) {
            ::kill(-m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
};

#endif
