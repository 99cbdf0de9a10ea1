#ifndef SHARED_FOLDERLISTING_H
#define SHARED_FOLDERLISTING_H

// The entries of one folder, read once, for looking up many names in it
// without regard to case: scenarios copied from Windows may spell a file in
// another case, and a project of a thousand scenarios is listed once per
// refresh instead of once per name looked up. Names that differ only in
// case are different entries; a lookup prefers the exact spelling.

#include <string>
#include <vector>

namespace nivor {

struct FolderEntry {
    std::string name;
    bool isFolder = false; // a folder, or a link to one
};

class FolderListing {
public:
    FolderListing() = default;
    // Lists `folder` ("" = the current folder) now; "." and ".." are left out.
    explicit FolderListing(const std::string& folder);

    // False when the folder could not be opened.
    bool Listed() const { return m_listed; }

    // In name order without regard to case; names equal without case in
    // byte order ("A.MET", "a.met", "b.met").
    const std::vector<FolderEntry>& Entries() const { return m_entries; }

    // The entry `name` spells: `name` itself when the folder holds it, else
    // the first other spelling in Entries() order; "" when none.
    std::string Find(const std::string& name) const;

private:
    std::vector<FolderEntry> m_entries;
    std::vector<std::string> m_keys; // lower-case names, parallel to m_entries
    bool m_listed = false;
};

} // namespace nivor

#endif
