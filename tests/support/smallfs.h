#ifndef TESTS_SUPPORT_SMALLFS_H
#define TESTS_SUPPORT_SMALLFS_H

// A small tmpfs of the test's own, mounted on a fresh folder: the full disk
// and the read-only folder that a test run as root cannot make with
// permissions (root writes through a chmod'd folder). Mounting needs the
// right to mount; without it Mounted() is false and Why() says why, for a
// GTEST_SKIP:
//
//   SmallFs fs;
//   if (!fs.Mounted()) GTEST_SKIP() << fs.Why();
//   fs.Fill(16 * 1024);   // a disk with about 16 KiB left
//   ... fs.Free();        // the space back

#include <cstddef>
#include <string>

class SmallFs {
public:
    explicit SmallFs(const std::string& size = "1m");
    ~SmallFs(); // unmounts and removes the mount point (leave the folder first)
    SmallFs(const SmallFs&) = delete;
    SmallFs& operator=(const SmallFs&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::string& Why() const { return m_why; }
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

    // Writes a filler file until the disk is full, then gives back about
    // `leave` bytes (whole pages) of it.
    void Fill(std::size_t leave = 0);
    // Removes the filler.
    void Free();
    // Remounts read-only or writable again; false when the remount fails.
    bool SetReadOnly(bool readOnly);

private:
    std::string m_path;
    std::string m_why;
    bool m_mounted = false;
};

#endif
