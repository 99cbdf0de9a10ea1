#ifndef CROPS_GENCROPDETAILEDSHEETS_H
#define CROPS_GENCROPDETAILEDSHEETS_H

// "Detailed Generic Crop Parameters": the parameters of one custom crop that
// the generic crop manager does not show itself, on eight pages. The sheet
// edits its own copy of the crop; the caller takes Crop() after OK. No
// Apply and no Help.

#include "crops/customcrop.h"
#include "crops/gencroppages.h"
#include "platform/propertysheet.h"

#include <string>

class CGenCrop_DetailedSheets : public CPropertySheet {
    Q_OBJECT
public:
    CGenCrop_DetailedSheets(const std::string& caption, const CCustomCrop& crop, QWidget* parent = nullptr,
                            int selectPage = 0);

    const CCustomCrop& Crop() const { return m_crop; }

private:
    CCustomCrop m_crop; // before the pages, which point at it
public:
    CGenCrop_Phenology m_phenology{&m_crop};
    CGenCrop_Photosyn m_photosyn{&m_crop};
    CGenCrop_Matrix m_matrix{&m_crop};
    CGenCrop_Nitrogen m_nitrogen{&m_crop};
    CGenCrop_GrowthThresholds m_thresholds{&m_crop};
    CGenCrop_Roots m_roots{&m_crop};
    CGenCrop_Mortality m_mortality{&m_crop};
    CGenCrop_Misc m_misc{&m_crop};
};

#endif
