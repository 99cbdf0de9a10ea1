#ifndef ESTIMATION_MAINPAGE_H
#define ESTIMATION_MAINPAGE_H

// The Main page of the calibration data-entry sheet (control numbers,
// transformation, processor share) and its "PEST - Advanced Settings" dialog.

#include "estimation/mainsettings.h"
#include "platform/dialog.h"
#include "platform/propertypage.h"

#include <string>

class CPEST_Edit_Main : public CPropertyPage {
    Q_OBJECT
public:
    // `scenarioDir`: the scenario whose crops the wizard offers.
    explicit CPEST_Edit_Main(std::string scenarioDir);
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
    const std::string m_scenarioDir;
};

class CPEST_Edit_Main_Adv : public CDialog {
    Q_OBJECT
public:
    explicit CPEST_Edit_Main_Adv(QWidget* parent);
    void OnOK() override;

    AdvancedValues m_values;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

#endif
