#include "shared/paths.h"

#include <algorithm>
#include <filesystem>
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
    if (left.empty())
        return right;
    while (!right.empty() && right.front() == '/')
        right.erase(0, 1);
    if (left.back() != '/')
        left += '/';
    return left + right;
}

std::string PathFolder(const std::string& path)
{
    const std::string p = NativePath(path);
    const size_t i = p.rfind('/');
    return i == std::string::npos ? std::string() : p.substr(0, i);
}

std::string PathName(const std::string& path)
{
    const std::string p = NativePath(path);
    const size_t i = p.rfind('/');
    return i == std::string::npos ? p : p.substr(i + 1);
}

std::string ToUpperAscii(std::string s)
{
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
    std::error_code ec;
    const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
    if (fs::exists(dir / name, ec))
        return name;
    std::vector<std::string> hits;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (EqualsNoCase(entry, name))
            hits.push_back(entry);
    }
    if (hits.empty())
        return {};
    std::sort(hits.begin(), hits.end()); // a stable choice when several spellings exist
    return hits.front();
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
    std::string resolved = p.front() == '/' ? "/" : "";
    size_t start = p.front() == '/' ? 1 : 0;
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty() && part != ".") {
            if (part == "..") {
                resolved = JoinPath(resolved, part);
            } else {
                std::string hit = findEntryNoCase(resolved, part);
                if (hit.empty())
                    return {};
                resolved = resolved.empty() ? hit : JoinPath(resolved, hit);
            }
        } else if (part == "." && resolved.empty()) {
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
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<std::string> FindFilesToList(const std::string& folder, const std::string& pattern,
                                         FindKind kind)
{
    std::vector<std::string> names;
    std::error_code ec;
    const fs::path dir = folder.empty() ? fs::path(".") : fs::path(NativePath(folder));
    const bool wantFolders = kind != FindKind::Files;
    if (wantFolders && (pattern == "*" || pattern == "*.*")) {
        names.push_back(".");
        names.push_back("..");
    }
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        const bool isDir = it->is_directory(ec2);
        if ((isDir && kind == FindKind::Files) || (!isDir && kind == FindKind::Folders))
            continue;
        const std::string name = it->path().filename().string();
        if (MatchPattern(pattern, name))
            names.push_back(name);
    }
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = ToLowerAscii(a), lb = ToLowerAscii(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

} // namespace nivor
