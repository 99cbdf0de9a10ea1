#ifndef ESTIMATION_PROJECTPESTSHEET_H
#define ESTIMATION_PROJECTPESTSHEET_H

// "Project P-Est": one parameter set fitted to several scenarios of the
// project at once. The sheet's one page lists the project's scenarios; the
// user chooses two or more and works through Write (the joint files in the
// project's "ProjectPEST" folder), Check (pestchek, its errors and warnings
// shown on the page), Run (PEST over every scenario copy, optionally after
// balancing the weights) and View Record. The work is done by
// CProjectPestWriter and CPestRunner; Check and Run work in a folder of
// their own beside "ProjectPEST" (projectpestrunfolder.h), which changes
// only when they complete. The page gathers choices and shows what they
// report.

#include "estimation/pestrunner.h"
#include "estimation/projectpestwrite.h"
#include "platform/propertypage.h"
#include "platform/propertysheet.h"
#include "shared/pestfolder.h"

#include <memory>
#include <string>

struct CPestSettings;

enum : int {
    IDD_PROJECT_PEST = 381,
    IDC_PROJECT_SCENARIOS = 2009,
    IDC_BALANCE_WEIGHTS = 1685,
    IDC_SAME_SOIL = 1686,
    IDC_PROJECT_WRITE = 2372,
    IDC_PROJECT_CHECK = 2373,
    IDC_PROJECT_RUN = 2374,
    IDC_PROJECT_VIEW_RECORD = 2375,
    IDC_PESTCHEK_ERRORS = 1690,
    IDC_PESTCHEK_WARNINGS = 1662,
    IDC_VIEW_PESTCHEK = 1952,
};

class CProjectPEST_ScenarioSel : public CPropertyPage {
    Q_OBJECT
public:
    // executableDir: the installation's program folder (the suite's programs).
    CProjectPEST_ScenarioSel(std::string projectDir, std::string executableDir);

    bool OnInitDialog() override;
    void LoadScenarioList();
    void UpdateButtons();
    void OnWrite();
    void OnCheck();
    void OnRun();
    void OnViewRecord();
    void OnViewPestchek();
    void ShowError(const std::string& message);
    void ShowPestchekErrors();
    void ShowPestchekWarnings();

    nivor::CProjectPestWriter m_writer;
    CPestRunner m_runner;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void enable(int id, bool on);
    // Shows the file, or says which file, why not and what to do.
    void viewOrSay(const std::string& path, const std::string& whatToDo);
    std::string folder() const { return m_writer.Folder(); }
    // pestchek's report the fields show: none when the last check wrote
    // none (the one in the folder is an earlier check's).
    std::string reportPath() const
    {
        return m_reportIsCurrent ? nivor::PestFile(folder(), "pestcheck.txt") : std::string();
    }

    bool m_balanceWeights = false;
    bool m_sameSoil = false;
    bool m_reportIsCurrent = true;
};

class CProjectPEST_MainSheet : public CPropertySheet {
    Q_OBJECT
public:
    // The settings record is kept but never read: the joint files come
    // from the scenarios' own calibration sets.
    CProjectPEST_MainSheet(const std::string& caption, CPestSettings* settings, const std::string& projectDir,
                           const std::string& executableDir, QWidget* parent = nullptr, int selectPage = 0);
    ~CProjectPEST_MainSheet() override;

    CProjectPEST_ScenarioSel& Page() { return *m_page; }

private:
    CPestSettings* m_settings;
    std::string m_strProjectDir;
    std::unique_ptr<CProjectPEST_ScenarioSel> m_page;
};

// The project window's command: the sheet over the project folder, modal;
// openHere: the scenarios open in this workbench's windows.
void RunProjectPestSheet(QWidget* parent, const std::string& projectDir, const std::string& executableDir,
                         nivor::OpenHere openHere = {});

#endif
