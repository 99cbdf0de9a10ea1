/*
 * Builds the management sheet from the registered page factories and runs it over copies of the
 * scenario's records and state. The pages edit the copies, the save callback turns them into store
 * images and side files, and an OK result moves them into the scenario. Any other result drops
 * them, except that a management image changed on disk meanwhile is loaded again.
 */
#include "management/managementoptionssheet.h"

#include "platform/propertypage.h"
#include "platform/runsheet.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/scenario.h"
#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"
#include "shared/store.h"

#include <memory>

CMyPropertySheetMan::CMyPropertySheetMan(const std::string& scenarioDir, ScenarioRecords& records,
                                         ScenarioState& state, QWidget* parent)
    : CPropertySheet("Management Options", parent), m_records(records), m_state(state)
{
    for (int s = 0; s < kManagementPageSlots; ++s) {
        const ManagementPageFactory& make = ManagementPageFactoryAt(ManagementPageSlot(s));
        if (!make)
            continue;
        std::unique_ptr<CPropertyPage> page = make(scenarioDir, records, state);
        if (!page)
            continue;
        // Slots count all places while tabs count the pages made, so the two indexes differ after
        // a skipped place. A skipped slot stays null, which GetSlotPage passes on.
        m_slotPages[std::size_t(s)] = page.get();
        AddPage(page.get());
        // Moved last, because the two lines above still need the pointer; from here the vector
        // owns the page.
        m_ownedPages.push_back(std::move(page));
    }
}

CMyPropertySheetMan::~CMyPropertySheetMan()
{
    // Members go in reverse order of construction; these pages were made
    // in tab order, so they go last page first, as member pages would.
    while (!m_ownedPages.empty())
        m_ownedPages.pop_back();
}

CPropertyPage* CMyPropertySheetMan::GetSlotPage(ManagementPageSlot slot) const
{
    return slot >= 0 && slot < kManagementPageSlots ? m_slotPages[std::size_t(slot)] : nullptr;
}

namespace {

std::string StoredManagementImage(const std::string& folder)
{
    std::string bytes;
    // An unreadable image counts as empty, so one that is unreadable both before and after the
    // sheet compares as unchanged.
    if (!nivor::ReadFileBytes(StorePath(folder, 2), bytes).ok)
        bytes.clear();
    return bytes;
}

} // namespace

int RunManagementSheet(Scenario& scenario, const ManagementSideFiles& sideFiles)
{
    const std::string& folder = scenario.Folder();
    ScenarioRecords& records = scenario.Records();
    ScenarioState& state = scenario.State();
    // Has to be read before the sheet runs, as it is the reference for spotting a save made while
    // the sheet was open.
    const std::string storedBefore = StoredManagementImage(folder);
    auto copy = std::make_unique<ScenarioRecords>(records);
    ScenarioState stateCopy = state;
    const int result = RunSheetOnPage<CMyPropertySheetMan>(
        0,
        [&] {
            // Images and side files are built when the callback runs, so they hold the edits made
            // up to that moment, not the values at opening.
            return SaveStoreImages(folder, {ImageOf(copy->masterp), ImageOf(copy->masterm)},
                                   sideFiles ? sideFiles(stateCopy) : std::vector<SideFile>{});
        },
        folder, *copy, stateCopy);
    if (result == IDOK) {
        records.masterp = copy->masterp;
        records.masterm = copy->masterm;
        state = stateCopy;
    } else if (StoredManagementImage(folder) != storedBefore) {
        // Renumbering custom crops saved the scenario's crop selection while
        // the sheet was open: the record follows what was saved, the
        // cancelled edits stay dropped.
        auto saved = std::make_unique<CMasterm>();
        if (LoadStore(*saved, folder).ok)
            records.masterm = *saved;
    }
    return result;
}
