/*
 * Runs the four-page output control sheet on a copy of the scenario's records, so edits reach the
 * scenario only when the sheet ends with IDOK.
 */
#include "input/outputcontrolsheet.h"

#include "platform/runsheet.h"
#include "platform/storemessage.h"
#include "shared/cmastero.h"
#include "shared/scenario.h"
#include "shared/scenariorecords.h"
#include "shared/store.h"

#include <memory>

// The pages are declared ahead of m_records and so are built first; they must be given the
// parameter, not the member.
CMyPropertySheet4::CMyPropertySheet4(ScenarioRecords& records, const std::string& scenarioDir, QWidget* parent)
    : CPropertySheet("Program Output Control", parent), m_page14(records), m_page24(records),
      m_page34(records, scenarioDir), m_page44(records, scenarioDir), m_records(records)
{
    AddPage(&m_page14);
    AddPage(&m_page24);
    AddPage(&m_page34);
    AddPage(&m_page44);
}

int RunOutputControlSheet(Scenario& scenario, int page)
{
    const std::string& folder = scenario.Folder();
    ScenarioRecords& records = scenario.Records();
    auto copy = std::make_unique<ScenarioRecords>(records);
    const int result =
        RunSheetOnPage<CMyPropertySheet4>(page, [&] { return SaveStores(folder, copy->mastero); }, *copy, folder);
    // Only the output record goes back; the rest of the copy is dropped.
    if (result == IDOK)
        records.mastero = copy->mastero;
    return result;
}
