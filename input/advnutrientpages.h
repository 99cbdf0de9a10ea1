#ifndef INPUT_ADVNUTRIENTPAGES_H
#define INPUT_ADVNUTRIENTPAGES_H

// The seven pages of the "Advanced Nutrient Parameters" sheet: efficiency
// and population factors, reaction rates, organic-matter decay, biomass
// death, activation energy, the transfers between the organic-matter pools
// and the phosphorus coefficients of g_masterp.

#include "input/nutrientfieldpage.h"

class CMyPropertyPage11 : public CNutrientFieldPage {
    Q_OBJECT
public:
    enum : int { IDD = 113 };
    CMyPropertyPage11();
};

// "Reaction Rates": the NH3 volatilization constant is shown within
// 1000..4000; only a value the user edits is checked (100..4000) and
// stored, an untouched one keeps what the record holds.
class CMyPropertyPage21 : public CNutrientFieldPage {
    Q_OBJECT
public:
    enum : int { IDD = 114, IDC_VOLATILIZATION = 1155 };
    CMyPropertyPage21();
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
    CMyPropertyPage31();
};

class CMyPropertyPage41 : public CNutrientFieldPage {
    Q_OBJECT
public:
    enum : int { IDD = 116 };
    CMyPropertyPage41();
};

class CMyPropertyPage51 : public CNutrientFieldPage {
    Q_OBJECT
public:
    enum : int { IDD = 117 };
    CMyPropertyPage51();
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
    CMyPropertyPage61();

protected:
    float MaxOf(std::size_t i) const override;
};

class CNutrParamPcoeffi : public CNutrientFieldPage {
    Q_OBJECT
public:
    enum : int { IDD = 405, IDC_EXTRACTION = 2422 };
    CNutrParamPcoeffi();
};

#endif
