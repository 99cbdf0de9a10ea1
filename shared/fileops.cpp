#include "shared/fileops.h"

#include "shared/entrykind.h"
#include "shared/filesteps.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace nivor {
namespace {

FileResult ok() { return {true, {}}; }
FileResult fail(const std::string& path, const std::string& what) { return {false, path + ": " + what}; }
FileResult fail(const std::string& path, const std::error_code& ec) { return fail(path, ec.message()); }

// The existing entry, in its spelling on disk; "" when none.
std::string existing(const std::string& path) { return FindPathNoCase(path); }

// Where a new entry goes: an existing spelling of it or of its folder.
std::string target(const std::string& path) { return ResolvePathNoCase(path); }

bool isRoot(const std::string& path)
{
    std::error_code ec;
    const fs::path abs = fs::absolute(NativePath(path), ec).lexically_normal();
    return ec || abs == abs.root_path() || abs.relative_path().empty();
}

// "Path=" of a trash entry: the absolute path, bytes outside the URI's
// unreserved set percent-encoded.
std::string uriPath(const std::string& path)
{
    return PercentEscaped(path, [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
               c == '_' || c == '.' || c == '~';
    });
}

// The bytes [from, to) of `in` at the same offsets of `out`, by
// copy_file_range where the file systems allow it and pread/pwrite
// elsewhere; `ranged` turns false for good when the first is refused.
// Returns 0, the errno, or -1 when `in` ended early (it shrank meanwhile).
int copyRange(int in, int out, off_t from, off_t to, bool& ranged)
{
    std::vector<char> buf;
    for (off_t pos = from; pos < to;) {
        const size_t want = static_cast<size_t>(std::min<off_t>(to - pos, off_t(1) << 30));
        ssize_t n;
        if (ranged) {
            loff_t inOff = pos, outOff = pos;
            n = ::copy_file_range(in, &inOff, out, &outOff, want, 0);
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
                          errno == EBADF)) {
                ranged = false;
                continue;
            }
        } else {
            if (buf.empty())
                buf.resize(1 << 16);
            n = ::pread(in, buf.data(), std::min(want, buf.size()), pos);
            for (ssize_t done = 0; n > 0 && done < n;) {
                const ssize_t w = ::pwrite(out, buf.data() + done, static_cast<size_t>(n - done), pos + done);
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0)
                    return w < 0 ? errno : ENOSPC;
                done += w;
            }
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return -1;
        pos += n;
    }
    return 0;
}

// The bytes of `in` (of `size` bytes when looked at) into `out`, both
// open; 0 or the errno, which on a full disk says "No space left on
// device" (a copy by sendfile that stops short reports an input/output
// error, which reads as a failing disk). Holes stay holes: only the parts
// that hold data (SEEK_DATA, SEEK_HOLE) are copied, so a sparse file of a
// terabyte costs what it holds, not its length. A file that grew while it
// was copied is copied to its new end.
int copyBytes(int in, int out, off_t size)
{
    bool ranged = true, holes = true;
    off_t pos = 0;
    while (pos < size) {
        off_t data = pos, end = size;
        if (holes) {
            data = ::lseek(in, pos, SEEK_DATA);
            if (data < 0 && errno == ENXIO)
                break; // the rest is a hole
            if (data < 0) {
                holes = false; // a file system that cannot tell: all of it
                data = pos;
            } else if ((end = ::lseek(in, data, SEEK_HOLE)) < 0 || end > size) {
                end = size;
            }
        }
        if (data >= size)
            break;
        const int error = copyRange(in, out, data, end, ranged);
        if (error > 0)
            return error;
        if (error == -1) {
            // Shrunk meanwhile: the copy ends where the file now does.
            struct stat now {};
            if (::fstat(in, &now) != 0)
                return errno;
            size = std::min(size, now.st_size);
            break;
        }
        pos = end;
    }
    // A hole at the end is length only; then anything written since.
    if (::ftruncate(out, size) != 0)
        return errno;
    for (off_t grown = size;;) {
        struct stat now {};
        if (::fstat(in, &now) != 0)
            return errno;
        if (now.st_size <= grown)
            return 0;
        const int error = copyRange(in, out, grown, now.st_size, ranged);
        if (error > 0)
            return error;
        if (error == -1)
            return 0;
        grown = now.st_size;
    }
}

