/*
 * Hands the same site record to all seven pages, then adds them in the order the sheet is to show
 * them.
 */
#include "input/advancednutrientsheet.h"

CMyPropertySheet1::CMyPropertySheet1(CMasterp& site, QWidget* parent)
    : CPropertySheet("Advanced Nutrient Parameters", parent), m_page11(site), m_page21(site), m_page31(site),
      m_page41(site), m_page51(site), m_page61(site), m_pcoeffi(site)
{
    AddPage(&m_page11);
    AddPage(&m_page21);
    AddPage(&m_page31);
    AddPage(&m_page41);
    AddPage(&m_page51);
    AddPage(&m_page61);
    AddPage(&m_pcoeffi);
}
