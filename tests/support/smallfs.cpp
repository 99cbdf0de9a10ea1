/*
 * Makes a fresh folder, mounts a size-limited tmpfs on it and undoes both on destruction. A
 * constructor step that fails does not throw: it leaves its reason in m_why and m_mounted false.
 * Fill and Free work on one filler file inside the mount.
 */
#include "smallfs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

SmallFs::SmallFs(const std::string& size)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/nivor-smallfs-XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        m_why = std::string("no mount point: ") + std::strerror(errno);
        return;
    }
    m_path = name.data();
    const std::string options = "size=" + size + ",mode=0755";
    if (::mount("tmpfs", m_path.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        m_why = "mounting a tmpfs is not permitted here (" + std::string(std::strerror(errno)) + ")";
        return;
    }
    m_mounted = true;
}

SmallFs::~SmallFs()
{
    // MNT_DETACH takes the mount off the path even while files in it are open; rmdir cannot remove
    // a folder that is still a mount point.
    if (m_mounted)
        ::umount2(m_path.c_str(), MNT_DETACH);
    if (!m_path.empty())
        ::rmdir(m_path.c_str());
}

void SmallFs::Fill(std::size_t leave)
{
    const std::string filler = file("filler");
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    // Page by page, then byte by byte: the disk ends up with nothing left.
    for (std::size_t chunk : {std::size_t(4096), std::size_t(1)}) {
        const std::vector<char> bytes(chunk, 'f');
        while (::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())) {
        }
    }
    const off_t end = ::lseek(fd, 0, SEEK_END);
    // Rounded up to whole pages of 4096 bytes: a leave of 5000 gives back 8192, and 0 gives back
    // nothing.
    const off_t pages = static_cast<off_t>((leave + 4095) / 4096 * 4096);
    if (pages > 0 && ::ftruncate(fd, end > pages ? end - pages : 0) != 0)
        m_why = std::string("cannot give space back: ") + std::strerror(errno);
    ::close(fd);
}

void SmallFs::Free() { ::unlink(file("filler").c_str()); }

bool SmallFs::SetReadOnly(bool readOnly)
{
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return ::mount("tmpfs", m_path.c_str(), "tmpfs", flags, nullptr) == 0;
}
