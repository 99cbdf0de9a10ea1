#include "shared/fileio.h"

#include "shared/entrykind.h"
#include "shared/filesteps.h"
#include "shared/paths.h"
#include "shared/stepjournal.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace nivor {

bool IsWriteTemporaryName(std::string_view name)
{
    // mkstemp's six characters after ".tmp", letters and digits.
    constexpr std::string_view tag = ".tmp";
    if (name.size() < tag.size() + 6)
        return false;
    const std::string_view tail = name.substr(name.size() - 6);
    if (name.substr(name.size() - 6 - tag.size(), tag.size()) != tag)
        return false;
    for (char c : tail)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

FileResult FailedWithErrno(const std::string& path, const std::string& what)
{
    return {false, path + ": " + what + " (" + std::strerror(errno) + ")"};
}

namespace {
FileResult fail(const std::string& path, const std::string& what)
{
    return {false, path + ": " + what};
}

// Swaps the names of the finished temporary and an existing regular file:
// the new bytes take the file's name, the old ones the temporary's, so that
// a second swap puts them back. False when the swap cannot be made (no such
// file yet, a folder or link in the way, a file system without swaps).
bool exchangeNames(const std::string& tmp, const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && StepExchange(tmp, path);
}

// Puts the finished temporary in place of an existing regular file without
// the wait for the disk: ext4 pushes a new file's bytes to the disk at a
// rename that replaces another file (so that a crash cannot leave it
// empty), which blocks the writer on every such write and makes parallel
// engine runs, each rewriting its progress file daily, queue on the disk.
// Swapping the two names is just as atomic for readers and carries no such
// flush; the old bytes, now under the temporary name, are removed.
// False when the swap cannot be made: the caller renames as usual.
bool swapIntoPlace(const std::string& tmp, const std::string& path)
{
    if (!exchangeNames(tmp, path))
        return false;
    ::unlink(tmp.c_str());
    return true;
}
} // namespace

namespace {
std::string notAFile(mode_t mode) { return NotAFileText(mode, "it was not read"); }

// The most a file read whole may hold when its reader sets no cap: what
// the computer's memory holds. A longer one (a sparse file of a terabyte)
// is refused at once rather than read for hours or ended by bad_alloc.
std::size_t memoryCap()
{
    static const std::size_t cap = [] {
        const long pages = ::sysconf(_SC_PHYS_PAGES), page = ::sysconf(_SC_PAGESIZE);
        return pages > 0 && page > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(page) : SIZE_MAX;
    }();
    return cap;
}

std::string tooLarge(std::size_t size, std::size_t cap, bool memory)
{
    return "is " + std::to_string(size) + " bytes, more than " +
           (memory ? "this computer's memory (" + std::to_string(cap) + " bytes) can hold"
                   : "the " + std::to_string(cap) + " bytes such a file can have") +
           "; it was not read";
}

// Reads the file `name` names from folder `at` (AT_FDCWD: the current
// folder); messages name it as pathOf() gives it, made only for a message:
// a project window reads a thousand files at every start. At most `most`
// bytes are read: the file's beginning when it is longer; a file longer
// than `limits.cap` is refused.
template <class PathOf>
FileResult readFileBytesAt(int at, const char* name, const PathOf& pathOf, std::string& bytes,
                           size_t most = SIZE_MAX, const ReadLimits& limits = {})
{
    bytes.clear();
    // Without waiting: a FIFO's open would wait for a writer for good.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (limits.links == ReadLinks::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::openat(at, name, flags);
    if (fd < 0) {
        const int error = errno;
        const std::string path = pathOf();
        if (error == ELOOP && limits.links == ReadLinks::Refuse)
            return fail(path, "is a symbolic link; it was not followed");
        errno = error;
        return FailedWithErrno(path, "cannot open for reading");
    }
    // Read straight into the string, sized once by the file's length, so a
    // long file is neither copied through a buffer nor grown step by step;
    // the loop still reads to the end if the file has grown since. A project
    // window opens a thousand small files this way at every start.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return FailedWithErrno(pathOf(), "cannot open for reading");
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        // A folder reads as before: read(2) refuses it.
        return fail(pathOf(), S_ISDIR(st.st_mode) ? "read error" : notAFile(st.st_mode));
    }
    const bool memory = limits.cap == ReadLimits{}.cap;
    const size_t cap = memory ? memoryCap() : limits.cap;
    // The length the file gave, when it gave one (files under /proc say 0).
    const size_t length = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    if (length > cap && most > cap) {
        ::close(fd);
        return fail(pathOf(), tooLarge(length, cap, memory));
    }
    // One byte more than the length, to see the end in the same read.
    const size_t size = length > 0 ? length + 1 : 65536;
    size_t have = 0;
    bool bad = false, noMemory = false;
    try {
        bytes.resize(std::min(size, most));
        for (;;) {
            if (have == bytes.size()) {
                if (have == most)
                    break;
                bytes.resize(std::min(most, have + std::max<size_t>(have / 2, 65536)));
            }
            const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                bad = n < 0;
                break;
            }
            have += static_cast<size_t>(n);
            if (have > cap && most > cap) {
                // Grown past the cap while it was read.
                ::close(fd);
                bytes.clear();
                bytes.shrink_to_fit();
                return fail(pathOf(), tooLarge(have, cap, memory));
            }
            // A regular file that gave all its length and not the byte asked
            // beyond it has ended: no further read needed to see it.
            if (length > 0 && have == length && have < bytes.size())
                break;
        }
    } catch (const std::bad_alloc&) {
        noMemory = true;
    } catch (const std::length_error&) {
        noMemory = true;
    }
    if (noMemory) {
        ::close(fd);
        bytes.clear();
        bytes.shrink_to_fit();
        return fail(pathOf(), "is " + std::to_string(std::max(length, have)) +
                                  " bytes, too large to be read into memory; it was not read");
    }
    ::close(fd);
    bytes.resize(have);
    if (length == 0)
        bytes.shrink_to_fit(); // read without a known length: keep no spare buffer
    if (bad)
        return fail(pathOf(), "read error");
    return {true, {}};
}
} // namespace

