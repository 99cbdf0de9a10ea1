#ifndef APP_PROJECTDOC_H
#define APP_PROJECTDOC_H

// The project window's document. It holds no data: the project lives in the
// directory globals (app/globals.h) and in the project form's scenario list.
// It keeps g_strProjectName in step with the open project window.

#include <string>

class CProjectDoc {
public:
    // g_strProjectName = the last component of g_strProjectDir2.
    bool OnNewDocument();
    // A "Project.qvp" opened in the running workbench: every scenario and
    // chart window closes, and its folder becomes the project (every
    // project folder, SetProjectDirs).
    bool OnOpenDocument(const std::string& path);
    // The project window closes: g_strProjectName = "", unless a newer
    // project window already took over (the old one is destroyed after the
    // new one is made, as after New Project).
    void OnCloseDocument();
};

#endif
