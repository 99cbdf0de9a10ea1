/*
 * Answers questions about running processes from /proc, read afresh on each call, so a pid in a
 * result may have ended by the time the caller uses it. The tree questions go to the C walk, while
 * run marks and command lines go through one reader that splits a NUL-separated file into entries.
 * Finding a run's processes means reading the environment of each numbered /proc folder but our
 * own. A process that cannot be read yields an empty result, not an error.
 */
#include "shared/processtree.h"

#include "shared/fileio.h"
#include "shared/processguard.h"
#include "shared/processtreewalk.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace nivor {
namespace {

// The NUL-separated entries of /proc/<pid>/<what>.
std::vector<std::string> procEntries(pid_t pid, const char* what)
{
    std::string bytes;
    if (!ReadFileBytes("/proc/" + std::to_string(pid) + "/" + what, bytes).ok)
        return {};
    std::vector<std::string> entries;
    std::size_t start = 0;
    // A closing NUL adds no empty entry: "a\0b\0" gives "a" and "b". Without one, the last entry
    // runs to the end of the bytes.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            end = bytes.size();
        entries.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

} // namespace

std::vector<pid_t> ProcessesBelow(pid_t pid)
{
    std::size_t count = 0;
    pid_t* below = nivor_processes_below(pid, &count);
    // With nothing found, `below` is null and `count` 0: an empty range, and free accepts null.
    std::vector<pid_t> all(below, below + count);
    std::free(below);
    return all;
}

pid_t ParentOf(pid_t pid) { return nivor_parent_of(std::to_string(pid).c_str()); }

std::vector<std::string> RunTokensOf(pid_t pid)
{
    // The "=" keeps a variable whose name merely starts with the mark from matching.
    const std::string mark = std::string(kRunMark) + "=";
    for (const std::string& entry : procEntries(pid, "environ")) {
        if (entry.compare(0, mark.size(), mark) != 0)
            continue;
        std::vector<std::string> tokens;
        std::size_t start = mark.size();
        for (;;) {
            const std::size_t colon = entry.find(':', start);
            const std::string token = entry.substr(start, colon == std::string::npos ? colon : colon - start);
            // Empty parts are dropped: "a::b" gives "a" and "b".
            if (!token.empty())
                tokens.push_back(token);
            if (colon == std::string::npos)
                return tokens;
            start = colon + 1;
        }
    }
    return {};
}

std::vector<pid_t> ProcessesOfRun(const std::string& token)
{
    std::vector<pid_t> run;
    const pid_t self = ::getpid();
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().string();
        if (!nivor_is_pid_name(name.c_str()))
            continue;
        const pid_t pid = static_cast<pid_t>(std::atol(name.c_str()));
        if (pid == self)
            continue;
        const std::vector<std::string> tokens = RunTokensOf(pid);
        // Any position counts, so a process marked "a:b" belongs to run "a" as well as to "b".
        if (std::find(tokens.begin(), tokens.end(), token) != tokens.end())
            run.push_back(pid);
    }
    return run;
}

std::string CommandLineOf(pid_t pid)
{
    std::string line;
    for (const std::string& arg : procEntries(pid, "cmdline"))
        line += (line.empty() ? "" : " ") + arg;
    return line;
}

} // namespace nivor