FileResult ReadFileBytes(const std::string& path, std::string& bytes)
{
    return readFileBytesAt(AT_FDCWD, path.c_str(), [&path]() -> const std::string& { return path; }, bytes);
}

FileResult ReadFileBytes(const std::string& path, std::string& bytes, const ReadLimits& limits)
{
    return readFileBytesAt(
        AT_FDCWD, path.c_str(), [&path]() -> const std::string& { return path; }, bytes, SIZE_MAX, limits);
}

FileResult ReadFileHead(const std::string& path, size_t most, std::string& bytes)
{
    return readFileBytesAt(AT_FDCWD, path.c_str(), [&path]() -> const std::string& { return path; }, bytes, most);
}

FileResult OpenFileStream(const std::string& path, std::ifstream& in)
{
    if (in.is_open())
        in.close();
    // Opened once, without waiting (opened by the stream, a FIFO would wait
    // for a writer for good), and looked at through the descriptor. The
    // stream then opens that very file through the descriptor's own entry
    // under /proc, never the name again: an entry swapped in at the name
    // meanwhile (a FIFO) is not what it reads.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return FailedWithErrno(path, "cannot open for reading");
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return FailedWithErrno(path, "cannot open for reading");
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(path, notAFile(st.st_mode));
    }
    in.clear();
    in.open("/proc/self/fd/" + std::to_string(fd), std::ios::binary);
    const int error = errno;
    ::close(fd);
    if (!in) {
        errno = error;
        return FailedWithErrno(path, "cannot open for reading");
    }
    return {true, {}};
}

OpenFolder::OpenFolder(const std::string& path)
    : m_path(path), m_fd(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC))
{
}

OpenFolder::~OpenFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FileResult ReadFileBytes(const OpenFolder& folder, const std::string& relative, std::string& bytes)
{
    const auto path = [&] { return JoinPath(folder.m_path, relative); };
    if (folder.m_fd < 0)
        return ReadFileBytes(path(), bytes);
    return readFileBytesAt(folder.m_fd, relative.c_str(), path, bytes);
}

FileResult WriteFileAtomic(const std::string& path, const std::string& bytes)
{
    return WriteFileAtomic(path, std::string_view(bytes), FileSync::Durable);
}

FileResult WriteFileAtomic(const std::string& path, std::string_view bytes, FileSync sync)
{
    return WriteFileAtomic(path, std::vector<std::string_view>{bytes}, sync);
}

