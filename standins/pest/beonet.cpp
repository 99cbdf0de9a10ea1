/*
 * Spreads model runs over agent processes on the same machine through lines of text on TCP.
 * RunBeoMaster listens and passes Estimate a callback to Master::Run, which sends parameter sets
 * as RUN lines and gathers RESULT or ERROR replies by job number. RunBeoAgent connects, introduces
 * itself with HELLO, then computes one RUN at a time with RunModel until STOP arrives. Both sides
 * cut the byte stream with takeLine and check lines with ParseBeoMessage. Their control files must
 * agree in the number of parameters and observations, since these fix how many values a message
 * holds.
 */
#include "standins/pest/beonet.h"

#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "standins/pest/pestestimate.h"
#include "standins/pest/pestmodel.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nivor::pest {

namespace {

constexpr std::size_t kMaxAgents = 256;
constexpr std::size_t kMaxNumbers = 1000000;

// The longest line a peer may send for n numbers.
std::size_t maxLine(std::size_t n)
{
    // A number from numbersLine takes at most 25 characters with its blank, so 40 leaves room, and
    // 256 covers the kind, job and count. For 10 values the limit is 656.
    return 256 + 40 * n;
}

bool sendAll(int fd, const std::string& s)
{
    std::size_t done = 0;
    while (done < s.size()) {
        // send may take just part of the text, so the loop goes on from done. MSG_NOSIGNAL turns a
        // peer that has gone into an error return; without it SIGPIPE would by default end the
        // process.
        const ssize_t n = ::send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string numbersLine(const char* kind, long long job, const std::vector<double>& v)
{
    std::string s = std::string(kind) + " " + std::to_string(job) + " " + std::to_string(v.size());
    char buf[40];
    for (double x : v) {
        // 17 significant digits bring a double back unchanged when the other side parses it, so
        // both ends work with the same value. Job 7 with 0.5 and 2 becomes "RUN 7 2 0.5 2".
        std::snprintf(buf, sizeof buf, " %.17g", x);
        s += buf;
    }
    return s + "\n";
}

// Takes complete lines out of a receive buffer; false when a line grows
// past `limit`.
bool takeLine(std::string& buffer, std::string& line, std::size_t limit, bool& tooLong)
{
    tooLong = false;
    const std::size_t nl = buffer.find('\n');
    if (nl == std::string::npos) {
        // No line end yet: the caller should receive more, unless the buffer has already outgrown
        // the limit. A line without an end therefore cannot grow the buffer without bound.
        tooLong = buffer.size() > limit;
        return false;
    }
    if (nl > limit) {
        tooLong = true;
        return false;
    }
    line = buffer.substr(0, nl);
    buffer.erase(0, nl + 1);
    return true;
}

} // namespace

// An environment value outside 1 to 65535, or one that is not a number, is ignored in favour of
// the caller's port.
int BeoPort(int port)
{
    const char* env = std::getenv("NIVOR_BEOPEST_PORT");
    int p = 0;
    if (env && ParseIntInRange(env, p, 1, 65535) == NumberStatus::Ok)
        return p;
    return port;
}

// Bounds two waits: how long the master goes on without a connected agent, and how long an agent
// tries to connect. The environment may set 1 to 3600; otherwise it is 30.
int BeoWaitSeconds()
{
    const char* env = std::getenv("NIVOR_BEOPEST_WAIT_S");
    int s = 0;
    if (env && ParseIntInRange(env, s, 1, 3600) == NumberStatus::Ok)
        return s;
    return 30;
}

// Splits a line into kind, job and payload at blanks. HELLO fills text, RUN and RESULT fill job
// and values, ERROR fills job and text, and STOP has the kind alone. The expected count is the
// receiver's: parameters for an agent, observations for the master. On false, out may be partly
// filled.
bool ParseBeoMessage(const std::string& line, std::size_t expectedCount, BeoMessage& out, std::string& error)
{
    out = BeoMessage{};
    const std::size_t sp = line.find(' ');
    out.kind = line.substr(0, sp);
    const std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
    if (out.kind == "STOP") {
        if (!rest.empty())
            return error = "STOP takes nothing", false;
        return true;
    }
    if (out.kind == "HELLO") {
        // The shortest HELLO payload is "1 " and one character of folder, hence the size of 3.
        if (rest.compare(0, 2, "1 ") != 0 || rest.size() < 3)
            return error = "HELLO needs protocol 1 and a folder", false;
        out.text = rest.substr(2);
        // The folder is written into the log and the run record, where a control character could
        // break the lines.
        for (char c : out.text)
            if (static_cast<unsigned char>(c) < 32)
                return error = "control character in the agent folder", false;
        return true;
    }
    if (out.kind != "RUN" && out.kind != "RESULT" && out.kind != "ERROR")
        return error = "unknown message \"" + out.kind.substr(0, 20) + "\"", false;
    const std::size_t sp2 = rest.find(' ');
    if (ParseLong(rest.substr(0, sp2), out.job) != NumberStatus::Ok || out.job < 0)
        return error = "bad job number", false;
    const std::string tail = sp2 == std::string::npos ? "" : rest.substr(sp2 + 1);
    if (out.kind == "ERROR") {
        out.text = tail.substr(0, 1000);
        return true;
    }
    std::size_t pos = 0;
    long long n = 0;
    std::size_t used = 0;
    // The count must match the expected one before it sizes anything, so a wrong count fails here
    // and not in reserve. n < 0 is tested before the casts, which would turn -1 into a huge
    // unsigned number.
    if (ParseLeadingLong(tail, n, &used) != NumberStatus::Ok || n < 0 || static_cast<std::size_t>(n) != expectedCount ||
        static_cast<std::size_t>(n) > kMaxNumbers)
        return error = "expected " + std::to_string(expectedCount) + " values", false;
    pos = used;
    out.values.reserve(static_cast<std::size_t>(n));
    for (long long k = 0; k < n; ++k) {
        double v = 0;
        std::size_t u = 0;
        if (ParseLeadingDouble(std::string_view(tail).substr(pos), v, &u) != NumberStatus::Ok)
            return error = "value " + std::to_string(k + 1) + " is no number", false;
        pos += u;
        out.values.push_back(v);
    }
    if (tail.find_first_not_of(" \t\r", pos) != std::string::npos)
        return error = "text after the values", false;
    return true;
}

namespace {

struct Agent {
    int fd = -1;
    int node = 0;
    std::string folder;  // empty until HELLO
    std::string buffer;
    long long job = -1;  // the job it runs, -1 when idle
};

// Deals jobs to agents and collects outcomes in a single thread around poll. Agents live across
// Run calls, so later batches reuse the connections. The listening socket is borrowed: the
// destructor takes in what still waits on it, but the caller closes it once the Master is gone.
class Master {
public:
    Master(const ControlFile& cf, int listenFd, std::ostream& log) : m_cf(cf), m_listen(listenFd), m_log(log) {}
    ~Master()
    {
        // An agent that connected while the last runs went out, and was not
        // taken in yet, is told to stop too rather than find the master gone.
        const int flags = ::fcntl(m_listen, F_GETFL);
        // Non-blocking, so that accept returns -1 once no connection is waiting; otherwise the
        // loop would hang here.
        if (flags >= 0 && ::fcntl(m_listen, F_SETFL, flags | O_NONBLOCK) == 0)
            for (int fd; (fd = ::accept(m_listen, nullptr, nullptr)) >= 0;) {
                sendAll(fd, "STOP\n");
                ::close(fd);
            }
        for (Agent& a : m_agents)
            if (a.fd >= 0) {
                sendAll(a.fd, "STOP\n");
                ::close(a.fd);
            }
    }

    // Returns one outcome per set, in the order of sets, whichever agent finishes first. A job
    // moves from the queue to an agent and ends with RESULT or ERROR. A lost agent's job goes back
    // to the queue, while a run that reports ERROR is not tried again. When no agent has been
    // connected for BeoWaitSeconds, the sets still open get an error and Run returns.
    std::vector<RunOutcome> Run(const std::vector<std::vector<double>>& sets)
    {
        std::vector<RunOutcome> out(sets.size());
        std::vector<bool> done(sets.size(), false);
        std::deque<std::size_t> queue;
        for (std::size_t k = 0; k < sets.size(); ++k)
            queue.push_back(k);
        // Job numbers go on from batch to batch: after a first batch of 5, base is 5 and job 7
        // means sets[2].
        const long long base = m_nextJob;
        m_nextJob += static_cast<long long>(sets.size());
        std::size_t remaining = sets.size();
        auto lastAgentSeen = std::chrono::steady_clock::now();
        while (remaining > 0) {
            // Hand queued jobs to idle agents.
            for (Agent& a : m_agents) {
                if (queue.empty())
                    break;
                if (a.fd < 0 || a.folder.empty() || a.job >= 0)
                    continue;
                const std::size_t k = queue.front();
                // The job leaves the queue after the send has worked, so a failed send keeps it at
                // the front for the next idle agent.
                if (!sendAll(a.fd, numbersLine("RUN", base + static_cast<long long>(k), sets[k]))) {
                    drop(a, "cannot send");
                    continue;
                }
                queue.pop_front();
                a.job = base + static_cast<long long>(k);
            }
            if (std::any_of(m_agents.begin(), m_agents.end(), [](const Agent& a) { return a.fd >= 0; }))
                lastAgentSeen = std::chrono::steady_clock::now();
            else if (std::chrono::steady_clock::now() - lastAgentSeen > std::chrono::seconds(BeoWaitSeconds())) {
                for (std::size_t k = 0; k < out.size(); ++k)
                    if (!done[k])
                        out[k].error = "no agent connected to the master";
                return out;
            }
            std::vector<pollfd> fds;
            fds.push_back({m_listen, POLLIN, 0});
            // Dropped agents stay in the list with fd -1, which poll ignores, so fds[i] goes with
            // m_agents[i - 1].
            for (const Agent& a : m_agents)
                fds.push_back({a.fd, POLLIN, 0});
            // The 200 ms limit lets the loop come round to the waiting-time test even when nothing
            // arrives.
            const int n = ::poll(fds.data(), fds.size(), 200);
            if (n < 0 && errno != EINTR)
                break;
            if (fds[0].revents & POLLIN)
                accept();
            for (std::size_t i = 1; i < fds.size(); ++i) {
                // accept may just have grown m_agents and moved its elements, so the reference is
                // taken after it. A new agent has no entry in fds yet and is polled from the next
                // round on.
                Agent& a = m_agents[i - 1];
                if (a.fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                char buf[65536];
                const ssize_t got = ::recv(a.fd, buf, sizeof buf, 0);
                if (got <= 0) {
                    requeue(a, base, queue);
                    drop(a, "went away");
                    continue;
                }
                a.buffer.append(buf, static_cast<std::size_t>(got));
                std::string line;
                bool tooLong = false;
                const std::size_t limit = maxLine(std::max(m_cf.observations.size(), m_cf.parameters.size()));
                // One recv can bring several lines or a part of one; a part stays in the buffer
                // for later. drop sets fd to -1, which ends the loop.
                while (a.fd >= 0 && takeLine(a.buffer, line, limit, tooLong)) {
                    BeoMessage msg;
                    std::string error;
                    if (!ParseBeoMessage(line, m_cf.observations.size(), msg, error)) {
                        requeue(a, base, queue);
                        drop(a, "sent a bad message: " + error);
                        break;
                    }
                    if (msg.kind == "HELLO" && a.folder.empty()) {
                        a.folder = msg.text;
                        m_log << "Node " << a.node << " : " << a.folder << "\n";
                        continue;
                    }
                    // An idle agent has job -1 and parsed job numbers are not negative, so a reply
                    // without a job is refused here, as is a second HELLO.
                    if ((msg.kind != "RESULT" && msg.kind != "ERROR") || a.folder.empty() || msg.job != a.job) {
                        requeue(a, base, queue);
                        drop(a, "sent an unexpected message");
                        break;
                    }
                    const std::size_t k = static_cast<std::size_t>(msg.job - base);
                    a.job = -1;
                    out[k].node = std::to_string(a.node);
                    if (msg.kind == "RESULT") {
                        out[k].ok = true;
                        out[k].simulated = std::move(msg.values);
                    } else {
                        out[k].error = "node " + std::to_string(a.node) + ": " + msg.text;
                    }
                    if (!done[k]) {
                        done[k] = true;
                        --remaining;
                    }
                }
                if (a.fd >= 0 && tooLong) {
                    requeue(a, base, queue);
                    drop(a, "sent a line too long");
                }
            }
        }
        return out;
    }

    std::string NodeLines() const
    {
        std::string s;
        char buf[32];
        for (const Agent& a : m_agents)
            if (!a.folder.empty()) {
                std::snprintf(buf, sizeof buf, "Node %3d : ", a.node);
                s += buf + a.folder + "\n";
            }
        return s;
    }

private:
    void accept()
    {
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0)
            return;
        // Dropped agents count towards the limit too, since their entries stay and keep node
        // numbers unique.
        if (m_agents.size() >= kMaxAgents) {
            ::close(fd);
            return;
        }
        Agent a;
        a.fd = fd;
        a.node = static_cast<int>(m_agents.size()) + 1;
        m_agents.push_back(a);
    }
    void requeue(Agent& a, long long base, std::deque<std::size_t>& queue)
    {
        // An idle agent's -1 is below base, so nothing is queued for it. A lost job goes to the
        // front and is dealt out next.
        if (a.job >= base)
            queue.push_front(static_cast<std::size_t>(a.job - base));
        a.job = -1;
    }
    void drop(Agent& a, const std::string& why)
    {
        m_log << "node " << a.node << " " << why << "\n";
        ::close(a.fd);
        a.fd = -1;
    }

    const ControlFile& m_cf;
    int m_listen;
    std::ostream& m_log;
    std::vector<Agent> m_agents;
    long long m_nextJob = 0;
};

} // namespace

bool ListenOnLoopback(int fd, int port, std::ostream& log)
{
    // A run that ended a moment ago leaves its connections waiting out their
    // close on this port; they must not keep the next run from listening.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // agents are on this machine only
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd, 64) == 0)
        return true;
    // errno is kept before writing to the log, which may change it.
    const int e = errno;
    log << "beopest32: port " << port << " on 127.0.0.1 ";
    if (e == EADDRINUSE)
        log << "is taken by another program that listens on it: end that program, or give the master another "
               "port (/H :<port> on its command line; NIVOR_BEOPEST_PORT overrides it)\n";
    else
        log << "cannot be opened: " << std::strerror(e) << "\n";
    return false;
}

