/*
 * Builds the parameter sheet from four pages that all edit the same slot of the same site record.
 */
#include "input/pesticidesheet.h"

#include "shared/scenario.h"

CMyPropertySheet5::CMyPropertySheet5(CMasterp& site, int slot, QWidget* parent)
    : CPropertySheet("Pesticide Specific Parameters", parent), m_page15(site, slot), m_page25(site, slot),
      m_page35(site, slot), m_page45(site, slot)
{
    AddPage(&m_page15);
    AddPage(&m_page25);
    AddPage(&m_page35);
    AddPage(&m_page45);
}