namespace {
// The first half of an atomic write, in three steps: "<path>.tmpXXXXXX"
// created (`fd`, `tmp`), the bytes written to it, then closed (and synced
// unless NoSync). A failing step removes the temporary.
FileResult openTemporary(const std::string& path, int& fd, std::string& tmp)
{
    std::string tmpl = path + ".tmpXXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    fd = mkstemp(name.data());
    if (fd < 0)
        return FailedWithErrno(path, "cannot create a temporary file");
    // mkstemp creates 0600: keep the replaced file's permissions, or the usual ones.
    struct stat old {};
    fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    tmp = name.data();
    return {true, {}};
}

FileResult writeToTemporary(const std::string& path, int& fd, const std::string& tmp, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            FileResult r = FailedWithErrno(path, "write failed");
            ::close(fd);
            fd = -1;
            std::remove(tmp.c_str());
            return r;
        }
        done += static_cast<size_t>(w);
    }
    return {true, {}};
}

FileResult closeTemporary(const std::string& path, int& fd, const std::string& tmp, FileSync sync)
{
    // Closed in any case, so a failed sync does not leak the descriptor.
    const bool synced = sync == FileSync::NoSync || ::fsync(fd) == 0;
    const int syncErrno = errno;
    const bool closed = ::close(fd) == 0;
    fd = -1;
    if (!synced || !closed) {
        if (!synced)
            errno = syncErrno;
        FileResult r = FailedWithErrno(path, "write failed");
        std::remove(tmp.c_str());
        return r;
    }
    return {true, {}};
}

FileResult writeTemporary(const std::string& path, const std::vector<std::string_view>& pieces, FileSync sync,
                          std::string& tmp)
{
    int fd = -1;
    if (FileResult r = openTemporary(path, fd, tmp); !r.ok)
        return r;
    for (const std::string_view bytes : pieces)
        if (FileResult r = writeToTemporary(path, fd, tmp, bytes); !r.ok)
            return r;
    return closeTemporary(path, fd, tmp, sync);
}

// The second half: the finished temporary over the final name.
FileResult putInPlace(const std::string& tmp, const std::string& path, FileSync sync)
{
    if (sync == FileSync::NoSync && swapIntoPlace(tmp, path))
        return {true, {}};
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        FileResult r = FailedWithErrno(path, "cannot replace the file");
        std::remove(tmp.c_str());
        return r;
    }
    // A durable file's new name survives a crash as its bytes do.
    if (sync == FileSync::Durable)
        SyncFolder(PathFolder(path));
    return {true, {}};
}
} // namespace

FileResult WriteFileAtomic(const std::string& path, const std::vector<std::string_view>& pieces, FileSync sync)
{
    std::string tmp;
    FileResult r = writeTemporary(path, pieces, sync, tmp);
    return r.ok ? putInPlace(tmp, path, sync) : r;
}

StreamedFileWriter::StreamedFileWriter(std::string path) : m_path(std::move(path))
{
    m_result = openTemporary(m_path, m_fd, m_tmp);
}

StreamedFileWriter::~StreamedFileWriter()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        std::remove(m_tmp.c_str());
    }
}

void StreamedFileWriter::Append(std::string_view bytes)
{
    if (m_result.ok && m_fd >= 0)
        m_result = writeToTemporary(m_path, m_fd, m_tmp, bytes);
}

FileResult StreamedFileWriter::Commit(FileSync sync)
{
    if (!m_result.ok || m_fd < 0)
        return m_result.ok ? FileResult{false, m_path + ": the file was committed already"} : m_result;
    m_result = closeTemporary(m_path, m_fd, m_tmp, sync);
    if (m_result.ok)
        m_result = putInPlace(m_tmp, m_path, sync);
    return m_result;
}

namespace {

// A second name for the existing file at path, "<path>.tmpXXXXXX", holding
// its old bytes while the new ones go in: a hard link where the file system
// has them, else a copy.
FileResult keepOldBytes(const std::string& path, std::string& side)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tmpl = path + ".tmpXXXXXX";
        const int fd = mkstemp(tmpl.data());
        if (fd < 0)
            break;
        ::close(fd);
        ::unlink(tmpl.c_str()); // only the unused name is wanted
        if (StepLink(path, tmpl)) {
            side = tmpl;
            return {true, {}};
        }
        if (errno != EEXIST)
            break;
    }
    std::string old;
    FileResult r = ReadFileBytes(path, old);
    if (r.ok)
        r = writeTemporary(path, {old}, FileSync::Durable, side);
    if (r.ok)
        return r;
    // The reason, without the path the message names already.
    const std::string reason = r.error.rfind(path + ": ", 0) == 0 ? r.error.substr(path.size() + 2) : r.error;
    return fail(path, "cannot keep the old file while it is replaced (" + reason + ")");
}

