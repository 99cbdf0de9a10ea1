// A small program the process tests start. Its arguments are steps run in
// order:
//   --args        write every following argument on its own line, then stop
//   --cwd         write the working folder and a line end
//   --bytes       write the bytes 0..255 to stdout
//   --err TEXT    write TEXT to stderr
//   --out TEXT    write TEXT to stdout
//   --cat         copy stdin to stdout
//   --fds         write how many descriptors above 2 are open
//   --sleep MS    sleep
//   --exit N      end with exit code N
//   --ignore-term ignore SIGTERM from here on (what it starts too)
//   --detach      go on with the remaining steps in a grandchild that leads
//                 a session of its own and whose parent has ended, and end
//   --detach-stay the same, but stay (sleeping) rather than end
//   --write FILE  append a line to FILE every 5 ms, for ever
//   --close-fds   close every descriptor (the run lock too)
//   --clear-env   go on with the remaining steps in this program started
//                 anew with an empty environment (as /proc shows it too)
//   --pid FILE    write this process's number to FILE
// Writes go straight to the descriptors so stdout and stderr interleave in
// the order written when they share a file.

#include <cstdlib>
#include <cstring>
#include <string>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

static void put(int fd, const std::string& s)
{
    size_t done = 0;
    while (done < s.size()) {
        ssize_t w = write(fd, s.data() + done, s.size() - done);
        if (w <= 0)
            return;
        done += static_cast<size_t>(w);
    }
}

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--args") {
            for (++i; i < argc; ++i)
                put(1, std::string(argv[i]) + "\n");
            return 0;
        } else if (a == "--cwd") {
            char buf[4096];
            if (getcwd(buf, sizeof buf))
                put(1, std::string(buf) + "\n");
        } else if (a == "--bytes") {
            std::string b;
            for (int c = 0; c < 256; ++c)
                b += static_cast<char>(c);
            put(1, b);
        } else if (a == "--err" && i + 1 < argc) {
            put(2, argv[++i]);
        } else if (a == "--out" && i + 1 < argc) {
            put(1, argv[++i]);
        } else if (a == "--cat") {
            char buf[4096];
            ssize_t n;
            while ((n = read(0, buf, sizeof buf)) > 0)
                put(1, std::string(buf, static_cast<size_t>(n)));
        } else if (a == "--fds") {
            int open = 0;
            for (int fd = 3; fd < 1024; ++fd)
                if (fcntl(fd, F_GETFD) != -1)
                    ++open;
            put(1, std::to_string(open) + "\n");
        } else if (a == "--sleep" && i + 1 < argc) {
            usleep(static_cast<useconds_t>(std::atoi(argv[++i])) * 1000u);
        } else if (a == "--ignore-term") {
            signal(SIGTERM, SIG_IGN);
        } else if (a == "--detach" || a == "--detach-stay") {
            const pid_t middle = fork();
            if (middle != 0) {
                waitpid(middle, nullptr, 0);
                while (a == "--detach-stay")
                    pause();
                return 0;
            }
            setsid();
            if (fork() != 0)
                _exit(0);
        } else if (a == "--write" && i + 1 < argc) {
            // Opened each time, as model runs write their outputs anew.
            for (const char* file = argv[++i];;) {
                const int fd = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
                put(fd, "written\n");
                close(fd);
                usleep(5000);
            }
        } else if (a == "--close-fds") {
            for (int fd = 0; fd < 1024; ++fd)
                close(fd);
        } else if (a == "--clear-env") {
            char* none[] = {nullptr};
            argv[i] = argv[0];
            execve("/proc/self/exe", argv + i, none);
            return 126;
        } else if (a == "--pid" && i + 1 < argc) {
            const int fd = open(argv[++i], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            put(fd, std::to_string(getpid()));
            close(fd);
        } else if (a == "--exit" && i + 1 < argc) {
            return std::atoi(argv[++i]);
        }
    }
    return 0;
}
