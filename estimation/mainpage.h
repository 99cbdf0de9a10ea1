#ifndef ESTIMATION_MAINPAGE_H
#define ESTIMATION_MAINPAGE_H

// The Main page of the calibration data-entry sheet (control numbers,
// transformation, processor share) and its "PEST - Advanced Settings" dialog.

#include "estimation/mainsettings.h"
#include "platform/dialog.h"
#include "platform/propertypage.h"

#include <string>

struct ScenarioRecords;

class CPEST_Edit_Main : public CPropertyPage {
    Q_OBJECT
public:
    // `records`: the sheet's records (the settings edited, the site the wizard
    // reads); `scenarioDir`: the scenario whose crops the wizard offers.
    CPEST_Edit_Main(ScenarioRecords& records, std::string scenarioDir);
    bool OnInitDialog() override;
    bool OnApply() override;
    void ShowValues();
    void OnAdvancedSettings();
    void OnRestoreDefaults();
    void OnPestWizard();

    MainValues m_values;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    ScenarioRecords& m_records;
    const std::string m_scenarioDir;
};

class CPEST_Edit_Main_Adv : public CDialog {
    Q_OBJECT
public:
    CPEST_Edit_Main_Adv(CPestSettings& settings, QWidget* parent);
    void OnOK() override;

    AdvancedValues m_values;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CPestSettings& m_settings;
};

#endif
