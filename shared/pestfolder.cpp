#include "shared/pestfolder.h"

#include "shared/fileops.h"
#include "shared/folderlisting.h"
#include "shared/paths.h"

namespace nivor {

std::string PestFolderName(const std::string& scenarioDir)
{
    if (IsDirectory(JoinPath(scenarioDir, kPestFolder)))
        return kPestFolder;
    // Only a folder counts: a file named "PEST" is not where calibration files go.
    for (const FolderEntry& e : FolderListing(scenarioDir).Entries())
        if (e.isFolder && EqualsNoCase(e.name, kPestFolder))
            return e.name;
    return kPestFolder;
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