// A name of our own for a file the group removes ("<path>.tmpXXXXXX", made
// now so that the rename replaces a file of ours); "" when none can be made.
std::string asideName(const std::string& path)
{
    std::string name = path + ".tmpXXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return "";
    ::close(fd);
    return name;
}

void removeAll(const std::vector<std::string>& names)
{
    for (const std::string& t : names)
        if (!t.empty())
            ::unlink(t.c_str());
}

// How each file of a group went in, so that a failure half-way can put it
// back: an existing file trades names with its temporary where the file
// system can swap them (its old bytes then wait under the temporary's
// name); elsewhere its old bytes are kept under a side name before it is
// replaced. A file that existed is never removed: one the group removes
// goes to its aside name, the last steps of all.
enum class Way { None, Swapped, Replaced, Created, SetAside };

// One group write (WriteFilesAtomic), step by step. Steps number the files
// to write, then the files to remove that are there.
class GroupWrite {
public:
    explicit GroupWrite(const std::vector<FileToWrite>& files) : m_files(files), m_count(files.size()) {}

    // The files are in one folder, which the journal's plain names speak
    // of; the files to remove that are there, each with its identity.
    FileResult check(const std::vector<std::string>& deletes);
    // Every file's bytes in its temporary, and a name of our own for each
    // file the group removes.
    FileResult writeTemporaries();
    // Past the first rename a crash would leave some files new and some
    // old: the journal lets the next open finish the group. A group it
    // cannot record does not start.
    FileResult journal();
    // Every step, in order; on failure `m_done` is the step that failed.
    FileResult putInPlace();
    // The steps done, put back last first; the lines of what stays changed
    // are added to the failure, and the count of them returned.
    std::size_t undo(FileResult& failure);
    // Done or told: the leftovers go, and with them the journal.
    void finish(bool succeeded);

    std::size_t steps() const { return m_count + m_gone.size(); }
    // The index `failed` reports for the step that failed.
    std::size_t failedIndex() const { return m_failed; }

private:
    const std::string& pathOf(std::size_t k) const { return k < m_count ? m_files[k].path : m_gone[k - m_count]; }
    std::size_t deleteIndex(std::size_t g) const { return m_count + m_goneIndex[g]; }
    bool putBack(std::size_t k);
    void keepAside(const std::string& path, const std::string& keptAt) const;

    const std::vector<FileToWrite>& m_files;
    const std::size_t m_count;
    std::string m_folder;
    std::vector<std::string> m_gone; // the files to remove that are there
    std::vector<FileIdentity> m_goneIds;
    std::vector<std::size_t> m_goneIndex; // each one's place among the deletes
    // Each file's temporary, the name its journal entry gives: it holds the
    // new bytes until they are in place, and again after an undo.
    std::vector<std::string> m_journalled;
    // What the temporary, side and aside names still hold, to be removed at
    // the end ("" for a name that holds nothing of ours).
    std::vector<std::string> m_tmps, m_sides, m_asides;
    std::vector<Way> m_way;
    std::string m_journal;
    std::size_t m_done = 0, m_failed = 0;
};

FileResult GroupWrite::check(const std::vector<std::string>& deletes)
{
    m_folder = m_count ? PathFolder(m_files.front().path) : deletes.empty() ? "" : PathFolder(deletes.front());
    for (std::size_t k = 0; k < m_count; ++k)
        if (PathFolder(m_files[k].path) != m_folder) {
            m_failed = k;
            return fail(m_files[k].path, "is not in the folder of the other files saved with it; nothing was changed");
        }
    for (std::size_t k = 0; k < deletes.size(); ++k) {
        const std::string& path = deletes[k];
        m_failed = m_count + k;
        if (PathFolder(path) != m_folder)
            return fail(path, "is not in the folder of the other files saved with it; nothing was changed");
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 ||
            std::find(m_gone.begin(), m_gone.end(), path) != m_gone.end())
            continue;
        if (S_ISDIR(st.st_mode))
            return fail(path, "is a folder; nothing was changed");
        m_gone.push_back(path);
        m_goneIds.push_back(IdentityOf(st));
        m_goneIndex.push_back(k);
    }
    return {true, {}};
}

