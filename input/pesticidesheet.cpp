#include "input/pesticidesheet.h"

CMyPropertySheet5::CMyPropertySheet5(QWidget* parent) : CPropertySheet("Pesticide Specific Parameters", parent)
{
    AddPage(&m_page15);
    AddPage(&m_page25);
    AddPage(&m_page35);
    AddPage(&m_page45);
}
