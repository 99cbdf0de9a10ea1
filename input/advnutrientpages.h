#ifndef INPUT_ADVNUTRIENTPAGES_H
#define INPUT_ADVNUTRIENTPAGES_H

// The seven pages of the "Advanced Nutrient Parameters" sheet: efficiency
// and population factors, reaction rates, organic-matter decay, biomass
// death, activation energy, the transfers between the organic-matter pools
// and the phosphorus coefficients of the site record they are given.

#include "input/nutrientfieldpage.h"

class CMyPropertyPage11 : public CNutrientFieldPage {
    Q_OBJECT
public:
    enum : int { IDD = 113 };
    explicit CMyPropertyPage11(CMasterp& site);
};

// "Reaction Rates": the NH3 volatilization constant is shown within
// 1000..4000; only a value the user edits is checked (100..4000) and
// stored, an untouched one keeps what the record holds.
class CMyPropertyPage21 : public CNutrientFieldPage {
    Q_OBJECT
public:
    enum : int { IDD = 114, IDC_VOLATILIZATION = 1155 };
    explicit CMyPropertyPage21(CMasterp& site);
    bool OnInitDialog() override;
    bool OnApply() override;

private:
    float m_stored = 0;
    std::string m_shownText;
};

class CMyPropertyPage31 : public CNutrientFieldPage {
    Q_OBJECT
public:
    enum : int { IDD = 115 };
    explicit CMyPropertyPage31(CMasterp& site);
};

class CMyPropertyPage41 : public CNutrientFieldPage {
    Q_OBJECT
public:
    enum : int { IDD = 116 };
    explicit CMyPropertyPage41(CMasterp& site);
};

class CMyPropertyPage51 : public CNutrientFieldPage {
    Q_OBJECT
public:
    enum : int { IDD = 117 };
    explicit CMyPropertyPage51(CMasterp& site);
};

// "Interpool Coefficients": what leaves pool 1 and pool 2 never sums to
// more than 1, checked against the values just entered.
class CMyPropertyPage61 : public CNutrientFieldPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 118,
        IDC_R14 = 1176,
        IDC_R23 = 1178,
        IDC_R34 = 1180,
        IDC_R45 = 1182,
        IDC_R43 = 2501,
        IDC_R53 = 2500,
    };
    explicit CMyPropertyPage61(CMasterp& site);

protected:
    float MaxOf(std::size_t i) const override;
};

class CNutrParamPcoeffi : public CNutrientFieldPage {
    Q_OBJECT
public:
    enum : int { IDD = 405, IDC_EXTRACTION = 2422 };
    explicit CNutrParamPcoeffi(CMasterp& site);
};

#endif
