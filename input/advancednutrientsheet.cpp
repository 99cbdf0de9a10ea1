#include "input/advancednutrientsheet.h"

CMyPropertySheet1::CMyPropertySheet1(QWidget* parent) : CPropertySheet("Advanced Nutrient Parameters", parent)
{
    AddPage(&m_page11);
    AddPage(&m_page21);
    AddPage(&m_page31);
    AddPage(&m_page41);
    AddPage(&m_page51);
    AddPage(&m_page61);
    AddPage(&m_pcoeffi);
}
