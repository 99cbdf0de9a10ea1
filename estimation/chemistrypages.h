/*
 * Declares two data-entry pages that specialise CRangePage by overriding its virtual methods: the
 * pesticide page changes loading and option display, the nutrient page entry checking, starting
 * text and apply.
 */
#ifndef ESTIMATION_CHEMISTRYPAGES_H
#define ESTIMATION_CHEMISTRYPAGES_H

// The pesticide and nutrient pages of the calibration data-entry sheet.

#include "estimation/rangepage.h"

class CPEST_Edit_Pesticides : public CRangePage {
    Q_OBJECT
public:
    explicit CPEST_Edit_Pesticides(ScenarioRecords& records);
    bool OnInitDialog() override;
    void LoadFromSettings() override;
    void LockUnnamedPesticides();

protected:
    // The base version is not called, so locking is all this does.
    void ShowOptions() override { LockUnnamedPesticides(); }
};

class CPEST_Edit_Nutr : public CRangePage {
    Q_OBJECT
public:
    explicit CPEST_Edit_Nutr(ScenarioRecords& records);
    bool OnInitDialog() override;
    bool OnApply() override;

protected:
    void ValidateEntry(CDataExchange* pDX, size_t entry, double value) override;
    std::string InitialText(size_t entry) const override;
};

#endif
