/*
 * Derives the project's name and weather folder from its folder path.
 */
#include "app/projectdoc.h"

#include "shared/paths.h"
#include "shared/workbenchdirs.h"

std::string CProjectDoc::GetName() const { return nivor::PathName(m_strFolder); }

void CProjectDoc::SetFolder(const std::string& projectDir)
{
    m_strFolder = projectDir;
    // An empty projectDir clears both folders.
    m_strMetDir = projectDir.empty() ? std::string() : MetDirOf(projectDir);
}
