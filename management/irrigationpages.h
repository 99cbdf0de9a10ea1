#ifndef MANAGEMENT_IRRIGATIONPAGES_H
#define MANAGEMENT_IRRIGATIONPAGES_H

// The six rule pages of the "Irrigation Management" sheet, one per kind of
// irrigation rule (see irrigationrulepage.h). The three older pages check
// the order of their rules' dates; the three newer ones that the dates lie
// within the scenario's weather period.

#include "management/irrigationrulepage.h"

// "Specific Dates": up to ten (date, amount) events per rule.
class CIrrigationPage1 : public CIrrigationRulePage {
    Q_OBJECT
public:
    enum : int { IDD = 160, IDC_GRID = 1158 };
    CIrrigationPage1(CMasterm& management, std::string scenarioDir, const ScenarioState& state);

protected:
    std::string CheckDates() override;
    std::string CheckCaption() const override { return "NIVOR2: Specific Date Irrigation"; }
    unsigned CheckIcon() const override { return MB_OK | MB_ICONEXCLAMATION; }
    bool ChecksRatesOnLeaving() const override { return true; }
    bool SortsOnHeader() const override { return false; }
};

// "Fixed Intervals": an amount every so many days between two dates.
class CIrrigationPage2 : public CIrrigationRulePage {
    Q_OBJECT
public:
    enum : int { IDD = 161, IDC_GRID = 1161 };
    CIrrigationPage2(CMasterm& management, std::string scenarioDir, const ScenarioState& state);

protected:
    std::string CheckDates() override;
    std::string CheckCaption() const override { return "NIVOR2: Fixed Interval Rule"; }
    unsigned CheckIcon() const override { return MB_OK | MB_ICONEXCLAMATION; }
    bool ChecksRatesOnLeaving() const override { return true; }
};

// "Root Zone Depletion": also the depth of the depletion zone and whether
// triggers and recharges are per cent or centimetres (both in the record).
class CIrrigationPage3 : public CIrrigationRulePage {
    Q_OBJECT
public:
    enum : int { IDD = 162, IDC_GRID = 1169, IDC_DEPTH = 1571, IDC_OPTION = 2441 };
    CIrrigationPage3(CMasterm& management, std::string scenarioDir, const ScenarioState& state);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_depth = 0;  // cm, 0 = active rooting depth
    int m_option = 0; // 0 to 3, see kRootZoneOptions

protected:
    std::string CheckDates() override;
    std::string CheckCaption() const override { return "NIVOR2: Root Zone Depletion Rule"; }
    unsigned CheckIcon() const override { return MB_OK | MB_ICONEXCLAMATION; }
    bool ChecksRatesOnLeaving() const override { return true; }
    void StoreExtras() override;
};

class IrrigationPageETDeficit : public CIrrigationRulePage {
    Q_OBJECT
public:
    enum : int { IDD = 266, IDC_GRID = 1618 };
    IrrigationPageETDeficit(CMasterm& management, std::string scenarioDir, const ScenarioState& state);

protected:
    std::string CheckDates() override;
};

class IrrigationPageCanopyT : public CIrrigationRulePage {
    Q_OBJECT
public:
    enum : int { IDD = 277, IDC_GRID = 1614 };
    IrrigationPageCanopyT(CMasterm& management, std::string scenarioDir, const ScenarioState& state);

protected:
    std::string CheckDates() override;
};

class IrrigationPage3Opt : public CIrrigationRulePage {
    Q_OBJECT
public:
    enum : int { IDD = 271, IDC_GRID = 2438 };
    IrrigationPage3Opt(CMasterm& management, std::string scenarioDir, const ScenarioState& state);

protected:
    std::string CheckDates() override;
};

#endif
