#ifndef TESTS_SUPPORT_UNIXSOCKET_H
#define TESTS_SUPPORT_UNIXSOCKET_H

// A listening-ready Unix socket bound at a path: an entry no open(2) takes
// ("No such device or address"), for tests of what is not a plain file.

#include <algorithm>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class BoundSocket {
public:
    explicit BoundSocket(const std::string& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        m_bound = m_fd >= 0 && path.size() < sizeof addr.sun_path;
        if (m_bound) {
            std::copy(path.begin(), path.end(), addr.sun_path);
            m_bound = ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        }
    }
    ~BoundSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    bool Bound() const { return m_bound; }

private:
    int m_fd;
    bool m_bound = false;
};

#endif
