#ifndef SHARED_FILEIO_H
#define SHARED_FILEIO_H

// The one set of file helpers every reader and writer uses.
// Writers build the whole text in memory and hand it to WriteFileAtomic,
// which writes a temporary in the same folder and renames it over the
// final name: a failed write keeps the old file and leaves no partial one.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace nivor {

struct FileResult {
    bool ok = false;
    std::string error; // "path: reason" when !ok
};

// The failure of a call on `path` that set errno: "path: what (reason)".
FileResult FailedWithErrno(const std::string& path, const std::string& what);

enum class LineEnd { LF, CRLF };

// Whole file as bytes; ok=false with a message when it cannot be read.
// Every read opens without waiting (a FIFO or a device at the name is
// refused, never waited on) and reads a regular file only; a file too
// large to hold in memory is refused with its size, never read in part.
FileResult ReadFileBytes(const std::string& path, std::string& bytes);

// What a reader of a file found on disk (a record left by a crash, a mark
// of the workbench's own) accepts beyond that: at most `cap` bytes (by
// default what the computer's memory holds), a longer file being refused
// unread with its size named; and, with ReadLinks::Refuse, no symbolic
// link at the name (refused, not followed).
//   ReadFileBytes(path, text, {kStepJournalMostBytes, ReadLinks::Refuse})
enum class ReadLinks { Follow, Refuse };
struct ReadLimits {
    std::size_t cap = static_cast<std::size_t>(-1);
    ReadLinks links = ReadLinks::Follow;
};
FileResult ReadFileBytes(const std::string& path, std::string& bytes, const ReadLimits& limits);
// The first `most` bytes of a file (all of a shorter one): a writer that
// keeps only a long file's header reads no more than that.
FileResult ReadFileHead(const std::string& path, std::size_t most, std::string& bytes);
// Opens a file for a reader that streams it (binary), checked as
// ReadFileBytes checks: a FIFO or a device at the name is refused at once,
// never waited on, and only a regular file is opened. On failure `in`
// stays closed and the message names the path and why.
FileResult OpenFileStream(const std::string& path, std::ifstream& in);

// A folder held open, so that files in it are opened by their names within
// it rather than by walking its whole path again: the project window reads
// a file in each of a thousand scenario folders at every start. Not open
// when the folder cannot be opened; its files are then opened by path.
class OpenFolder {
public:
    explicit OpenFolder(const std::string& path);
    ~OpenFolder();
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    friend FileResult ReadFileBytes(const OpenFolder& folder, const std::string& relative, std::string& bytes);
    std::string m_path;
    int m_fd = -1;
};

// ReadFileBytes of "<folder>/<relative>"; a message names that path.
FileResult ReadFileBytes(const OpenFolder& folder, const std::string& relative, std::string& bytes);

// Whether WriteFileAtomic waits for the bytes to reach the disk before the
// rename. Files rebuilt from others at every use (plot column files, the
// engine's progress file) skip the wait: a crash loses nothing that the
// next rebuild does not make again, and the rename (for a file that is
// there already, a swap of the two names, which does not wait for the
// disk) still keeps readers from ever seeing half a file.
enum class FileSync { Durable, NoSync };

// Whether a file name is one of WriteFileAtomic's temporaries
// ("qvzzzz.000.tmpA1b2C3"), left behind only by a crash: copies and
// listings of a folder pass over them.
bool IsWriteTemporaryName(std::string_view name);

// Writes bytes to path via "<path>.tmpXXXXXX" + rename.
FileResult WriteFileAtomic(const std::string& path, const std::string& bytes);
FileResult WriteFileAtomic(const std::string& path, std::string_view bytes, FileSync sync);
// The same for a text made in pieces (a long file's lines made in chunks),
// written one after another without joining them first.
FileResult WriteFileAtomic(const std::string& path, const std::vector<std::string_view>& pieces, FileSync sync);

