#include "input/sitedescriptionsheet.h"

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
