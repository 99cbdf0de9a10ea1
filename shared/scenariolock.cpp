#include "shared/scenariolock.h"

#include "shared/entrykind.h"
#include "shared/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace nivor {

namespace {

constexpr const char* kLockPrefix = ".~";
constexpr const char* kLockSuffix = ".lock";

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the file at `path` is the one `fd` has open.
bool stillNamed(int fd, const std::string& path)
{
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(held, named);
}

// The folder's real path, links and "." or ".." resolved; as given (without
// a trailing "/") when it cannot be resolved.
std::string realFolder(const std::string& folder)
{
    const std::string dir = WithoutTrailingSlash(folder);
    char* real = ::realpath(dir.c_str(), nullptr);
    if (!real)
        return dir;
    std::string out(real);
    std::free(real);
    return out;
}

// What stands at the lock's name that is no lock file, and what to remove;
// "" when nothing does (or a plain file).
std::string inTheWayOfTheLock(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode))
        return "";
    return path + " is " + EntryKindName(st.st_mode) + ", where the scenario's lock file belongs, so the scenario cannot be locked. "
           "Remove " + path + " (the workbench makes its lock file itself).";
}

std::string quotedList(const std::vector<std::string>& names)
{
    std::string out;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k > 0)
            out += k + 1 == names.size() ? " and " : ", ";
        out += "\"" + PathName(WithoutTrailingSlash(names[k])) + "\"";
    }
    return out;
}

} // namespace

std::string ScenarioLockPath(const std::string& scenarioDir)
{
    const std::string dir = WithoutTrailingSlash(scenarioDir);
    return JoinPath(PathFolder(dir), kLockPrefix + PathName(dir) + kLockSuffix);
}

bool IsScenarioLockName(const std::string& entry)
{
    const std::size_t p = std::strlen(kLockPrefix), s = std::strlen(kLockSuffix);
    return entry.size() > p + s && entry.compare(0, p, kLockPrefix) == 0 &&
           entry.compare(entry.size() - s, s, kLockSuffix) == 0;
}

ScenarioLock::~ScenarioLock() { Release(); }

ScenarioLock::ScenarioLock(ScenarioLock&& other) noexcept { *this = std::move(other); }

ScenarioLock& ScenarioLock::operator=(ScenarioLock&& other) noexcept
{
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
        m_state = std::exchange(other.m_state, State::None);
        m_path = std::move(other.m_path);
        m_name = std::move(other.m_name);
        m_problem = std::move(other.m_problem);
    }
    return *this;
}

ScenarioLock::State ScenarioLock::unprotected(std::string why)
{
    m_problem = std::move(why);
    m_state = State::Unprotected;
    return m_state;
}

ScenarioLock::State ScenarioLock::Take(const std::string& scenarioDir, FlockCall call)
{
    Release();
    // On the folder's real path: a link to a scenario folder (or a project
    // reached through one) names the same lock as the folder itself.
    const std::string dir = realFolder(scenarioDir);
    m_path = ScenarioLockPath(dir);
    m_name = PathName(dir);
    // A link planted at the name is never followed, and a FIFO there never
    // blocks the open. The file is held open for reading only: a disk can
    // still be made read-only under an open scenario, and a lock file made by
    // another user of a shared project can still be locked.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(m_path.c_str(), O_RDONLY | O_CREAT | kFlags, 0666);
        int why = errno;
        if (fd < 0 && (why == EACCES || why == EROFS)) {
            fd = ::open(m_path.c_str(), O_RDONLY | kFlags);
            // No lock file to open: why it could not be made is what counts.
            if (fd < 0 && errno != ENOENT)
                why = errno;
        }
        if (fd < 0) {
            const std::string inTheWay = inTheWayOfTheLock(m_path);
            if (!inTheWay.empty())
                return unprotected(inTheWay);
            return unprotected(m_path + ": the lock file cannot be made (" + std::strerror(why) + ")");
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            const std::string inTheWay = inTheWayOfTheLock(m_path);
            return unprotected(!inTheWay.empty() ? inTheWay : m_path + ": not a plain file");
        }
        int error = 0;
        LockTry tried = TryLockExclusive(fd, error, call);
        // A network file system locks only what is open for writing.
        if (tried == LockTry::Failed && error == EBADF) {
            if (const int writable = ::open(m_path.c_str(), O_RDWR | kFlags); writable >= 0) {
                struct stat again {};
                if (::fstat(writable, &again) == 0 && sameFile(st, again)) {
                    ::close(fd);
                    fd = writable;
                    tried = TryLockExclusive(fd, error, call);
                } else {
                    ::close(writable);
                }
            }
        }
        // A file that could not be locked here is left as it is: another
        // workbench, where locks work, may hold it, and only a holder removes
        // its lock file.
        switch (tried) {
        case LockTry::Taken:
            break;
        case LockTry::HeldElsewhere:
            ::close(fd);
            m_state = State::HeldElsewhere;
            return m_state;
        case LockTry::NotSupported:
            ::close(fd);
            return unprotected("the file system of " + PathFolder(m_path) + " does not lock files (" +
                               std::strerror(error) + ")");
        case LockTry::Failed:
            ::close(fd);
            return unprotected(m_path + ": the lock file cannot be locked (" + std::strerror(error) + ")");
        }
        // The holder before may have let go and removed the file between
        // the open and the lock: only the file at the name counts.
        if (stillNamed(fd, m_path)) {
            m_fd = fd;
            m_state = State::Held;
            return m_state;
        }
        ::close(fd);
    }
    return unprotected(m_path + ": the lock file keeps being replaced");
}