int RunBeoMaster(const std::string& caseBase, int port, const std::string& restartJco, std::ostream& log)
{
    ControlFile cf;
    const ControlResult c = ReadControlFile(caseBase + ".pst", cf);
    if (!c.ok) {
        log << "beopest32: " << c.error << "\n";
        return 1;
    }
    if (cf.noptmax <= 0)
        log << "beopest32: NOPTMAX " << cf.noptmax << ": the agents make the runs all the same\n";
    // A master slow to listen, as a real one reading a large case can be
    // (tests of the workbench's wait for it).
    if (const char* env = std::getenv("NIVOR_BEOPEST_LISTEN_DELAY_MS")) {
        int ms = 0;
        if (ParseIntInRange(env, ms, 1, 600000) == NumberStatus::Ok)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        log << "beopest32: cannot open a socket: " << std::strerror(errno) << "\n";
        return 3;
    }
    if (!ListenOnLoopback(fd, port, log)) {
        ::close(fd);
        return 3;
    }
    std::string rmr = "BEOPEST stand-in run management record of " + PathName(caseBase) + ".pst\n";
    rmr += "Listening on 127.0.0.1:" + std::to_string(port) + "\n";
    EstimateResult result;
    std::string nodes;
    {
        // The inner scope ends the Master while fd is still open, as its destructor uses the
        // socket. NodeLines has to be read before that.
        Master master(cf, fd, log);
        const BatchRunner run = [&](const std::vector<std::vector<double>>& sets) { return master.Run(sets); };
        result = Estimate(cf, caseBase, run, restartJco, log);
        nodes = master.NodeLines();
    }  // the agents get STOP here
    ::close(fd);
    rmr += nodes;
    if (result.exitCode == 0) {
        rmr += "\nRUNNING MODEL ONE LAST TIME WITH BEST PARAMETERS\n";
        rmr += "Model run by node " + result.bestNode + ".\n";
        rmr += "Final phi " + FormatNumber(result.phi) + "\n";
    } else {
        rmr += "\nRun stopped: " + result.message + "\n";
    }
    rmr += "\nNode descriptions:\n" + nodes;
    WriteFileAtomic(caseBase + ".rmr", rmr);
    return result.exitCode;
}