// The bytes free to this process on the file system that holds `folder`;
// -1 when it does not say (a file system that reports no size).
// The folder a user knows for a place the workbench builds in: above the
// last of its own folders ("." or "~" first: a copy built under a hidden
// name, a run's folder), which a failed step removes before the user reads
// of it. The same disk's space, measured where the user can look.
std::string folderUserKnows(const std::string& folder)
{
    std::size_t cut = std::string::npos;
    for (std::size_t at = 0; at < folder.size();) {
        const std::size_t end = std::min(folder.find('/', at), folder.size());
        const std::string part = folder.substr(at, end - at);
        if (part != "." && part != ".." && !part.empty() && (part[0] == '.' || part[0] == '~'))
            cut = at;
        at = end + 1;
    }
    if (cut == std::string::npos)
        return folder;
    return cut <= 1 ? folder.substr(0, cut) + (cut == 1 ? "" : ".") : folder.substr(0, cut - 1);
}

int64_t freeBytes(const std::string& folder)
{
    struct statvfs vs {};
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &vs) != 0 || vs.f_blocks == 0)
        return -1;
    return static_cast<int64_t>(vs.f_bavail) * static_cast<int64_t>(vs.f_frsize);
}

std::string notCopied(mode_t mode) { return NotAFileText(mode, "it was not copied"); }

// Copies the file's bytes to `to` by a temporary beside it (synced unless
// NoSync) and a rename. A file longer than the space free where it goes is
// refused before anything is written: a copy of it would fill the disk for
// every other writer and then fail anyway, and a reader of the copy would
// read its whole length, holes or not.
FileResult copyReplacing(const std::string& from, const std::string& to, FileSync sync = FileSync::Durable)
{
    // Without waiting: a FIFO in a copied folder must not hang the copy.
    const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0) {
        const int error = errno;
        if (in >= 0)
            ::close(in);
        // A socket cannot be opened at all ("No such device or address"):
        // said for what it is.
        if (::stat(from.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return fail(from, notCopied(st.st_mode));
        return fail(to, "cannot copy " + from + " (" + std::strerror(error) + ")");
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(in);
        return fail(from, notCopied(st.st_mode));
    }
    if (const int64_t room = freeBytes(PathFolder(to)); room >= 0 && st.st_size > room) {
        ::close(in);
        // Told as what it is: the disk is not full, and the file the user
        // knows comes first, not the temporary or hidden folder it was for.
        return fail(from, "not copied, as the file is larger than the free space where it would go: it is " +
                              std::to_string(st.st_size) + " bytes, and " + std::to_string(room) +
                              " bytes are free in " + folderUserKnows(PathFolder(to)) + "; nothing was copied");
    }
    std::string tmpl = to + ".tmpXXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    const int out = mkstemp(name.data());
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return fail(to, std::string("cannot create a temporary file (") + std::strerror(error) + ")");
    }
    int error = copyBytes(in, out, st.st_size);
    // A copy keeps its source's permissions and modification time: the
    // results of a scenario copied, or put back from its backup, must not
    // look older than their inputs.
    if (!error && ::fchmod(out, st.st_mode & 07777) != 0)
        error = errno;
    if (!error) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (::futimens(out, times) != 0)
            error = errno;
    }
    if (!error && sync == FileSync::Durable && ::fsync(out) != 0)
        error = errno;
    ::close(in);
    if (::close(out) != 0 && !error)
        error = errno;
    if (!error) {
        CountStepForTests();
        if (std::rename(name.data(), to.c_str()) != 0)
            error = errno;
    }
    if (error) {
        ::unlink(name.data());
        return fail(to, "cannot copy " + from + " (" + std::strerror(error) + ")");
    }
    return ok();
}