FileResult GroupWrite::writeTemporaries()
{
    m_tmps.reserve(m_count);
    for (const FileToWrite& f : m_files) {
        std::string tmp;
        if (const FileResult r = writeTemporary(f.path, {f.bytes}, FileSync::Durable, tmp); !r.ok) {
            m_failed = m_tmps.size();
            return r;
        }
        m_tmps.push_back(std::move(tmp));
    }
    m_journalled = m_tmps;
    for (std::size_t g = 0; g < m_gone.size(); ++g) {
        m_asides.push_back(asideName(m_gone[g]));
        if (m_asides.back().empty()) {
            m_failed = deleteIndex(g);
            return FailedWithErrno(m_gone[g], "cannot be removed");
        }
    }
    return {true, {}};
}

FileResult GroupWrite::journal()
{
    if (m_count <= 1 && m_gone.empty())
        return {true, {}};
    StepJournal j;
    for (std::size_t k = 0; k < m_count; ++k) {
        FileIdentity id;
        if (!IdentityOf(m_tmps[k], id)) {
            m_failed = k;
            return FailedWithErrno(m_files[k].path, "write failed");
        }
        j.entries.push_back({"put", id, PathName(m_files[k].path), PathName(m_tmps[k])});
    }
    for (std::size_t g = 0; g < m_gone.size(); ++g)
        j.entries.push_back({"delete", m_goneIds[g], PathName(m_gone[g]), PathName(m_asides[g])});
    m_failed = 0;
    return WriteStepJournal(m_folder, j, m_journal);
}

FileResult GroupWrite::putInPlace()
{
    m_way.assign(steps(), Way::None);
    m_sides.assign(m_count, {});
    for (m_done = 0; m_done < steps(); ++m_done) {
        const std::size_t k = m_done;
        if (k >= m_count) {
            const std::size_t g = k - m_count;
            if (!StepRename(m_gone[g], m_asides[g])) {
                m_failed = deleteIndex(g);
                return FailedWithErrno(m_gone[g], "cannot be removed");
            }
            m_way[k] = Way::SetAside;
            continue;
        }
        m_failed = k;
        const std::string& path = m_files[k].path;
        struct stat st {};
        const bool existed = ::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
        if (existed && exchangeNames(m_tmps[k], path)) {
            m_way[k] = Way::Swapped;
            continue;
        }
        // A folder in the way is not kept: the rename below fails on it.
        if (existed)
            if (FileResult r = keepOldBytes(path, m_sides[k]); !r.ok)
                return r;
        if (!StepRename(m_tmps[k], path))
            return FailedWithErrno(path, "cannot replace the file");
        m_tmps[k].clear();
        m_way[k] = existed ? Way::Replaced : Way::Created;
    }
    return {true, {}};
}

// Puts step k back. The new bytes go back under their temporary's name,
// where the group's journal finds them, before the old ones return: an
// undo that a crash cuts leaves a group whose every new file the next open
// finds, and finishes; none is lost half-way.
bool GroupWrite::putBack(std::size_t k)
{
    const std::string& path = pathOf(k);
    switch (m_way[k]) {
    case Way::Swapped: return exchangeNames(m_tmps[k], path);
    case Way::Replaced: {
        const std::string& tmp = m_journalled[k];
        const bool linked = StepLink(path, tmp);
        if (!linked && !StepRename(path, tmp))
            return false;
        m_tmps[k] = tmp;
        if (StepRename(m_sides[k], path)) {
            m_sides[k].clear();
            return true;
        }
        // The file is never left absent: its new bytes come back.
        const int error = errno;
        if (!linked && StepRename(tmp, path))
            m_tmps[k].clear();
        errno = error;
        return false;
    }
    case Way::Created:
        if (!StepRename(path, m_journalled[k]))
            return false;
        m_tmps[k] = m_journalled[k];
        return true;
    case Way::SetAside:
        if (!StepRename(m_asides[k - m_count], path))
            return false;
        m_asides[k - m_count].clear();
        return true;
    case Way::None: return true;
    }
    return true;
}

// Old bytes that could not be put back wait under a temporary's name,
// recorded as set aside, so that no clean-up takes them for leftovers and
// each open names them until their file is put right.
void GroupWrite::keepAside(const std::string& path, const std::string& keptAt) const
{
    StepJournal j;
    j.kind = StepKind::Aside;
    FileIdentity id;
    std::string ignored;
    if (IdentityOf(keptAt, id)) {
        j.entries = {{"file", id, PathName(path), PathName(keptAt)}};
        (void)WriteStepJournal(m_folder, j, ignored);
    }
}

