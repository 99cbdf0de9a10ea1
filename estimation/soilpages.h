#ifndef ESTIMATION_SOILPAGES_H
#define ESTIMATION_SOILPAGES_H

// The soil pages of the calibration data-entry sheet: soil properties (bulk
// density and Ksat by layer), soil water capacity (1/3 and 15 bar by layer)
// and soil water movement (macropores, infiltration and lateral Ksat).

#include "estimation/rangepage.h"

#include <string>

struct CPestSettings;

class CPEST_Edit_Soil : public CRangePage {
    Q_OBJECT
public:
    explicit CPEST_Edit_Soil(ScenarioRecords& records);
    bool OnInitDialog() override;
    bool OnApply() override;
    void OnTiedHorizons();
    void OnKsatFit();
    int GetKsatOption() const;

protected:
    void ReadOptions() override;
    bool OptionsDiffer() const override;
    void StoreOptions() override;
    void ShowOptions() override;

private:
    int32_t m_ksatOption;
};

class CPEST_Edit_WaterCap : public CRangePage {
    Q_OBJECT
public:
    // `scenarioDir`: the scenario whose Brooks-Corey methods the page reads.
    CPEST_Edit_WaterCap(ScenarioRecords& records, std::string scenarioDir);
    bool OnInitDialog() override;
    bool OnApply() override;
    void OnFit15Bar();
    void LockFifteenBarColumns();
    int BrooksCoreyMethod() const { return m_brooksCoreyMethod; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void ReadOptions() override;
    bool OptionsDiffer() const override;
    void StoreOptions() override;
    void ShowOptions() override;
    void AfterGenerate() override;

private:
    const std::string m_scenarioDir;
    int32_t m_wc15BarOption;
    int32_t m_brooksCoreyMethod = 0;
    double m_wc15BarPercent;
};

class CPEST_Edit_WaterMove : public CRangePage {
    Q_OBJECT
public:
    explicit CPEST_Edit_WaterMove(ScenarioRecords& records);
    bool OnInitDialog() override;
    void OnLateralKsatFit();
    void LockMacroporeRows();

protected:
    void ReadOptions() override;
    bool OptionsDiffer() const override;
    void StoreOptions() override;
    void ShowOptions() override;
    std::string InitialText(size_t entry) const override;

private:
    int32_t m_lateralKsatOption;
};

// Fitting a water content excludes the bubbling pressure and pore-size index.
void DropPorosityFitsWithWaterContent(CPestSettings& settings, QWidget* owner);

#endif
