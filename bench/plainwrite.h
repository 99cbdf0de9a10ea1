#ifndef BENCH_PLAINWRITE_H
#define BENCH_PLAINWRITE_H

// How the benchmarks' plain programs write a file the workbench writes
// durably: a temporary beside the file, synced, renamed over it, and the
// folder synced, so that their figures hold the same wait for the disk.
// `durable` false writes in place without a sync, for the figure beside it.

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace benchclock {

inline void WriteAll(const std::string& path, const std::string& bytes, bool durable)
{
    const std::string target = durable ? path + ".tmp" : path;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    if (durable)
        (void)::fsync(fd);
    ::close(fd);
    if (!durable)
        return;
    if (std::rename(target.c_str(), path.c_str()) != 0)
        return;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

} // namespace benchclock

#endif
