/*
 * Joins three page members, bound to one shared records reference, into a sheet in fixed order.
 */
#include "input/initialstatesheet.h"

CMyPropertySheet3::CMyPropertySheet3(ScenarioRecords& records, QWidget* parent)
    : CPropertySheet("Initial System State", parent), m_page13(records), m_page23(records), m_page32(records),
      m_records(records)
{
    AddPage(&m_page13);
    AddPage(&m_page23);
    AddPage(&m_page32);
}
