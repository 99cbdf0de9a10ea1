#ifndef APP_PROJECTDOC_H
#define APP_PROJECTDOC_H

// The open project, owned by the application object (theApp.Project()):
// its folder and weather folder, which only the command that changes the
// project sets (start-up, New, Open and Save As Project, a scenario folder
// given at start), and the scenario folder last opened or made, which the
// settings remember. Windows that open in it take copies.

#include <string>

class CProjectDoc {
public:
    const std::string& GetFolder() const { return m_strFolder; }
    const std::string& GetMetDir() const { return m_strMetDir; }
    // The folder's last component.
    std::string GetName() const;
    // Makes projectDir the project, its weather folder with it, so that none
    // is left pointing into the previous project.
    void SetFolder(const std::string& projectDir);

    const std::string& GetScenarioDir() const { return m_strScenarioDir; }
    void SetScenarioDir(std::string dir) { m_strScenarioDir = std::move(dir); }

private:
    std::string m_strFolder;
    std::string m_strMetDir;
    std::string m_strScenarioDir;
};

#endif
