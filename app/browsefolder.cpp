/*
 * Makes the chosen folder the whole process's current directory, so relative paths used afterwards
 * resolve there; failure is returned, not thrown.
 */
#include "app/browsefolder.h"

#include "platform/prompter.h"

#include <filesystem>
#include <system_error>

bool BrowseForFolderAndSetCurrent(const std::string& title)
{
    FolderRequest r;
    r.title = title;
    const std::string folder = CurrentPrompter().chooseFolder(r);
    if (folder.empty())
        return false;
    std::error_code ec;
    std::filesystem::current_path(folder, ec);
    return !ec;
}
