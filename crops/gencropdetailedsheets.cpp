/*
 * Sets up a property sheet around a private copy of one crop and adds its eight pages, which all
 * edit that copy through a pointer.
 */
#include "crops/gencropdetailedsheets.h"

CGenCrop_DetailedSheets::CGenCrop_DetailedSheets(const std::string& caption, const CCustomCrop& crop,
                                                 QWidget* parent, int selectPage)
    : CPropertySheet(caption, parent, selectPage), m_crop(crop)
{
    m_psh.dwFlags = PSH_NOAPPLYNOW;
    // The casts give the list one element type. Its order is the order in which the pages are
    // added, so moving an entry also changes which page an index such as selectPage means.
    for (CPropertyPage* page : {static_cast<CPropertyPage*>(&m_phenology), static_cast<CPropertyPage*>(&m_photosyn),
                                static_cast<CPropertyPage*>(&m_matrix), static_cast<CPropertyPage*>(&m_nitrogen),
                                static_cast<CPropertyPage*>(&m_thresholds), static_cast<CPropertyPage*>(&m_roots),
                                static_cast<CPropertyPage*>(&m_mortality), static_cast<CPropertyPage*>(&m_misc)})
        AddPage(page);
}
