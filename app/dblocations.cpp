// The application's file services: comment lines, directory listing and the
// database-location block of DSSAT control files.

#include "app/nivor98app.h"

#include "app/globals.h"
#include "shared/dssatcontrolfile.h"
#include "shared/paths.h"

std::string CNIVOR98App::CopyCommentLines(std::istream& in, std::ostream& out)
{
    return nivor::CopyCommentLines(in, out);
}

bool CNIVOR98App::FindFilesToList(const std::string& pattern, const std::string& dir)
{
    g_astrFoundFiles = nivor::FindFilesToList(dir, pattern, nivor::FindKind::Both);
    return g_astrFoundFiles.empty();
}

void CNIVOR98App::UpdateDatabaseLocationsIn(const std::string& folder)
{
    for (const std::string& name : nivor::FindFilesToList(folder, "*.qvx", nivor::FindKind::Files))
        UpdateDatabaseLocations(nivor::JoinPath(folder, name).c_str(), folder);
    g_astrFoundFiles.clear();
}

void CNIVOR98App::UpdateDatabaseLocations(const char* path, const std::string& scenarioDir)
{
    // A file that does not read stays as it was; the engine then reports it.
    nivor::WriteDatabaseLocations(path, scenarioDir, g_astrCultivarFiles.size());
}
