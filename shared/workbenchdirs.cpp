#include "shared/workbenchdirs.h"

#include "shared/paths.h"

std::string AnalysisDirOf(const std::string& projectDir)
{
    return nivor::ResolvePathNoCase(nivor::JoinPath(projectDir, "Analysis"));
}

std::string MetDirOf(const std::string& projectDir)
{
    return nivor::ResolvePathNoCase(nivor::JoinPath(projectDir, "Meteorology"));
}
