#ifndef SHARED_PATHS_H
#define SHARED_PATHS_H

// Paths as the workbench spells them. Stored files and older code write
// Windows spelling ("Headers\\x.hdr", ".\\pest\\x"); here both separators are
// accepted and "/" is written. File names are matched without regard to
// case, because one file is spelled several ways ("NIVOR.DAT", "nivor.dat").

#include <string>
#include <vector>

namespace nivor {

// Turns every backslash into "/".
std::string NativePath(const std::string& path);

// Joins with one "/" (either separator in the parts is accepted).
std::string JoinPath(const std::string& a, const std::string& b);

// A folder the user typed: itself when absolute, else taken inside `base`
// (never the process's current directory); "" stays "".
std::string PathInFolder(const std::string& base, const std::string& path);

// Folder and name split at the last separator ("" folder when none).
std::string PathFolder(const std::string& path);
std::string PathName(const std::string& path);

// The path in native separators without the separators it ends with ("/"
// stays "/"): "/p/Field/" and "/p/Field" name one folder.
std::string WithoutTrailingSlash(const std::string& path);

// ASCII upper/lower case by the C library's rule (never locale dependent).
std::string ToUpperAscii(std::string s);
std::string ToLowerAscii(std::string s);
bool EqualsNoCase(const std::string& a, const std::string& b);

// The existing path whose components match `path` without regard to case,
// or "" when none exists. An exact match wins over other spellings.
std::string FindPathNoCase(const std::string& path);

// The path to use for a file that may already exist in another spelling:
// the existing spelling when there is one, else `path` with its folder part
// resolved where that exists.
std::string ResolvePathNoCase(const std::string& path);

// The existing path that `path` names only without regard to case
// ("Example.MET" for "Example.met" when only the former exists); "" when
// `path` itself exists or nothing matches. A file the user creates under
// such a name clashes with that one, as with the same name.
std::string OtherCaseSpelling(const std::string& path);

// Windows-style wildcard match ("*", "?"), without regard to case.
// "*.*" matches every name, with or without a dot.
bool MatchPattern(const std::string& pattern, const std::string& name);

enum class FindKind { Files, Folders, Both };

// Names (not paths) in `folder` matching `pattern`, sorted without regard
// to case. "." and ".." are listed only for "*" or "*.*" with Folders/Both.
std::vector<std::string> FindFilesToList(const std::string& folder, const std::string& pattern,
                                         FindKind kind = FindKind::Both);

} // namespace nivor

#endif
