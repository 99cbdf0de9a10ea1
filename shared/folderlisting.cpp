/*
 * Reads one folder in the constructor, sorts the entries without regard to case, and keeps their
 * lower-case names beside them in the same order. Find then works on these lists alone, without
 * going back to the disk: a binary search gives the range of equal lower-case names, and the
 * spelling is chosen within it.
 */
#include "shared/folderlisting.h"

#include "shared/paths.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <numeric>
#include <sys/stat.h>

namespace nivor {

FolderListing::FolderListing(const std::string& folder)
{
    const std::string dir = folder.empty() ? std::string(".") : NativePath(folder);
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    m_listed = true;
    std::vector<FolderEntry> entries;
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        FolderEntry entry{e->d_name, e->d_type == DT_DIR};
        // A link, or a file system that does not give the type, is asked:
        // a link to a folder counts as a folder.
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st {};
            // stat follows the link, so a link whose goal is gone fails here and stays in the list
            // as no folder.
            entry.isFolder = ::stat((dir + "/" + entry.name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(d);

    std::vector<std::string> keys;
    keys.reserve(entries.size());
    for (const FolderEntry& e : entries)
        keys.push_back(ToLowerAscii(e.name));
    std::vector<size_t> order(entries.size());
    // Indices are sorted, not entries, so that entries and keys can be moved in one order and stay
    // parallel; Find relies on that.
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int c = keys[a].compare(keys[b]);
        return c != 0 ? c < 0 : entries[a].name < entries[b].name;
    });
    m_entries.reserve(entries.size());
    m_keys.reserve(entries.size());
    for (size_t i : order) {
        m_entries.push_back(std::move(entries[i]));
        m_keys.push_back(std::move(keys[i]));
    }
}

std::string FolderListing::Find(const std::string& name) const
{
    const std::string key = ToLowerAscii(name);
    const auto first = std::lower_bound(m_keys.begin(), m_keys.end(), key);
    const auto last = std::upper_bound(first, m_keys.end(), key);
    if (first == last)
        return {};
    // With "A.MET" and "a.met" present, "a.met" is returned here as spelled, while "A.Met" falls
    // through to "A.MET", the first of the range.
    for (auto it = first; it != last; ++it)
        if (m_entries[static_cast<size_t>(it - m_keys.begin())].name == name)
            return name;
    return m_entries[static_cast<size_t>(first - m_keys.begin())].name;
}

} // namespace nivor
