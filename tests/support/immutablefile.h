#ifndef TESTS_SUPPORT_IMMUTABLEFILE_H
#define TESTS_SUPPORT_IMMUTABLEFILE_H

// A file that stays where it is while the object lives: marked immutable,
// so that neither a delete nor a rename moves it, not even for root, whom
// permissions do not stop. It can still be read. Needs a file system that
// keeps the flag (ext4, not tmpfs) and the right to set it; without either
// Held() is false, for a GTEST_SKIP:
//
//   ImmutableFile stuck(dir.file("NUTRI.OUT"));
//   if (!stuck.Held()) GTEST_SKIP() << "no immutable files here";

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

class ImmutableFile {
public:
    explicit ImmutableFile(const std::string& path) : m_path(path) { m_held = set(true); }
    ~ImmutableFile()
    {
        if (m_held)
            set(false);
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;
    bool Held() const { return m_held; }

private:
    bool set(bool on) const
    {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    std::string m_path;
    bool m_held = false;
};

#endif
