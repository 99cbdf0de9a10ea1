#include "input/initialstatesheet.h"

CMyPropertySheet3::CMyPropertySheet3(QWidget* parent) : CPropertySheet("Initial System State", parent)
{
    AddPage(&m_page13);
    AddPage(&m_page23);
    AddPage(&m_page32);
}
