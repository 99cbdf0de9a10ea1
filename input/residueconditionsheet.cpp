/*
 * Hands the caller's records to both pages and keeps only a reference itself, so they must outlive
 * the sheet.
 */
#include "input/residueconditionsheet.h"

CMyPropertySheet2::CMyPropertySheet2(ScenarioRecords& records, const std::string& scenarioDir,
                                     const ScenarioState& state, const WorkbenchDirs& dirs, QWidget* parent)
    : CPropertySheet("Residue Condition", parent), m_page22(records, scenarioDir, state, dirs.executable),
      m_page12(records), m_records(records)
{
    AddPage(&m_page22);
    AddPage(&m_page12);
}
