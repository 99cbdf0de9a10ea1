#ifndef TESTS_SUPPORT_FILESYSTEMKIND_H
#define TESTS_SUPPORT_FILESYSTEMKIND_H

// The kind of file system a folder lies on, as the crash tables name it
// beside their counts: a table run again on a tmpfs shows that its
// fixture's files were there.

#include <cstdio>
#include <string>
#include <sys/vfs.h>

inline std::string FileSystemKindOf(const std::string& path)
{
    struct statfs st {};
    if (::statfs(path.c_str(), &st) != 0)
        return "an unknown file system";
    switch (static_cast<unsigned long>(st.f_type)) {
    case 0x01021994UL: return "tmpfs";
    case 0xEF53UL: return "ext4";
    case 0x9123683EUL: return "btrfs";
    case 0x58465342UL: return "xfs";
    case 0x794C7630UL: return "overlayfs";
    default: {
        char hex[32];
        std::snprintf(hex, sizeof hex, "file system 0x%lx", static_cast<unsigned long>(st.f_type));
        return hex;
    }
    }
}

#endif
