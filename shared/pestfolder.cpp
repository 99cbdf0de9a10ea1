#include "shared/pestfolder.h"

#include "shared/folderlisting.h"
#include "shared/paths.h"

#include <filesystem>

namespace nivor {

std::string PestFolderName(const std::string& scenarioDir)
{
    // Exact names: the file helpers fold case, and here the spelling itself
    // is the answer. The usual "pest" needs no listing of the folder.
    std::error_code ec;
    if (std::filesystem::is_directory(JoinPath(scenarioDir.empty() ? "." : scenarioDir, kPestFolder), ec))
        return kPestFolder;
    // Only a folder counts: a file named "PEST" is not where calibration files go.
    const FolderListing listing(scenarioDir);
    std::string other;
    for (const FolderEntry& e : listing.Entries()) {
        if (!e.isFolder || !EqualsNoCase(e.name, kPestFolder))
            continue;
        if (e.name == kPestFolder)
            return e.name;
        if (other.empty())
            other = e.name;
    }
    return other.empty() ? std::string(kPestFolder) : other;
}

std::string PestFolder(const std::string& scenarioDir)
{
    return JoinPath(scenarioDir, PestFolderName(scenarioDir));
}

std::string PestFile(const std::string& scenarioDir, const std::string& name)
{
    return JoinPath(PestFolder(scenarioDir), name);
}

std::string PestRelative(const std::string& scenarioDir, const std::string& name)
{
    return JoinPath(PestFolderName(scenarioDir), name);
}

} // namespace nivor
