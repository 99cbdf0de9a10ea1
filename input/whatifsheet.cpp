/*
 * Runs the two-page sheet of what-if modifiers over a working copy of the settings and saves that
 * copy on OK. The records are replaced only after the store reports success, so memory and file
 * change together.
 */
#include "input/whatifsheet.h"

#include "input/whatif.h"
#include "platform/runsheet.h"
#include "shared/scenario.h"
#include "shared/scenariorecords.h"

CMyPropertySheet6::CMyPropertySheet6(CMasters& settings, const CMasterp& site, QWidget* parent)
    : CPropertySheet("What If -- Modifiers Adjustment", parent), m_page16(settings), m_page26(settings, site)
{
    // The order of these calls gives the page numbers and must match enum Page.
    AddPage(&m_page16);
    AddPage(&m_page26);
}

int RunWhatIfSheet(Scenario& scenario, int page)
{
    CMasters shown = scenario.Records().masters;
    return RunWhatIfSheet(scenario, page, shown);
}

int RunWhatIfSheet(Scenario& scenario, int page, CMasters& shown)
{
    const std::string& folder = scenario.Folder();
    ScenarioRecords& records = scenario.Records();
    // The save callback holds this copy by reference, so it saves the pages' edits, not the values
    // the sheet opened with.
    CMasters copy = shown;
    const int result =
        RunSheetOnPage<CMyPropertySheet6>(page, [&] { return SaveStoreIfEdited(folder, copy, records.masters); }, copy,
                                          records.masterp);
    if (result == IDOK) {
        records.masters = copy;
        shown = copy;
    }
    return result;
}

StoreResult SaveWhatIfSettings(const std::string& folder, const CMasters& settings, ScenarioRecords& records)
{
    StoreResult saved = SaveStoreIfEdited(folder, settings, records.masters);
    if (saved.ok)
        records.masters = settings;
    return saved;
}
