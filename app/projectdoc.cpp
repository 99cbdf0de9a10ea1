#include "app/projectdoc.h"

#include "app/doctemplate.h"
#include "app/globals.h"
#include "app/nivor98app.h"
#include "shared/paths.h"

namespace {
const CProjectDoc* s_current = nullptr;
}

bool CProjectDoc::OnNewDocument()
{
    s_current = this;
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

void CProjectDoc::OnCloseDocument()
{
    if (s_current != this)
        return;
    s_current = nullptr;
    g_strProjectName.clear();
}
