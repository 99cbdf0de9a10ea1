/*
 * Builds four tabbed sheets, each by giving the base class a title and then the addresses of its
 * own member pages. The pages are added in the constructor body because members do not exist yet
 * while the base is constructed. They live inside the sheet object, so none may be used after its
 * sheet is gone.
 */
#include "input/mypropertysheet.h"

CMyPropertySheet::CMyPropertySheet(const std::string& scenarioDir, QWidget* parent)
    : CPropertySheet("Site Description", parent), m_page1(scenarioDir), m_page7(scenarioDir), m_page10(scenarioDir)
{
    AddPage(&m_page1);
    AddPage(&m_page2);
    AddPage(&m_page3);
    AddPage(&m_page4);
    AddPage(&m_page5);
    AddPage(&m_page6);
    AddPage(&m_page7);
    AddPage(&m_page8);
    AddPage(&m_page9);
    AddPage(&m_page10);
}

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

CMyPropertySheet2::CMyPropertySheet2(const std::string& scenarioDir, QWidget* parent)
    : CPropertySheet("Residue Condition", parent), m_page22(scenarioDir)
{
    // The order of the calls, not the number in a member's name, sets the tab order.
    AddPage(&m_page22);
    AddPage(&m_page12);
}

CMyPropertySheet3::CMyPropertySheet3(QWidget* parent) : CPropertySheet("Initial System State", parent)
{
    AddPage(&m_page13);
    AddPage(&m_page23);
    AddPage(&m_page32);
}
