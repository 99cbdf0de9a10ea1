#ifndef CROPS_GENCROPPAGES_H
#define CROPS_GENCROPPAGES_H

// The eight pages of the detailed generic crop sheet. Each edits values of
// the sheet's crop: the page copies them in when it is built, and back into
// the crop whenever it is left (OnKillActive, also when OK is pressed on it).
// A page never shown leaves its values in the crop as they were. No page
// checks ranges: the unit texts beside the edits are labels only.

#include "crops/customcrop.h"
#include "platform/propertypage.h"

#include <vector>

// One edit (a real of the crop) or, with real 0, a check box handled by the page.
struct GenCropField {
    int id;
    const char* label;
    const char* unit;
    int real;
    bool entered = true; // false: shown in a disabled edit
};

struct GenCropGroup {
    const char* title;
    std::vector<GenCropField> fields;
};

struct GenCropPageLayout {
    const char* caption;
    std::vector<GenCropGroup> groups;
    bool note = true; // "Note: Changes are Automatically Saved"
};

class CGenCropPage : public CPropertyPage {
    Q_OBJECT
public:
    CGenCropPage(int idd, const GenCropPageLayout& layout, CCustomCrop* crop);
    bool OnKillActive() override;

    // The value an edit holds in the page (not yet in the crop).
    float Value(int editId) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    virtual void SaveToCrop();
    float& ValueRef(int editId);

    CCustomCrop* m_pCrop;
    std::vector<GenCropField> m_fields; // the edits, in exchange order
    std::vector<float> m_values;
};

class CGenCrop_Phenology : public CGenCropPage {
    Q_OBJECT
public:
    explicit CGenCrop_Phenology(CCustomCrop* crop);
};

class CGenCrop_Photosyn : public CGenCropPage {
    Q_OBJECT
public:
    explicit CGenCrop_Photosyn(CCustomCrop* crop);
};

// The transition probabilities between plant classes: four are entered,
// their complements (1 - entered) shown disabled; P(7,6) is shown only.
class CGenCrop_Matrix : public CGenCropPage {
    Q_OBJECT
public:
    explicit CGenCrop_Matrix(CCustomCrop* crop);
    bool OnKillActive() override;

private:
    void OnKillfocusEntered(int entered);
    void ApplyComplements();
};

class CGenCrop_Nitrogen : public CGenCropPage {
    Q_OBJECT
public:
    enum { IDC_N_FIXING = 1678, IDC_NODULE_SIM = 1679 };
    explicit CGenCrop_Nitrogen(CCustomCrop* crop);
    bool OnInitDialog() override;

protected:
    void SaveToCrop() override;
};

class CGenCrop_GrowthThresholds : public CGenCropPage {
    Q_OBJECT
public:
    explicit CGenCrop_GrowthThresholds(CCustomCrop* crop);
};

class CGenCrop_Roots : public CGenCropPage {
    Q_OBJECT
public:
    explicit CGenCrop_Roots(CCustomCrop* crop);
};

class CGenCrop_Mortality : public CGenCropPage {
    Q_OBJECT
public:
    explicit CGenCrop_Mortality(CCustomCrop* crop);
};

class CGenCrop_Misc : public CGenCropPage {
    Q_OBJECT
public:
    explicit CGenCrop_Misc(CCustomCrop* crop);
};

#endif