// Copies `from` into `to`, merging; records the first failure in `first`.
void copyTree(const fs::path& from, const fs::path& to, FileResult& first, const CopySkip& skip,
              const std::string& relative, FileSync sync, std::vector<std::string>* leftOut)
{
    const auto note = [&first](const FileResult& r) {
        if (!r.ok && first.ok)
            first = r;
    };
    std::error_code ec;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path src = it->path();
        const std::string name = src.filename().string();
        const std::string rel = relative.empty() ? name : relative + "/" + name;
        if (skip && skip(rel))
            continue;
        // Exactly as named: "Example.met" and "Example.MET" are two files
        // here, and a copy that merged them would hand a run the wrong one.
        const std::string dest = (to / name).string();
        std::error_code e;
        const fs::file_status st = it->symlink_status(e);
        if (fs::is_symlink(st)) {
            fs::remove(dest, e);
            fs::copy_symlink(src, dest, e);
            if (e)
                note(fail(dest, e));
        } else if (fs::is_directory(st)) {
            if (!fs::is_directory(dest, e)) {
                fs::create_directory(dest, e);
                if (e) {
                    note(fail(dest, e));
                    continue;
                }
            }
            copyTree(src, dest, first, skip, rel, sync, leftOut);
        } else if (leftOut && !fs::is_regular_file(st) && !e) {
            // A FIFO, a socket or a device: no data of the folder's, and
            // never opened (a FIFO's open would wait).
            leftOut->push_back(src.string());
        } else if (!IsWriteTemporaryName(name)) {
            // Beside the target and renamed over it: a copy cut short by a
            // full disk leaves the old file whole, never half of the new one.
            note(copyReplacing(src.string(), dest, sync));
        }
    }
    if (ec)
        note(fail(from.string(), ec));
}

std::string localIsoTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return buf;
}

} // namespace

FileResult CopyOneFile(const std::string& from, const std::string& to, bool overwrite, TargetName name,
                       FileSync sync)
{
    const std::string src = existing(from);
    std::error_code ec;
    if (src.empty() || fs::is_directory(src, ec))
        return fail(from, "no such file");
    std::string dest = target(to);
    if (name == TargetName::Exact) {
        const std::string folder = PathFolder(dest);
        dest = folder.empty() ? PathName(NativePath(to)) : JoinPath(folder, PathName(NativePath(to)));
    }
    const bool destExists = fs::exists(dest, ec);
    if (destExists && !overwrite)
        return fail(dest, "already exists");
    if (destExists && fs::is_directory(dest, ec))
        return fail(dest, "is a folder");
    return copyReplacing(src, dest, sync);
}

FileResult RenameFile(const std::string& from, const std::string& to)
{
    const std::string src = existing(from);
    if (src.empty())
        return fail(from, "no such file or folder");
    std::string dest = target(to);
    std::error_code ec;
    if (fs::exists(dest, ec)) {
        if (!fs::equivalent(src, dest, ec))
            return fail(dest, "already exists");
        // The same entry in another spelling: the rename changes its case.
        const std::string folder = PathFolder(dest);
        dest = folder.empty() ? PathName(NativePath(to)) : JoinPath(folder, PathName(NativePath(to)));
    }
    fs::rename(src, dest, ec);
    if (ec == std::errc::cross_device_link && !fs::is_directory(src)) {
        FileResult r = copyReplacing(src, dest);
        if (!r.ok)
            return r;
        fs::remove(src, ec);
    }
    return ec ? fail(src, "cannot rename to " + dest + " (" + ec.message() + ")") : ok();
}

namespace {
// The existing file (not a folder) at path, in its spelling on disk, for a
// delete; ok=false naming what is there instead.
FileResult existingFile(const std::string& path, std::string& p)
{
    p = existing(path);
    std::error_code ec;
    if (p.empty())
        return fail(path, "no such file");
    if (fs::is_directory(fs::symlink_status(p, ec)))
        return fail(p, "is a folder");
    return ok();
}
} // namespace

