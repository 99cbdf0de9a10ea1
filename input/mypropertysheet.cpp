#include "input/mypropertysheet.h"

CMyPropertySheet::CMyPropertySheet(QWidget* parent) : CPropertySheet("Site Description", parent)
{
    AddPage(&m_page1);
    AddPage(&m_page2);
    AddPage(&m_page3);
    AddPage(&m_page4);
    AddPage(&m_page5);
}

CMyPropertySheet1::CMyPropertySheet1(QWidget* parent) : CPropertySheet("Advanced Nutrient Parameters", parent) {}

CMyPropertySheet2::CMyPropertySheet2(QWidget* parent) : CPropertySheet("Residue Condition", parent) {}

CMyPropertySheet3::CMyPropertySheet3(QWidget* parent) : CPropertySheet("Initial System State", parent) {}
