#include "input/sitesheetopener.h"

#include "input/mypropertysheet.h"
#include "input/siteglobals.h"
#include "platform/runsheet.h"
#include "platform/storemessage.h"
#include "shared/cmasteri.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/recordrollback.h"
#include "shared/recordutil.h"
#include "shared/store.h"

#include <type_traits>

int RunSiteDescriptionSheet(const std::string& folder, std::string& description)
{
    if (!StoreOkOrTell(LoadStores(folder, g_masterp, g_masteri, g_masterm)))
        return IDCANCEL;
    SetRecordText(g_masters.scenarioDescription, description);
    g_nHorizons = g_masterp.nhor;
    RecordRollback<CMasterp> site(g_masterp);
    RecordRollback<CMasteri> initial(g_masteri);
    RecordRollback<CMasterm> management(g_masterm);
    RecordRollback<CMasters> settings(g_masters);

    // The three images go together: a full disk must not leave a new site
    // beside an old management record.
    const int result = RunSheetOnPage<CMyPropertySheet>(
        0, [&folder] { return SaveStores(folder, g_masterp, g_masteri, g_masterm); }, folder);
    if (result != IDOK) {
        // The pages edited the records in place: Cancel puts back what the files hold.
        site.Restore();
        g_nHorizons = g_masterp.nhor;
    } else {
        site.Commit();
        initial.Commit();
        management.Commit();
        settings.Commit();
        description = RecordText(g_masters.scenarioDescription);
    }
    return result;
}

namespace {

template <class Sheet>
int RunSiteAndInitialStateSheet(const std::string& folder)
{
    if (!StoreOkOrTell(LoadStores(folder, g_masterp, g_masteri)))
        return IDCANCEL;
    g_nHorizons = g_masterp.nhor;
    RecordRollback<CMasterp> site(g_masterp);
    RecordRollback<CMasteri> initial(g_masteri);
    const SheetSave save = [&folder] { return SaveStores(folder, g_masterp, g_masteri); };
    int result = IDCANCEL;
    if constexpr (std::is_constructible_v<Sheet, const std::string&>)
        result = RunSheetOnPage<Sheet>(0, save, folder); // pages that read files of the scenario
    else
        result = RunSheetOnPage<Sheet>(0, save);
    if (result != IDOK) {
        site.Restore();
        g_nHorizons = g_masterp.nhor;
    } else {
        site.Commit();
        initial.Commit();
    }
    return result;
}

} // namespace

int RunResidueConditionSheet(const std::string& folder)
{
    return RunSiteAndInitialStateSheet<CMyPropertySheet2>(folder);
}

int RunInitialStateSheet(const std::string& folder)
{
    return RunSiteAndInitialStateSheet<CMyPropertySheet3>(folder);
}