FileResult DeleteOneFile(const std::string& path)
{
    std::string p;
    if (const FileResult r = existingFile(path, p); !r.ok)
        return r;
    std::error_code ec;
    fs::remove(p, ec);
    return ec ? fail(p, ec) : ok();
}

FileResult RemoveIfPresent(const std::string& path)
{
    const std::string p = existing(path);
    return p.empty() ? ok() : DeleteOneFile(p);
}

FileResult TouchFile(const std::string& path)
{
    const std::string p = existing(path);
    if (p.empty())
        return fail(path, "no such file");
    std::error_code ec;
    fs::last_write_time(p, fs::file_time_type::clock::now(), ec);
    return ec ? fail(p, ec) : ok();
}

FileResult MakeExecutable(const std::string& path)
{
    std::error_code ec;
    const fs::perms now = fs::status(path, ec).permissions();
    if (ec)
        return fail(path, ec);
    fs::perms run = fs::perms::none;
    if ((now & fs::perms::owner_read) != fs::perms::none)
        run |= fs::perms::owner_exec;
    if ((now & fs::perms::group_read) != fs::perms::none)
        run |= fs::perms::group_exec;
    if ((now & fs::perms::others_read) != fs::perms::none)
        run |= fs::perms::others_exec;
    fs::permissions(path, run, fs::perm_options::add, ec);
    return ec ? fail(path, ec) : ok();
}

int DeleteFilesByPattern(const std::string& folder, const std::string& pattern)
{
    std::string dir = folder.empty() ? std::string(".") : existing(folder);
    if (dir.empty())
        return 0;
    int count = 0;
    for (const std::string& name : FindFilesToList(dir, pattern, FindKind::Files)) {
        std::error_code ec;
        if (fs::remove(JoinPath(dir, name), ec))
            ++count;
    }
    return count;
}

FileResult RemoveAllMatching(const std::string& folder, const std::string& pattern)
{
    const std::string dir = folder.empty() ? std::string(".") : existing(folder);
    if (dir.empty())
        return ok();
    FileResult first = ok();
    for (const std::string& name : FindFilesToList(dir, pattern, FindKind::Both)) {
        if (name == "." || name == "..")
            continue;
        const FileResult r = DeleteOneFile(JoinPath(dir, name));
        if (!r.ok && first.ok)
            first = r;
    }
    return first;
}

void DeleteTempFiles(const std::string& folder)
{
    DeleteFilesByPattern(folder, "*.TMP");
    DeleteFilesByPattern(folder, "*.pbn");
}

FileResult MakeDirectory(const std::string& path)
{
    const std::string p = NativePath(path);
    if (p.empty())
        return fail(path, "no folder named");
    std::string cur = p.front() == '/' ? "/" : "";
    size_t start = p.front() == '/' ? 1 : 0;
    while (start < p.size()) {
        const size_t slash = p.find('/', start);
        const std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? p.size() : slash + 1;
        if (part.empty())
            continue;
        const std::string next = cur.empty() ? part : JoinPath(cur, part);
        const std::string found = (part == "." || part == "..") ? next : existing(next);
        std::error_code ec;
        if (!found.empty() && fs::exists(found, ec)) {
            if (!fs::is_directory(found, ec))
                return fail(found, "exists and is not a folder");
            cur = found;
            continue;
        }
        fs::create_directory(next, ec);
        if (ec)
            return fail(next, ec);
        cur = next;
    }
    return ok();
}

bool PathExists(const std::string& path) { return !existing(path).empty(); }

bool IsDirectory(const std::string& path)
{
    const std::string p = existing(path);
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

FileStamp StampOfFile(const std::string& path)
{
    FileStamp stamp;
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        stamp.otherPath = existing(path);
        if (stamp.otherPath.empty() || ::stat(stamp.otherPath.c_str(), &st) != 0)
            return FileStamp{};
    }
    stamp.found = true;
    stamp.isFolder = S_ISDIR(st.st_mode);
    stamp.size = static_cast<int64_t>(st.st_size);
    stamp.seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
    stamp.nanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
    return stamp;
}

