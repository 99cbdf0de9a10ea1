#include "shared/fileio.h"

#include "shared/filesteps.h"
#include "shared/paths.h"
#include "shared/stepjournal.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {
FileResult fail(const std::string& path, const std::string& what)
{
    return {false, path + ": " + what};
}
FileResult failErrno(const std::string& path, const char* what)
{
    return fail(path, std::string(what) + " (" + std::strerror(errno) + ")");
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
// Reads the file `name` names from folder `at` (AT_FDCWD: the current
// folder); messages name it as pathOf() gives it, made only for a message:
// a project window reads a thousand files at every start. At most `most`
// bytes are read: the file's beginning when it is longer.
template <class PathOf>
FileResult readFileBytesAt(int at, const char* name, const PathOf& pathOf, std::string& bytes,
                           size_t most = SIZE_MAX)
{
    bytes.clear();
    const int fd = ::openat(at, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        const std::string path = pathOf();
        errno = error;
        return failErrno(path, "cannot open for reading");
    }
    // Read straight into the string, sized once by the file's length, so a
    // long file is neither copied through a buffer nor grown step by step;
    // the loop still reads to the end if the file has grown since. A project
    // window opens a thousand small files this way at every start.
    struct stat st {};
    size_t size = 65536;
    // The length the file gave, when it gave one (files under /proc say 0).
    size_t length = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        length = static_cast<size_t>(st.st_size);
        size = length + 1; // one byte more, to see the end in the same read
    }
    bytes.resize(std::min(size, most));
    size_t have = 0;
    bool bad = false;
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
        // A regular file that gave all its length and not the byte asked
        // beyond it has ended: no further read needed to see it.
        if (length > 0 && have == length && have < bytes.size())
            break;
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

FileResult ReadFileHead(const std::string& path, size_t most, std::string& bytes)
{
    return readFileBytesAt(AT_FDCWD, path.c_str(), [&path]() -> const std::string& { return path; }, bytes, most);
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
        return failErrno(path, "cannot create a temporary file");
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
            FileResult r = failErrno(path, "write failed");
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
        FileResult r = failErrno(path, "write failed");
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
        FileResult r = failErrno(path, "cannot replace the file");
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
// has them, else a copy. False (errno set) when neither can be made.
bool keepOldBytes(const std::string& path, std::string& side)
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
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    std::string old;
    if (!ReadFileBytes(path, old).ok)
        return false;
    return writeTemporary(path, {old}, FileSync::Durable, side).ok;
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
    const std::size_t count = files.size();
    // One folder, which the journal's plain names speak of.
    const std::string folder = count ? PathFolder(files.front().path) : deletes.empty() ? "" : PathFolder(deletes.front());
    for (std::size_t k = 0; k < count; ++k)
        if (PathFolder(files[k].path) != folder) {
            if (failed)
                *failed = k;
            return fail(files[k].path, "is not in the folder of the other files saved with it; nothing was changed");
        }
    // The files to remove that are there, each with its identity.
    std::vector<std::string> gone;
    std::vector<FileIdentity> goneIds;
    for (std::size_t k = 0; k < deletes.size(); ++k) {
        const std::string& path = deletes[k];
        if (PathFolder(path) != folder) {
            if (failed)
                *failed = count + k;
            return fail(path, "is not in the folder of the other files saved with it; nothing was changed");
        }
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            if (failed)
                *failed = count + k;
            return fail(path, "is a folder; nothing was changed");
        }
        gone.push_back(path);
        goneIds.push_back(IdentityOf(st));
    }
    const auto deleteIndex = [&](std::size_t g) {
        return count + static_cast<std::size_t>(std::find(deletes.begin(), deletes.end(), gone[g]) - deletes.begin());
    };
    std::vector<std::string> tmps, asides;
    tmps.reserve(count);
    const auto removeAll = [](const std::vector<std::string>& names) {
        for (const std::string& t : names)
            if (!t.empty())
                ::unlink(t.c_str());
    };
    for (const FileToWrite& f : files) {
        std::string tmp;
        const FileResult r = writeTemporary(f.path, {f.bytes}, FileSync::Durable, tmp);
        if (!r.ok) {
            removeAll(tmps);
            if (failed)
                *failed = tmps.size();
            return r;
        }
        tmps.push_back(std::move(tmp));
    }
    for (std::size_t g = 0; g < gone.size(); ++g) {
        asides.push_back(asideName(gone[g]));
        if (asides.back().empty()) {
            const FileResult r = failErrno(gone[g], "cannot be removed");
            removeAll(tmps);
            removeAll(asides);
            if (failed)
                *failed = deleteIndex(g);
            return r;
        }
    }

    // Past the first rename a crash would leave some files new and some old:
    // the journal lets the next open finish the group. A group it cannot
    // record does not start.
    std::string journal;
    if (count > 1 || !gone.empty()) {
        StepJournal j;
        for (std::size_t k = 0; k < count; ++k) {
            FileIdentity id;
            if (!IdentityOf(tmps[k], id)) {
                removeAll(tmps);
                removeAll(asides);
                return failErrno(files[k].path, "write failed");
            }
            j.entries.push_back({"put", id, PathName(files[k].path), PathName(tmps[k])});
        }
        for (std::size_t g = 0; g < gone.size(); ++g)
            j.entries.push_back({"delete", goneIds[g], PathName(gone[g]), PathName(asides[g])});
        if (const FileResult r = WriteStepJournal(folder, j, journal); !r.ok) {
            removeAll(tmps);
            removeAll(asides);
            if (failed)
                *failed = 0;
            return r;
        }
    }

    // How each file went in, so that a failure half-way can put it back:
    // an existing file trades names with its temporary where the file system
    // can swap them (its old bytes then wait under the temporary's name);
    // elsewhere its old bytes are kept under a side name before it is
    // replaced. A file that existed is never removed: one the group removes
    // goes to its aside name, the last steps of all.
    enum class Way { None, Swapped, Replaced, Created, SetAside };
    const std::size_t steps = count + gone.size();
    std::vector<Way> way(steps, Way::None);
    std::vector<std::string> sides(count);
    std::size_t done = 0;
    FileResult failure{true, {}};
    for (; done < steps; ++done) {
        if (done >= count) {
            const std::size_t g = done - count;
            if (!StepRename(gone[g], asides[g])) {
                failure = failErrno(gone[g], "cannot be removed");
                break;
            }
            way[done] = Way::SetAside;
            continue;
        }
        const std::string& path = files[done].path;
        struct stat st {};
        const bool existed = ::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
        if (existed && exchangeNames(tmps[done], path)) {
            way[done] = Way::Swapped;
            continue;
        }
        // A folder in the way is not kept: the rename below fails on it.
        if (existed && !keepOldBytes(path, sides[done])) {
            failure = failErrno(path, "cannot keep the old file while it is replaced");
            break;
        }
        if (!StepRename(tmps[done], path)) {
            failure = failErrno(path, "cannot replace the file");
            break;
        }
        tmps[done].clear();
        way[done] = existed ? Way::Replaced : Way::Created;
    }

    // Old bytes that could not be put back wait under a temporary's name,
    // recorded as set aside, so that no clean-up takes them for leftovers
    // and each open names them until their file is put right.
    const auto keep = [&folder](const std::string& path, const std::string& keptAt) {
        StepJournal j;
        j.kind = StepKind::Aside;
        FileIdentity id;
        std::string ignored;
        if (IdentityOf(keptAt, id)) {
            j.entries = {{"file", id, PathName(path), PathName(keptAt)}};
            (void)WriteStepJournal(folder, j, ignored);
        }
    };
    std::size_t changed = failure.ok ? steps : 0;
    std::string notBack;
    if (!failure.ok && failed)
        *failed = done < count ? done : deleteIndex(done - count);
    if (!failure.ok) {
        for (std::size_t k = done; k-- > 0;) {
            const bool isDelete = k >= count;
            const std::string& path = isDelete ? gone[k - count] : files[k].path;
            bool back = true;
            switch (way[k]) {
            case Way::Swapped: back = exchangeNames(tmps[k], path); break;
            case Way::Replaced:
                back = StepRename(sides[k], path);
                if (back)
                    sides[k].clear();
                break;
            case Way::Created: back = StepUnlink(path); break;
            case Way::SetAside:
                back = StepRename(asides[k - count], path);
                if (back)
                    asides[k - count].clear();
                break;
            case Way::None: break;
            }
            if (back)
                continue;
            ++changed;
            std::string keptAt;
            if (way[k] == Way::Swapped) {
                keptAt = tmps[k];
                tmps[k].clear();
            } else if (way[k] == Way::Replaced) {
                keptAt = sides[k];
                sides[k].clear();
            } else if (way[k] == Way::SetAside) {
                keptAt = asides[k - count];
                asides[k - count].clear();
            }
            notBack += "\n" + path + " was changed and could not be put back" +
                       (keptAt.empty() ? std::string() : "; its old bytes are in " + keptAt);
            if (!keptAt.empty())
                keep(path, keptAt);
        }
        failure.error += notBack;
    }
    // What the temporary and side names still hold: old bytes no longer
    // needed, or new ones not put in; and the files the group removed.
    removeAll(tmps);
    removeAll(sides);
    removeAll(asides);
    SyncFolder(folder);
    // Done or told: only a crash leaves the journal for the next open.
    EndStepJournal(journal);
    if (replaced)
        *replaced = changed;
    return failure;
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