// A file written as its text is made, for outputs too large to hold whole:
// the pieces go to "<path>.tmpXXXXXX" as they come, and Commit puts the file
// in place as WriteFileAtomic does; until then path keeps what it held. The
// first failure is kept (later pieces are dropped) and returned by Commit;
// a writer that goes without Commit removes its temporary.
class StreamedFileWriter {
public:
    explicit StreamedFileWriter(std::string path);
    ~StreamedFileWriter();
    StreamedFileWriter(const StreamedFileWriter&) = delete;
    StreamedFileWriter& operator=(const StreamedFileWriter&) = delete;
    void Append(std::string_view bytes);
    FileResult Commit(FileSync sync = FileSync::Durable);

private:
    std::string m_path, m_tmp;
    int m_fd = -1;
    FileResult m_result{true, {}};
};

// Files that must change together (a scenario's store images): every one
// is written to its temporary first, and only when all are written and
// synced are they put in place; a file that is there already trades names
// with its temporary, or, on a file system that cannot swap two names
// (FUSE, NFS, SMB), keeps its old bytes under a side name
// ("<path>.tmpXXXXXX", a hard link or else a copy) while it is replaced, so
// that a rename failing half-way (a folder in the way) puts back the ones
// done; a file that existed is never removed. A group of more than one
// file is journalled before its first rename (filesteps.h), so that the
// next open finishes one that a crash cut, even in the undo of a failure
// (an undo keeps each file's new bytes under the name the journal gives). The folder is synced once
// after the renames. A failure (a full disk, a read-only folder) changes no
// file and leaves no temporary; error names the file and the reason, and
// on further lines each file that could not be put back and where its old
// bytes are. `replaced`, when given, counts the files left changed: all on
// success, 0 on failure unless one could not be put back. `failed`, when
// given, is set on failure to the index of the file the error names first.
struct FileToWrite {
    std::string path;
    std::string_view bytes;
};
FileResult WriteFilesAtomic(const std::vector<FileToWrite>& files, std::size_t* replaced = nullptr,
                            std::size_t* failed = nullptr);
// The same with files the group removes (those that are there), as part of
// it: each goes, by one rename to a name of its own, after the writes, and
// comes back when the group fails. The files and those to remove are in one
// folder: the group's journal (filesteps.h) names them within it. `failed`
// counts the files to remove after the files to write.
FileResult WriteFilesAtomic(const std::vector<FileToWrite>& files, const std::vector<std::string>& deletes,
                            std::size_t* replaced = nullptr, std::size_t* failed = nullptr);

// For tests: WriteFilesAtomic as on a file system that cannot swap two
// names or make hard links, and with its renames (counted from 1 since the
// call that set this) numbered in failRenames failing as with EIO. Reset
// with {}.
struct RenameFaults {
    bool refuseSwaps = false;
    bool refuseLinks = false;
    std::vector<int> failRenames;
};
void SetRenameFaultsForTests(const RenameFaults& faults);

// WriteFileAtomic, unless the file already holds exactly these bytes: then
// nothing is written (no new file, no time stamp, no wait for the disk), for
// files rewritten at every refresh whose text rarely changes. `written`, when
// given, tells which happened.
FileResult WriteFileIfChanged(const std::string& path, const std::string& bytes, bool* written = nullptr);
// Whether the file at path holds exactly these bytes.
bool FileHolds(const std::string& path, std::string_view bytes);

// Lines of a text: CR LF and LF both end a line, the CR is dropped; a last
// line without a line end counts; a final line end does not add an empty line.
std::vector<std::string> SplitLines(const std::string& text);

// Reads a text file into lines (see SplitLines).
FileResult ReadTextLines(const std::string& path, std::vector<std::string>& lines);
FileResult ReadTextLines(const OpenFolder& folder, const std::string& relative, std::vector<std::string>& lines);

// The LF line end after a line, or CR LF after a line that itself ends in a
// CR: SplitLines drops one CR before a LF, so a line keeps its run of CRs
// through a rewrite.
inline const char* LfLineEndFor(std::string_view line)
{
    return !line.empty() && line.back() == '\r' ? "\r\n" : "\n";
}

// Joins lines, each followed by the line end (LfLineEndFor's with LF).
std::string JoinLines(const std::vector<std::string>& lines, LineEnd end);

// Joins pieces of a text as they stand, into one text sized at once.
std::string JoinPieces(const std::vector<std::string>& pieces);

} // namespace nivor

#endif