void ScenarioLock::Release()
{
    if (m_fd >= 0) {
        // Removed while still locked, so no one can take a file that is going;
        // one that took its place is another holder's and stays.
        if (stillNamed(m_fd, m_path))
            (void)::unlink(m_path.c_str());
        ::close(m_fd);
    }
    m_fd = -1;
    m_state = State::None;
    m_problem.clear();
}

ScenarioHolds HoldScenarios(const std::vector<std::string>& scenarioDirs, const OpenHere& openHere)
{
    ScenarioHolds holds;
    for (const std::string& dir : scenarioDirs) {
        if (openHere && openHere(dir))
            continue;
        ScenarioLock lock;
        switch (lock.Take(dir)) {
        case ScenarioLock::State::HeldElsewhere:
            // By its real folder: one chosen through a link is told by its own name.
            holds.elsewhere.push_back(realFolder(dir));
            break;
        case ScenarioLock::State::Unprotected:
            holds.unprotected.push_back({dir, lock.Name(), lock.Problem()});
            break;
        default:
            holds.locks.push_back(std::move(lock));
            break;
        }
    }
    return holds;
}

bool ScenarioHolds::IsUnprotected(const std::string& dir) const
{
    for (const UnheldScenario& u : unprotected)
        if (u.dir == dir)
            return true;
    return false;
}

void ScenarioHolds::Add(ScenarioHolds&& other)
{
    for (ScenarioLock& lock : other.locks)
        locks.push_back(std::move(lock));
    elsewhere.insert(elsewhere.end(), other.elsewhere.begin(), other.elsewhere.end());
    unprotected.insert(unprotected.end(), other.unprotected.begin(), other.unprotected.end());
    other = {};
}

std::string OpenElsewhereText(const std::vector<std::string>& names)
{
    const bool one = names.size() == 1;
    return std::string(one ? "The scenario " : "The scenarios ") + quotedList(names) +
           (one ? " is open elsewhere: another NIVOR2 workbench has it open, or is running, copying or deleting it."
                : " are open elsewhere: another NIVOR2 workbench has them open, or is running, copying or deleting "
                  "them.");
}

const char* ItOrThem(const std::vector<std::string>& names) { return names.size() == 1 ? "it" : "them"; }

std::string HeldElsewhereText(const ScenarioHolds& holds, const std::string& notDone)
{
    return OpenElsewhereText(holds.elsewhere) + "\n" + notDone;
}

std::string UnprotectedCommandText(const ScenarioHolds& holds, const std::string& question)
{
    if (holds.unprotected.empty())
        return "";
    std::vector<std::string> names;
    std::string why;
    std::vector<std::string> problems;
    for (const UnheldScenario& u : holds.unprotected) {
        names.push_back(u.name);
        // Scenarios of one project share their file system's reason.
        if (std::find(problems.begin(), problems.end(), u.problem) == problems.end()) {
            problems.push_back(u.problem);
            why += "\n" + u.problem;
        }
    }
    const bool one = names.size() == 1;
    return std::string(one ? "The scenario " : "The scenarios ") + quotedList(names) +
           " cannot be protected from a second workbench:" + why + "\nAnother NIVOR2 workbench may have " +
           (one ? "it" : "them") + " open without this one knowing.\n" + question;
}

std::string UnprotectedText(const ScenarioLock& lock)
{
    return "The scenario \"" + lock.Name() + "\" cannot be protected from a second workbench:\n" + lock.Problem() +
           "\nIt is open here; do not open it in another NIVOR2 workbench at the same time.";
}

} // namespace nivor
