#include "input/whatifsheet.h"

#include "input/whatif.h"
#include "platform/runsheet.h"
#include "shared/scenario.h"
#include "shared/scenariorecords.h"

CMyPropertySheet6::CMyPropertySheet6(CMasters& settings, const CMasterp& site, QWidget* parent)
    : CPropertySheet("What If -- Modifiers Adjustment", parent), m_page16(settings), m_page26(settings, site)
{
    AddPage(&m_page16);
    AddPage(&m_page26);
}

int RunWhatIfSheet(Scenario& scenario, int page)
{
    const std::string& folder = scenario.Folder();
    ScenarioRecords& records = scenario.Records();
    CMasters copy = records.masters;
    const int result =
        RunSheetOnPage<CMyPropertySheet6>(page, [&] { return SaveStoreIfEdited(folder, copy, records.masters); }, copy,
                                          records.masterp);
    if (result == IDOK)
        records.masters = copy;
    return result;
}

StoreResult ResetWhatIfStore(const std::string& folder, ScenarioRecords& records)
{
    CMasters copy = records.masters;
    ResetWhatIfModifiers(copy);
    StoreResult saved = SaveStores(folder, copy);
    if (saved.ok)
        records.masters = copy;
    return saved;
}
