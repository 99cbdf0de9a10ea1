#include "input/residueconditionsheet.h"

CMyPropertySheet2::CMyPropertySheet2(const std::string& scenarioDir, QWidget* parent)
    : CPropertySheet("Residue Condition", parent), m_page22(scenarioDir)
{
    AddPage(&m_page22);
    AddPage(&m_page12);
}
