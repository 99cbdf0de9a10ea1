#ifndef TESTS_SUPPORT_FILETREE_H
#define TESTS_SUPPORT_FILETREE_H

// Every regular file below a folder, by its path there, for the tables that
// hold a folder to one complete run's files or another's. The record of
// what a run published names identities and times, so only its presence
// counts; the scenario folder's identity (".~scenario-id", written by its
// first publish) is random, and left out.

#include "shared/fileio.h"

#include <filesystem>
#include <map>
#include <string>

using Tree = std::map<std::string, std::string>;

inline Tree TreeOf(const std::string& folder)
{
    namespace fs = std::filesystem;
    Tree tree;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file() && !it->is_symlink() && it->path().filename() != ".~scenario-id") {
            std::string& bytes = tree[fs::relative(it->path(), folder).string()];
            if (it->path().filename() == ".~run-published")
                bytes = "<record>";
            else
                (void)nivor::ReadFileBytes(it->path().string(), bytes);
        }
    return tree;
}

#endif
