#ifndef TESTS_APP_APPFIXTURE_H
#define TESTS_APP_APPFIXTURE_H

// Runs each test with its own settings files (user and machine scope), its
// own trash and a temporary current directory; starts the application
// object on request and ends it afterwards.

#include "shared/scenariorecords.h"

#include "pumpuntil.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace apptest {
// The lines of a text file (CR LF or LF), empty when it cannot be read.
std::vector<std::string> Lines(const std::string& path);
// The bytes of a file, empty when it cannot be read.
std::string Read(const std::string& path);
// The event-loop wait every GUI suite shares (tests/support/pumpuntil.h).
using ::PumpUntil;
} // namespace apptest

// Takes out what RegisterWorkbench() plugged in (window kinds, project
// dialogs, the commands of the subsystems, the workbench services), so that
// the next suite of the program starts from an application with nothing
// registered.
void UndoWorkbenchRegistration();

class SettingsSandbox {
public:
    SettingsSandbox();
    ~SettingsSandbox();
    // Writes a value of the machine-wide group.
    void WriteMachine(const std::string& key, const std::string& value);
    const std::string& UserFolder() const { return m_user.path(); }

private:
    TempDir m_user;
    TempDir m_system;
};

class CScenarioView;

// The records of the scenario window open now, asked of the window as its
// sheets and commands get them; the test fails (an exception) when no
// scenario window is open.
ScenarioRecords& OpenWindowRecords();

// Copies examples/Example into parentFolder as the application's project
// and opens its scenario "Loam Maize" in a scenario window (the window kind
// must be installed and the application started); nullptr on failure.
CScenarioView* OpenExampleScenario(const std::string& parentFolder);

// The scenario window open now, if any, and its folder and name ("" without one).
CScenarioView* OpenScenarioView();
std::string OpenScenarioDir();
std::string OpenScenarioName();

// The application as before start-up: no installation folders, no project.
void ResetAppState();

// Chooses an item of the scenario window's menu as the user would: the item
// must be enabled when its menu opens.
void ChooseScenarioMenuItem(int command);
// Runs the open scenario from its menu and waits (up to two minutes) until
// the engine has finished and its progress window is gone; false on time-out.
bool RunScenarioFromMenu();
// Answers the next modal dialogs, New Scenario's, with a copy of the
// current scenario named `name` and OK.
void AnswerNewScenarioFromCurrent(const std::string& name);
// Waits until no engine run is going on and its progress window is gone;
// false on time-out.
bool WaitForRunEnd(int timeoutMs);
// The engine run's progress window, if one is open.
class CComputeDlg;
CComputeDlg* FindRunDialog();
// The same for the project window's menu.
void ChooseProjectMenuItem(int command);
// Iteration Control from the scenario menu: the number of passes typed, OK.
// An edit the sheet writes straight into the scenario's files.
void SetPassesWithIterationControl(const std::string& passes);
// Answers the next Batch Simulations dialog with exactly these scenarios checked, and OK.
void AnswerBatchChoosing(const std::vector<std::string>& names);

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // InitInstance with these arguments (the splash off unless asked for).
    bool StartApp(std::vector<std::string> args = {}, bool splash = false);
    const std::string& Cwd() const { return m_cwd.path(); }
    // Copies the example project here, starts the application through the
    // start-up code and opens its scenario from the project window; the
    // scenario's folder, or "" when any step fails.
    std::string StartOnExampleScenario();
    std::string TrashFolder() const { return m_data.path() + "/Trash/files"; }

    SettingsSandbox m_settings;
    ScopedTempCwd m_cwd;
    TempDir m_data; // XDG_DATA_HOME: the trash
    std::string m_oldDataHome;
    bool m_hadDataHome = false;
};

// Opens the project window's only scenario as a user does: selects it in
// the list and presses Open Scenario. False when the window lists no single
// scenario.
bool OpenOnlyScenarioFromProjectWindow();

#endif
