#ifndef SHARED_LOOPBACKPORT_H
#define SHARED_LOOPBACKPORT_H

// Ports on the loopback address 127.0.0.1, where the parallel calibration's
// master listens for its agents.

#include <string>

#include <sys/types.h>

namespace nivor {

// The first port from `from` (up to 65534) that a listener could take on
// 127.0.0.1 now; `from` itself when none is free. A port found free may
// still be taken by another program before it is used.
int FreeLoopbackPort(int from);

// A port of the loopback address held for one parallel run: a lock file per
// port in the user's runtime folder, locked for as long as this object holds
// it. Two workbenches starting calibrations at the same moment thus never
// take the same port, which a probe alone cannot promise: the second master
// would fail on the port while its agents, already started, joined the
// first master and ran the model in the wrong project's copies.
class PortLock {
public:
    PortLock() = default;
    ~PortLock();
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;

    // Takes the first port from `from` that no other run holds and that no
    // other program listens on. False with `error` (the lock folder or file
    // and the reason) when none could be taken.
    bool Take(int from, std::string& error);
    void Release();
    // What the user is told about the lock folder of the last Take ("" when
    // nothing): a folder of the fixed name that another user made, or one
    // others could write into.
    const std::string& Note() const { return m_note; }
    int Port() const { return m_port; }
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    int m_port = 0;
    std::string m_note;
};

// Where the port locks live: $XDG_RUNTIME_DIR, else the folder
// "nivor2-<uid>" in the system's temporary folder.
std::string PortLockFolder();

// Makes the lock folder ready: a temporary-folder one is made private to
// this user (0700); one that others can write into is made private; one of
// that name that another user made (or a link) is not used: a private
// folder of this user's own ("nivor2-<uid>-XXXXXX", the same one for every
// workbench of the user) is used instead. `note` says what was done for the
// user; false with `error` (folder and reason) when no folder can serve.
bool PreparePortLockFolder(std::string& folder, std::string& error, std::string& note);

// Whether a listening socket on `port` of the loopback address (or of every
// address) belongs to process `pid` or to a process below it.
bool ListensOnLoopbackPort(pid_t pid, int port);

} // namespace nivor

#endif
