/*
 * Compares two regular files in step: both are opened and checked through their descriptors, their
 * sizes matched, then blocks read from each until a difference, an error or the end.
 */
#include "shared/filecompare.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace nivor {

namespace {
// A regular file opened without waiting; -1 for anything else.
int openRegular(const std::string& path, struct stat& st)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Up to `want` bytes from fd into buf; fewer only at the end or on an error.
ssize_t readFully(int fd, char* buf, size_t want)
{
    size_t have = 0;
    // A single read may give less than asked; filling the buffer keeps the blocks of both files
    // aligned, so their lengths can be compared.
    while (have < want) {
        const ssize_t n = ::read(fd, buf + have, want - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        have += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(have);
}
} // namespace

bool FilesHoldSameBytes(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    const int fa = openRegular(a, sa);
    const int fb = fa < 0 ? -1 : openRegular(b, sb);
    bool same = fa >= 0 && fb >= 0 && sa.st_size == sb.st_size;
    std::vector<char> x(same ? 1 << 16 : 0), y(x.size());
    while (same) {
        const ssize_t n = readFully(fa, x.data(), x.size()), m = readFully(fb, y.data(), y.size());
        same = n >= 0 && n == m && std::memcmp(x.data(), y.data(), static_cast<size_t>(n)) == 0;
        // Zero bytes from both is the shared end and leaves same true: two equal files of 100000
        // bytes give blocks of 65536, 34464 and 0.
        if (n <= 0)
            break;
    }
    for (const int fd : {fa, fb})
        if (fd >= 0)
            ::close(fd);
    return same;
}

} // namespace nivor