int64_t FileSize(const std::string& path)
{
    const FileStamp stamp = StampOfFile(path);
    return stamp.found && !stamp.isFolder ? stamp.size : -1;
}

int64_t FileModTime(const std::string& path)
{
    const FileStamp stamp = StampOfFile(path);
    return stamp.found ? stamp.seconds : 0;
}

int64_t FileModTimeNs(const std::string& path)
{
    const FileStamp stamp = StampOfFile(path);
    return stamp.found ? stamp.ModTimeNs() : 0;
}

FileResult CopyFolderTree(const std::string& from, const std::string& to, const CopySkip& skip, FileSync sync,
                          std::vector<std::string>* leftOut)
{
    const std::string src = existing(from);
    std::error_code ec;
    if (src.empty() || !fs::is_directory(src, ec))
        return fail(from, "no such folder");
    FileResult made = MakeDirectory(to);
    if (!made.ok)
        return made;
    const std::string dest = existing(to);
    // A copy into its own subfolder would never end.
    const fs::path a = fs::weakly_canonical(src, ec);
    const fs::path b = fs::weakly_canonical(dest, ec);
    const std::string as = a.string() + "/", bs = b.string() + "/";
    if (bs.compare(0, as.size(), as) == 0)
        return fail(dest, "lies inside " + src + "; not copied");
    FileResult first = ok();
    copyTree(src, dest, first, skip, "", sync, leftOut);
    return first;
}

FileResult MakeUniqueFolder(const std::string& parent, const std::string& stem, std::string& made, FolderAccess access)
{
    made.clear();
    const std::string folder = existing(parent);
    if (folder.empty())
        return fail(parent, "no such folder");
    // Not mkdtemp: its folder is always private (0700), while most of these
    // become a backup, a copy, a run's results or a folder the user is sent
    // to, and take the umask's mode as every other folder of the project does.
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 draw{std::random_device{}() ^
                                      static_cast<std::uint64_t>(::getpid()) << 32 ^
                                      static_cast<std::uint64_t>(std::time(nullptr))};
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string name = stem;
        for (int k = 0; k < 6; ++k)
            name += kLetters[draw() % (sizeof kLetters - 1)];
        const std::string path = JoinPath(folder, name);
        if (::mkdir(path.c_str(), access == FolderAccess::Private ? 0700 : 0777) == 0) {
            made = path;
            return ok();
        }
        if (errno != EEXIST)
            return fail(JoinPath(folder, stem + "XXXXXX"), std::error_code(errno, std::generic_category()));
    }
    return fail(JoinPath(folder, stem + "XXXXXX"), std::error_code(EEXIST, std::generic_category()));
}

FileResult DeleteMarkedFolder(const std::string& folder)
{
    const std::string mark = JoinPath(folder, kMoveJournalSpace);
    if (!StepUnlink(mark) && errno != ENOENT)
        return fail(mark, std::strerror(errno));
    SyncFolder(folder);
    return DeleteFolderTree(folder);
}

std::string MakeTemporaryFolder(const std::string& stem)
{
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
        return "";
    std::string pattern = (base / (stem + "XXXXXX")).string();
    return ::mkdtemp(pattern.data()) ? pattern : "";
}

FileResult DeleteFolderTree(const std::string& path, const std::string& refuseIfHolds)
{
    if (NativePath(path).empty() || isRoot(path))
        return fail(path, "refused to delete this folder");
    const std::string p = existing(path);
    if (p.empty())
        return fail(path, "no such folder");
    std::error_code ec;
    const bool isLink = fs::is_symlink(fs::symlink_status(p, ec));
    if (!isLink) {
        const fs::path real = fs::canonical(p, ec);
        if (!ec && real == real.root_path())
            return fail(path, "refused to delete this folder");
        if (!refuseIfHolds.empty() && fs::is_directory(p, ec) && PathExists(JoinPath(p, refuseIfHolds)))
            return fail(p, "holds " + refuseIfHolds + "; not deleted");
    }
    fs::remove_all(p, ec);
    return ec ? fail(p, ec) : ok();
}

