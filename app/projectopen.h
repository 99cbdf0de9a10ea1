#ifndef APP_PROJECTOPEN_H
#define APP_PROJECTOPEN_H

// The open-project dialog: a file chooser for "Project.qvp", starting in the
// current project folder. The checks on the chosen file are CheckOpenProject.

#include <string>

// 1 when a project was chosen (the application's project set to its
// folder); 2 otherwise, with the message to show ("" after Cancel).
int RunOpenProjectDialog(std::string& message);

#endif