std::size_t GroupWrite::undo(FileResult& failure)
{
    std::size_t changed = 0;
    std::string notBack;
    for (std::size_t k = m_done; k-- > 0;) {
        if (putBack(k))
            continue;
        ++changed;
        const std::string& path = pathOf(k);
        std::string keptAt;
        if (m_way[k] == Way::Swapped)
            keptAt = std::exchange(m_tmps[k], {});
        else if (m_way[k] == Way::Replaced)
            keptAt = std::exchange(m_sides[k], {});
        else if (m_way[k] == Way::SetAside)
            keptAt = std::exchange(m_asides[k - m_count], {});
        notBack += "\n" + path + " was changed and could not be put back" +
                   (keptAt.empty() ? std::string() : "; its old bytes are in " + keptAt);
        if (!keptAt.empty())
            keepAside(path, keptAt);
    }
    failure.error += notBack;
    return changed;
}

void GroupWrite::finish(bool succeeded)
{
    if (succeeded) {
        // What the temporary and side names still hold: old bytes no
        // longer needed; and the files the group removed.
        removeAll(m_tmps);
        removeAll(m_sides);
        removeAll(m_asides);
        SyncFolder(m_folder);
        EndStepJournal(m_journal);
        return;
    }
    // Undone: the journal goes first, while the new bytes it names are
    // still there, so that no crash leaves a record the next open could
    // neither finish nor undo; the leftovers are then only temporaries.
    if (!m_way.empty())
        SyncFolder(m_folder);
    EndStepJournal(m_journal);
    removeAll(m_tmps);
    removeAll(m_sides);
    removeAll(m_asides);
}

} // namespace

FileResult WriteFilesAtomic(const std::vector<FileToWrite>& files, std::size_t* replaced, std::size_t* failed)
{
    return WriteFilesAtomic(files, std::vector<std::string>{}, replaced, failed);
}

FileResult WriteFilesAtomic(const std::vector<FileToWrite>& files, const std::vector<std::string>& deletes,
                            std::size_t* replaced, std::size_t* failed)
{
    if (replaced)
        *replaced = 0;
    GroupWrite group(files);
    FileResult r = group.check(deletes);
    if (r.ok)
        r = group.writeTemporaries();
    if (r.ok)
        r = group.journal();
    if (!r.ok) {
        group.finish(false);
        if (failed)
            *failed = group.failedIndex();
        return r;
    }
    std::size_t changed = group.steps();
    r = group.putInPlace();
    if (!r.ok) {
        if (failed)
            *failed = group.failedIndex();
        changed = group.undo(r);
    }
    group.finish(r.ok);
    if (replaced)
        *replaced = changed;
    return r;
}

bool FileHolds(const std::string& path, std::string_view bytes)
{
    std::string old;
    // A file of another size cannot hold the same bytes: no need to read it.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           static_cast<std::size_t>(st.st_size) == bytes.size() && ReadFileBytes(path, old).ok && old == bytes;
}

FileResult WriteFileIfChanged(const std::string& path, const std::string& bytes, bool* written)
{
    if (FileHolds(path, bytes)) {
        if (written)
            *written = false;
        return {true, {}};
    }
    if (written)
        *written = true;
    return WriteFileAtomic(path, bytes);
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        size_t end = nl == std::string::npos ? text.size() : nl;
        size_t len = end - start;
        if (len > 0 && text[end - 1] == '\r')
            --len;
        lines.emplace_back(text, start, len);
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    return lines;
}

FileResult ReadTextLines(const std::string& path, std::vector<std::string>& lines)
{
    std::string bytes;
    FileResult r = ReadFileBytes(path, bytes);
    lines = r.ok ? SplitLines(bytes) : std::vector<std::string>{};
    return r;
}

FileResult ReadTextLines(const OpenFolder& folder, const std::string& relative, std::vector<std::string>& lines)
{
    std::string bytes;
    FileResult r = ReadFileBytes(folder, relative, bytes);
    lines = r.ok ? SplitLines(bytes) : std::vector<std::string>{};
    return r;
}

std::string JoinLines(const std::vector<std::string>& lines, LineEnd end)
{
    std::string out;
    for (const std::string& l : lines) {
        out += l;
        out += end == LineEnd::CRLF ? "\r\n" : LfLineEndFor(l);
    }
    return out;
}

std::string JoinPieces(const std::vector<std::string>& pieces)
{
    std::size_t size = 0;
    for (const std::string& p : pieces)
        size += p.size();
    std::string out;
    out.reserve(size);
    for (const std::string& p : pieces)
        out += p;
    return out;
}

} // namespace nivor
