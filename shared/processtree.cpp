#include "shared/processtree.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace nivor {
namespace {

// The parent of process `pid` (its /proc folder's name), 0 when it is gone.
// Plain reads: the guard program uses this too, with nothing else of ours.
pid_t parentOf(const std::string& pid)
{
    const int fd = ::open(("/proc/" + pid + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0)
        return 0;
    // "pid (name) state ppid ...": the name may hold blanks and brackets.
    const std::string stat(buf, static_cast<std::size_t>(n));
    const std::size_t close = stat.rfind(')');
    int parent = 0;
    if (close == std::string::npos || std::sscanf(stat.c_str() + close + 1, " %*c %d", &parent) != 1)
        return 0;
    return static_cast<pid_t>(parent);
}

} // namespace

std::vector<pid_t> ProcessesBelow(pid_t pid)
{
    std::map<pid_t, std::vector<pid_t>> children;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (const pid_t parent = parentOf(name); parent > 0)
            children[parent].push_back(static_cast<pid_t>(std::atoi(name.c_str())));
    }
    std::vector<pid_t> below;
    std::vector<pid_t> todo{pid};
    while (!todo.empty()) {
        const pid_t p = todo.back();
        todo.pop_back();
        for (pid_t c : children[p]) {
            below.push_back(c);
            todo.push_back(c);
        }
    }
    return below;
}

} // namespace nivor
