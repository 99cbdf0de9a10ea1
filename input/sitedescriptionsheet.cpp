/*
 * Builds the ten pages over one shared set of records, so an edit on one page is there for the
 * others to read. Save gathers the images of those records and the erosion page's files into a
 * single store call.
 */
#include "input/sitedescriptionsheet.h"

#include "shared/scenariorecords.h"
#include "shared/store.h"

CMyPropertySheet::CMyPropertySheet(ScenarioRecords& records, const std::string& scenarioDir,
                                   const ScenarioState& state, const WorkbenchDirs& dirs, QWidget* parent)
    : CPropertySheet("Site Description", parent), m_page1(records, scenarioDir), m_page2(records, dirs.database),
      m_page3(records), m_page4(records), m_page5(records, state), m_page6(records),
      m_page7(records, scenarioDir, state, dirs.startup), m_page8(records), m_page9(records),
      m_page10(records, scenarioDir, dirs.database), m_records(records), m_scenarioDir(scenarioDir)
{
    // Pages are indexed from 0 in this order: SetActivePage(0) in the opener means m_page1.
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

StoreResult CMyPropertySheet::Save() const
{
    return SaveStoreImages(m_scenarioDir, {ImageOf(m_records.masterp), ImageOf(m_records.masteri), ImageOf(m_records.masterm)},
                           m_page10.SideFiles());
}
