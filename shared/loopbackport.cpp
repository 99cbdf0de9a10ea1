#include "shared/loopbackport.h"

#include "shared/fileops.h"
#include "shared/filelock.h"
#include "shared/paths.h"
#include "shared/process.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace nivor {

namespace {

// Tries the port by really binding and listening, then closes the socket again. The answer
// therefore holds only for that moment, and a socket that cannot be made counts as a port that is
// not free.
bool canListen(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // As the master binds: connections of an earlier run still closing
    // on the port leave it free; a program listening there does not.
    const int on = 1;
    if (fd >= 0)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd, 1) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// The socket inodes listening on `port` of 127.0.0.1, of every IPv4 address
// or of the IPv6 loopback and wildcard addresses.
std::set<unsigned long> listeningInodes(int port)
{
    std::set<unsigned long> inodes;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);  // the header
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
            unsigned long inode = 0;
            if (!(words >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode))
                continue;
            const std::size_t colon = local.rfind(':');
            if (state != "0A" || colon == std::string::npos)  // 0A: listening
                continue;
            const std::string address = local.substr(0, colon);
            const long p = std::strtol(local.c_str() + colon + 1, nullptr, 16);
            const bool loopbackOrAny = address == "0100007F" || address == "00000000" ||
                                       address == "00000000000000000000000000000000" ||
                                       address == "00000000000000000000000001000000";
            if (p == port && loopbackOrAny)
                inodes.insert(inode);
        }
    }
    return inodes;
}

// A socket's entry in the fd folder is a link whose text is "socket:[inode]". A folder that cannot
// be opened, as when the process has ended, counts as holding none.
bool holdsSocket(pid_t pid, const std::set<unsigned long>& inodes)
{
    const std::string fdDir = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = ::opendir(fdDir.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* e = ::readdir(dir)) {
        char target[64] = {};
        const std::string link = fdDir + "/" + e->d_name;
        // readlink adds no terminating zero: the zeroed buffer and the byte held back supply it
        // for sscanf.
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        unsigned long inode = 0;
        if (n > 0 && std::sscanf(target, "socket:[%lu]", &inode) == 1 && inodes.count(inode)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

// Reserves nothing, and gives back `from` itself when no port up to 65534 can be bound.
int FreeLoopbackPort(int from)
{
    for (int p = from; p > 0 && p < 65535; ++p)
        if (canListen(p))
            return p;
    return from;
}

namespace {

std::string tempBase()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && tmp[0] == '/' ? tmp : "/tmp";
}

// On false `folder` keeps its value, which PreparePortLockFolder relies on: it has already put the
// fixed name there.
bool runtimeFolder(std::string& folder)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (runtime && runtime[0] == '/' && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) {
        folder = runtime;
        return true;
    }
    return false;
}

// A folder of this user's own that no one else can write into, never a link.
bool ownedPrivately(const struct stat& st)
{
    // 0022 are the write bits of group and others: mode 0755 passes, 0775 does not. The record
    // must come from lstat, or a link would show as the folder it points to.
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0022) == 0;
}

// The private folder used when another user took the fixed name: the first
// (by name) of this user's earlier ones, so that this user's workbenches
// keep meeting in one folder, else a new one.
bool privateFallback(const std::string& taken, std::string& folder, std::string& error)
{
    const std::string stem = PathName(taken) + "-";
    const std::string base = tempBase();
    std::string chosen;
    if (DIR* dir = ::opendir(base.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            struct stat st {};
            // readdir gives names in no set order, so the smallest is kept; workbenches that see
            // the same folders then choose the same one.
            if (name.size() == stem.size() + 6 && name.compare(0, stem.size(), stem) == 0 &&
                ::lstat((base + "/" + name).c_str(), &st) == 0 && ownedPrivately(st) && (chosen.empty() || name < chosen))
                chosen = name;
        }
        ::closedir(dir);
    }
    if (!chosen.empty()) {
        folder = base + "/" + chosen;
        return true;
    }
    if (const FileResult made = MakeUniqueFolder(base, stem, folder, FolderAccess::Private); !made.ok) {
        error = made.error;
        return false;
    }
    return true;
}

} // namespace

