#ifndef ESTIMATION_PESTADVSHEET_H
#define ESTIMATION_PESTADVSHEET_H

// "PEST - Advanced Utilities": after a calibration, the derivative test of
// every log-transformed parameter (jactest, postjactest), collected in
// "pest/data.jac". The scenario's model inputs are saved before the test and
// put back afterwards, and the engine runs once so the outputs match them.

#include "platform/propertypage.h"
#include "platform/propertysheet.h"

#include <string>

class CPestRunner;

class CPEST_Adv_Jactest : public CPropertyPage {
    Q_OBJECT
public:
    // `scenarioDir`: the scenario whose log parameters are tested, by `runner`.
    CPEST_Adv_Jactest(CPestRunner& runner, std::string scenarioDir);
    ~CPEST_Adv_Jactest() override;
    bool OnInitDialog() override;

    void OnRunJactest();
    void ShowResults();

private:
    CPestRunner& m_runner;
    const std::string m_scenarioDir;
};

class CPEST_AdvSheet : public CPropertySheet {
    Q_OBJECT
public:
    CPEST_AdvSheet(CPestRunner& runner, const std::string& scenarioDir, const std::string& title,
                   QWidget* parent = nullptr, int selectPage = 0);
    ~CPEST_AdvSheet() override;

    CPEST_Adv_Jactest m_jactest;
};

#endif