int RunBeoAgent(const std::string& caseBase, const std::string& host, int port, std::ostream& log)
{
    ModelSetup setup;
    setup.workDir = GetCurrentDir();
    const ControlResult c = ReadControlFile(caseBase + ".pst", setup.control);
    if (!c.ok) {
        log << "beopest32: " << c.error << "\n";
        return 1;
    }
    in_addr ip{};
    // Host names other than localhost are not looked up: inet_pton takes numeric addresses. The
    // shift leaves the first byte of the address, which is 127 throughout the loopback range.
    if (::inet_pton(AF_INET, host == "localhost" ? "127.0.0.1" : host.c_str(), &ip) != 1 ||
        (ntohl(ip.s_addr) >> 24) != 127) {
        log << "beopest32: the master must be on this machine (127.x.x.x), not \"" << host << "\"\n";
        return 4;
    }
    int fd = -1;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(BeoWaitSeconds());
    while (fd < 0) {
        // Takes a fresh socket for each try, as the state of one whose connect has failed is
        // unspecified.
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr = ip;
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
            break;
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        if (std::chrono::steady_clock::now() > giveUp) {
            log << "beopest32: no master at " << host << ":" << port << "; giving up\n";
            return 4;
        }
        // Soon after the master listens: a short calibration may be over
        // before a slow retry comes round.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!sendAll(fd, "HELLO 1 " + setup.workDir + "\n")) {
        ::close(fd);
        return 4;
    }
    std::string buffer, line;
    const std::size_t limit = maxLine(setup.control.parameters.size());
    char buf[65536];
    for (;;) {
        bool tooLong = false;
        // Receives until the buffer holds a whole line; a line already there is taken without
        // another recv.
        while (!takeLine(buffer, line, limit, tooLong)) {
            if (tooLong) {
                log << "beopest32: the master sent a line too long\n";
                ::close(fd);
                return 4;
            }
            const ssize_t got = ::recv(fd, buf, sizeof buf, 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                log << "beopest32: the master went away\n";
                ::close(fd);
                return 4;
            }
            buffer.append(buf, static_cast<std::size_t>(got));
        }
        BeoMessage msg;
        std::string error;
        if (!ParseBeoMessage(line, setup.control.parameters.size(), msg, error) || (msg.kind != "RUN" && msg.kind != "STOP")) {
            log << "beopest32: bad message from the master: " << (error.empty() ? msg.kind : error) << "\n";
            ::close(fd);
            return 4;
        }
        if (msg.kind == "STOP") {
            ::close(fd);
            return 0;
        }
        const RunOutcome o = RunModel(setup, msg.values);
        std::string reply;
        if (o.ok) {
            reply = numbersLine("RESULT", msg.job, o.simulated);
        } else {
            std::string e = o.error;
            // A newline would end the message early and leave the rest to be read as a message of
            // its own.
            std::replace(e.begin(), e.end(), '\n', ' ');
            reply = "ERROR " + std::to_string(msg.job) + " " + e.substr(0, 900) + "\n";
        }
        if (!sendAll(fd, reply)) {
            log << "beopest32: the master went away\n";
            ::close(fd);
            return 4;
        }
    }
}

} // namespace nivor::pest
