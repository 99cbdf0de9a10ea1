/*
 * Turns paths in either separator style into "/" spelling and finds existing files whose case
 * differs from the one asked for. The text helpers normalise their input through NativePath first,
 * so callers may pass mixed separators. FindPathNoCase does the lookup on disk, trying the exact
 * path, then one folder listing, then a walk part by part; ResolvePathNoCase and OtherCaseSpelling
 * build on it. FindFilesToList filters a folder listing through MatchPattern. Nothing is cached
 * here, so an answer holds only for the moment of the call.
 */
#include "shared/paths.h"

#include "shared/folderlisting.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace nivor {

std::string NativePath(const std::string& path)
{
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

std::string JoinPath(const std::string& a, const std::string& b)
{
    std::string left = NativePath(a);
    std::string right = NativePath(b);
    // With an empty left part the right one comes back as it is, leading "/" included, so an
    // absolute path stays absolute. Otherwise its leading separators go: "a/" and "/b" give "a/b".
    if (left.empty())
        return right;
    while (!right.empty() && right.front() == '/')
        right.erase(0, 1);
    if (left.back() != '/')
        left += '/';
    return left + right;
}

std::string PathInFolder(const std::string& base, const std::string& path)
{
    const std::string p = NativePath(path);
    if (p.empty() || p.front() == '/')
        return p;
    return JoinPath(base, p);
}

std::string PathFolder(const std::string& path)
{
    const std::string p = NativePath(path);
    const size_t i = p.rfind('/');
    // Both "x" and "/x" give "", so an empty folder does not tell the current folder from the
    // root; "a/b/" gives "a/b", with "" as its name.
    return i == std::string::npos ? std::string() : p.substr(0, i);
}

std::string PathName(const std::string& path)
{
    const std::string p = NativePath(path);
    const size_t i = p.rfind('/');
    return i == std::string::npos ? p : p.substr(i + 1);
}

std::string WithoutTrailingSlash(const std::string& path)
{
    std::string p = NativePath(path);
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

std::string ToUpperAscii(std::string s)
{
    // Only the bytes of a-z change, so the bytes of UTF-8 letters beyond ASCII pass through
    // untouched and such letters match only in the same case.
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string ToLowerAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool EqualsNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && ToLowerAscii(a) == ToLowerAscii(b);
}

namespace {

// The entry of `folder` named `name` in any case; exact spelling first.
std::string findEntryNoCase(const std::string& folder, const std::string& name)
{
    // With an error code, exists() reports a failure as false instead of throwing, and the search
    // goes on to the listing.
    std::error_code ec;
    const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
    if (fs::exists(dir / name, ec))
        return name;
    return FolderListing(folder).Find(name);
}

// A folder spelled without "." or ".." parts or doubled separators, so that
// looking a name up in it gives what a walk from the root would spell.
bool plainFolder(const std::string& folder)
{
    if (folder.empty() || folder == "/")
        return false;
    // Starting after a leading "/" keeps the root from counting as an empty part. "a//b" and "a/"
    // do yield one and are turned away.
    size_t start = folder.front() == '/' ? 1 : 0;
    while (start <= folder.size()) {
        const size_t slash = folder.find('/', start);
        const std::string_view part =
            std::string_view(folder).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return true;
}

} // namespace

std::string FindPathNoCase(const std::string& path)
{
    const std::string p = NativePath(path);
    if (p.empty())
        return {};
    std::error_code ec;
    if (fs::exists(p, ec))
        return p;
    // Most misses are a file in a folder spelled as it is: one listing of
    // that folder, without walking the path from the root.
    const std::string folder = PathFolder(p);
    const std::string name = PathName(p);
    // The folder must exist exactly as spelled; if its own case is off, the walk below takes over.
    // Once it does exist, a miss in its listing is final.
    if (!name.empty() && name != "." && name != ".." && plainFolder(folder) && fs::is_directory(folder, ec)) {
        const std::string hit = FolderListing(folder).Find(name);
        return hit.empty() ? std::string() : JoinPath(folder, hit);
    }
    std::string resolved = p.front() == '/' ? "/" : "";
    size_t start = p.front() == '/' ? 1 : 0;
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty() && part != ".") {
            if (part == "..") {
                // ".." is appended without a lookup, since it is no name whose case could differ.
                resolved = JoinPath(resolved, part);
            } else {
                std::string hit = findEntryNoCase(resolved, part);
                if (hit.empty())
                    return {};
                resolved = resolved.empty() ? hit : JoinPath(resolved, hit);
            }
        } else if (part == "." && resolved.empty()) {
            // A leading "." is kept, so "./PEST/x" may come back as "./pest/x"; later "." parts
            // are dropped.
            resolved.assign(1, '.');
        }
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return resolved;
}

std::string ResolvePathNoCase(const std::string& path)
{
    std::string found = FindPathNoCase(path);
    if (!found.empty())
        return found;
    const std::string p = NativePath(path);
    const std::string folder = PathFolder(p);
    if (folder.empty())
        return p;
    // Only the folder part is corrected, and the name keeps the caller's spelling, as suits a file
    // about to be created. If the folder is not found either, the path is returned with only its
    // separators changed.
    std::string folderFound = FindPathNoCase(folder);
    return folderFound.empty() ? p : JoinPath(folderFound, PathName(p));
}

std::string OtherCaseSpelling(const std::string& path)
{
    const std::string p = NativePath(path);
    std::error_code ec;
    if (p.empty() || fs::exists(p, ec))
        return {};
    return FindPathNoCase(p);
}

bool MatchPattern(const std::string& pattern, const std::string& name)
{
    // The loop below would demand a dot for "*.*", so names such as "README" need this shortcut.
    if (pattern == "*.*" || pattern == "*")
        return true;
    // Iterative wildcard match with backtracking on the last "*".
    size_t p = 0, n = 0, star = std::string::npos, mark = 0;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            // On a mismatch the last star takes one more character and matching resumes just after
            // it. For "*.dat" and "a.b.dat", the first dot matches but "b" fails against "d"; mark
            // moves on to 2, then 3, where ".dat" fits to the end.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "a*" accepts "a"; any other remaining character means the
    // name was too short.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<std::string> FindFilesToList(const std::string& folder, const std::string& pattern,
                                         FindKind kind)
{
    std::vector<std::string> names;
    const bool wantFolders = kind != FindKind::Files;
    const FolderListing listing(folder);
    for (const FolderEntry& e : listing.Entries()) {
        if ((e.isFolder && kind == FindKind::Files) || (!e.isFolder && kind == FindKind::Folders))
            continue;
        if (MatchPattern(pattern, e.name))
            names.push_back(e.name);
    }
    // The listing is in order already; "." and ".." join it at their places.
    if (wantFolders && (pattern == "*" || pattern == "*.*")) {
        for (const char* dot : {".", ".."}) {
            // The comparison has to be the order the listing is sorted in, folded case first and
            // exact spelling on ties, or lower_bound would find a wrong place. A name like "!x"
            // sorts before ".", so the two cannot simply go in front.
            const auto at = std::lower_bound(names.begin(), names.end(), std::string(dot),
                                             [](const std::string& a, const std::string& b) {
                                                 const std::string la = ToLowerAscii(a), lb = ToLowerAscii(b);
                                                 return la != lb ? la < lb : a < b;
                                             });
            names.insert(at, dot);
        }
    }
    return names;
}

} // namespace nivor