// Only works out the name; the folder may not exist yet. The user id in the temporary folder's
// case keeps users apart.
std::string PortLockFolder()
{
    std::string runtime;
    if (runtimeFolder(runtime))
        return runtime;
    return tempBase() + "/nivor2-" + std::to_string(::getuid());
}

bool PreparePortLockFolder(std::string& folder, std::string& error, std::string& note)
{
    note.clear();
    folder = PortLockFolder();
    if (runtimeFolder(folder))
        return true;
    // The fixed name in the shared temporary folder: anyone may have made it.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // With lstat a link under this name is not a folder, so it goes on to the private fallback
    // below and is not followed.
    if (::lstat(folder.c_str(), &st) != 0) {
        error = folder + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode) && st.st_uid == ::getuid()) {
        if ((st.st_mode & 0022) == 0)
            return true;
        // Others could put their own lock files in it and hold every port.
        if (::chmod(folder.c_str(), 0700) != 0) {
            error = folder + ": other users can write into it, and it cannot be made private (" +
                    std::strerror(errno) + ")";
            return false;
        }
        note = "The folder " + folder + " of the calibration's port locks could be written by other users; it was "
               "made private to you.";
        return true;
    }
    // A copy, because privateFallback overwrites `folder` and the messages still need the name
    // that was taken.
    const std::string taken = folder;
    if (!privateFallback(taken, folder, error)) {
        error = taken + " belongs to another user, and no private folder could be made instead: " + error;
        return false;
    }
    note = "The folder " + taken + " is not yours (another user made it): the calibration's port locks are kept in " +
           folder + ", a private folder of your own, instead.";
    return true;
}

PortLock::~PortLock() { Release(); }

void PortLock::Release()
{
    if (m_fd >= 0)
        ::close(m_fd);  // the lock goes with the descriptor
    m_fd = -1;
    m_port = 0;
}

bool PortLock::Take(int from, std::string& error)
{
    // An object holds one port at most: the earlier one is given up first, even if this attempt
    // then fails.
    Release();
    std::string folder;
    if (!PreparePortLockFolder(folder, error, m_note))
        return false;
    for (int port = from; port > 0 && port < 65535; ++port) {
        const std::string path = folder + "/nivor2-agents-" + std::to_string(port) + ".lock";
        // The file stays after Release: the lock on it, not its existence, marks the port as
        // taken. O_CLOEXEC keeps the descriptor out of programs the workbench executes.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            error = path + ": " + std::strerror(errno);
            return false;
        }
        int e = 0;
        // Only a lock held elsewhere leads on to the next port; failing to lock at all ends the
        // search with an error.
        const LockTry tried = TryLockExclusive(fd, e);
        if (tried != LockTry::Taken) {
            ::close(fd);
            if (tried == LockTry::HeldElsewhere)
                continue;  // another run of this user holds it
            error = path + ": " + std::strerror(e);
            return false;
        }
        // Held: no other workbench takes it now; another program may still
        // listen there.
        if (!canListen(port)) {
            ::close(fd);
            continue;
        }
        // The descriptor stays open from here on and belongs to the object; closing it would give
        // the port up.
        m_fd = fd;
        m_port = port;
        return true;
    }
    error = "no free port on 127.0.0.1 from " + std::to_string(from);
    return false;
}

bool ListensOnLoopbackPort(pid_t pid, int port)
{
    const std::set<unsigned long> inodes = listeningInodes(port);
    if (inodes.empty() || pid <= 0)
        return false;
    // The process itself is tried first, then those below it, so a server started through a
    // launcher is found by the launcher's pid.
    if (holdsSocket(pid, inodes))
        return true;
    for (pid_t below : ProcessesBelow(pid))
        if (holdsSocket(below, inodes))
            return true;
    return false;
}

} // namespace nivor
