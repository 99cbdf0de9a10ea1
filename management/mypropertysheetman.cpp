#include "management/mypropertysheetman.h"

#include "platform/propertypage.h"
#include "platform/runsheet.h"
#include "platform/storemessage.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/store.h"

CMyPropertySheetMan::CMyPropertySheetMan(const std::string& scenarioDir, QWidget* parent)
    : CPropertySheet("Management Options", parent)
{
    for (int s = 0; s < kManagementPageSlots; ++s) {
        const ManagementPageFactory& make = ManagementPageFactoryAt(ManagementPageSlot(s));
        if (!make)
            continue;
        std::unique_ptr<CPropertyPage> page = make(scenarioDir);
        if (!page)
            continue;
        m_slotPages[std::size_t(s)] = page.get();
        AddPage(page.get());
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

int RunManagementSheet(const std::string& folder)
{
    if (!StoreOkOrTell(LoadStores(folder, g_masterp, g_masterm)))
        return IDCANCEL;
    const int result = RunSheetOnPage<CMyPropertySheetMan>(
        0, [&folder] { return SaveStores(folder, g_masterp, g_masterm); }, folder);
    if (result != IDOK) {
        // Apply and the pages edit the records in place; only OK keeps the
        // edits. The records are read back rather than restored from a copy:
        // the crop editors may have rewritten the saved crop selection meanwhile.
        // They were read a moment ago, so this fails only when the files
        // changed meanwhile; the user is told that the records may differ.
        StoreOkOrTell(LoadStores(folder, g_masterp, g_masterm), nullptr,
                      "The management and site records in memory may still hold the cancelled edits: "
                      "close the scenario without saving.");
    }
    return result;
}
