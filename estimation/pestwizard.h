#ifndef ESTIMATION_PESTWIZARD_H
#define ESTIMATION_PESTWIZARD_H

// "PEST - Wizard": standard deviations instead of ranges. The wizard works on
// a record of its own, built with the defaults; Finish makes it the
// calibration settings of the records it was given, Cancel leaves them alone.

#include "estimation/wizardranges.h"
#include "platform/propertysheet.h"
#include "platform/propertypage.h"
#include "shared/pestsettings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPestWizardSheet;
struct CMasterp;
struct ScenarioRecords;

// A page of deviation edits; Next hands the numbers the edits start with
// (0 for none) to the sheet.
class CWizardDeviationPage : public CPropertyPage {
    Q_OBJECT
public:
    CWizardDeviationPage(int idd, const DialogTemplate& t, std::vector<int> editIds,
        std::function<void(CPestWizardSheet&, const std::vector<double>&)> onNext);
    LRESULT OnWizardNext() override;
    bool OnSetActive() override;
    std::vector<double> Deviations() const;

private:
    std::vector<int> m_editIds;
    std::function<void(CPestWizardSheet&, const std::vector<double>&)> m_onNext;
};

class CPest_wiz_PlantSelect : public CWizardDeviationPage {
    Q_OBJECT
public:
    // `scenarioDir`: the scenario whose crops and cultivar files are offered.
    explicit CPest_wiz_PlantSelect(std::string scenarioDir);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    LRESULT OnWizardNext() override;
    void OnSelchangeCropList();

private:
    const std::string m_scenarioDir;
};

class CPEST_wiz_finish : public CPropertyPage {
    Q_OBJECT
public:
    CPEST_wiz_finish();
    bool OnInitDialog() override;
    bool OnSetActive() override;
    LRESULT OnWizardBack() override;
    bool OnWizardFinish() override;
};

class CPestWizardSheet : public CPropertySheet {
    Q_OBJECT
public:
    // For the scenario in `scenarioDir`, whose records (the data-entry
    // sheet's) are `records`: their site gives the deviations' values.
    CPestWizardSheet(ScenarioRecords& records, const std::string& scenarioDir, const std::string& title,
                     QWidget* parent = nullptr, int selectPage = 0);
    ~CPestWizardSheet() override;
    void ApplyToSettings();
    const CMasterp& Site() const;

    WizardGroups Groups;
    CPestSettings WizardSettings;

private:
    ScenarioRecords& m_records;
    std::vector<std::unique_ptr<CPropertyPage>> m_pages;
};

#endif
