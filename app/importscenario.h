#ifndef APP_IMPORTSCENARIO_H
#define APP_IMPORTSCENARIO_H

// "Import Scenario Data" (dialog 144): asks for the folder of a legacy
// scenario, m_strFolder after OK; the import itself is ImportFromLegacyFiles (legacyimport.h).
//
// RegisterImportCommand() plugs the whole command (dialog, import, message
// box) into the scenario window: its menu item 32803, Run Scenario and the
// window's creation over outdated images.

#include "platform/dialog.h"

#include <string>

class CScenarioView;

class CImportScenario : public CDialog {
    Q_OBJECT
public:
    enum : int { IDD = 144, IDC_FOLDER = 1129, IDC_BROWSE = 1068, IDC_AFTER_IMPORT = 1482 };
    // The words of its OK, which replaces the scenario's data; Cancel is the
    // default button.
    static constexpr const char* kImportWords = "Import and Replace";

    // scenarioDir: the folder the import fills, offered as the folder to import from.
    explicit CImportScenario(const std::string& scenarioDir, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();

    std::string m_strFolder;

protected:
    std::string m_strScenarioDir;

    void DoDataExchange(CDataExchange* pDX) override;
};

// The import command: 1 when the scenario was imported, 2 when the dialog
// was cancelled or the import failed (its message has been shown).
int RunImportCommand(CScenarioView& view);

// Plugs RunImportCommand into the scenario window.
void RegisterImportCommand();

#endif
