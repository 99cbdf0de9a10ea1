#include "app/projectdoc.h"

#include "app/doctemplate.h"
#include "app/globals.h"
#include "app/nivor98app.h"
#include "shared/paths.h"

bool CProjectDoc::OnNewDocument()
{
    g_strProjectName = nivor::PathName(g_strProjectDir2);
    return true;
}

bool CProjectDoc::OnOpenDocument(const std::string& path)
{
    theApp.GetPlotTemplate()->CloseAllDocuments();
    theApp.GetScenarioTemplate()->CloseAllDocuments();
    const std::string folder = nivor::PathFolder(nivor::NativePath(path));
    SetProjectDirs(folder);
    return true;
}

void CProjectDoc::OnCloseDocument() { g_strProjectName.clear(); }