std::string TrashFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/')
        return JoinPath(data, "Trash");
    const char* home = std::getenv("HOME");
    return JoinPath(home && *home ? home : "/tmp", ".local/share/Trash");
}

FileResult MoveToTrash(const std::string& path, const std::string& requiredFile)
{
    if (NativePath(path).empty() || isRoot(path))
        return fail(path, "refused to move this folder to the trash");
    const std::string p = existing(path);
    if (p.empty())
        return fail(path, "no such file or folder");
    std::error_code ec;
    if (!requiredFile.empty() && !(fs::is_directory(p, ec) && PathExists(JoinPath(p, requiredFile))))
        return fail(p, "holds no " + requiredFile + "; not moved to the trash");

    const std::string trash = TrashFolder();
    const std::string files = JoinPath(trash, "files"), info = JoinPath(trash, "info");
    fs::create_directories(files, ec);
    fs::create_directories(info, ec);
    if (!fs::is_directory(files, ec) || !fs::is_directory(info, ec))
        return fail(trash, "cannot create the trash folder");
    fs::permissions(trash, fs::perms::owner_all, ec);

    const std::string absolute = fs::absolute(p, ec).lexically_normal().string();
    std::string base = fs::path(absolute).filename().string();
    if (base.empty())
        base = fs::path(absolute).parent_path().filename().string();
    const std::string content =
        "[Trash Info]\nPath=" + uriPath(absolute) + "\nDeletionDate=" + localIsoTime() + "\n";

    // The info file is made first and exclusively: it reserves the name.
    for (int n = 1; n < 10000; ++n) {
        const std::string name = n == 1 ? base : base + "." + std::to_string(n);
        const std::string infoFile = JoinPath(info, name + ".trashinfo");
        const std::string dest = JoinPath(files, name);
        const int fd = ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return fail(infoFile, std::strerror(errno));
        }
        const bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
        ::close(fd);
        if (!written || fs::exists(fs::symlink_status(dest, ec))) {
            fs::remove(infoFile, ec);
            if (!written)
                return fail(infoFile, "write failed");
            continue;
        }
        fs::rename(p, dest, ec);
        if (ec == std::errc::cross_device_link) {
            // Another file system: copy, then delete the original.
            ec.clear();
            std::error_code e2;
            if (fs::is_directory(fs::symlink_status(p, e2))) {
                FileResult c = CopyFolderTree(p, dest);
                if (!c.ok) {
                    fs::remove_all(dest, ec);
                    fs::remove(infoFile, ec);
                    return c;
                }
            } else {
                fs::copy(p, dest, fs::copy_options::copy_symlinks, ec);
            }
            if (!ec)
                fs::remove_all(p, ec);
        }
        if (ec) {
            std::error_code ignored;
            fs::remove(infoFile, ignored);
            return fail(p, "cannot move to the trash (" + ec.message() + ")");
        }
        return ok();
    }
    return fail(p, "no free name in the trash");
}

std::string GetCurrentDir()
{
    std::error_code ec;
    const fs::path p = fs::current_path(ec);
    return ec ? std::string() : p.string();
}

ScopedCurrentDir::ScopedCurrentDir(const std::string& path) : m_previous(GetCurrentDir())
{
    const std::string p = existing(path);
    if (p.empty())
        m_result = fail(path, "no such folder");
    else if (::chdir(p.c_str()) != 0)
        m_result = fail(p, std::strerror(errno));
    else
        m_result = ok();
}

ScopedCurrentDir::~ScopedCurrentDir()
{
    if (m_result.ok && !m_previous.empty() && ::chdir(m_previous.c_str()) != 0) {
        // Nothing to report to: the previous folder went away meanwhile.
    }
}

} // namespace nivor
