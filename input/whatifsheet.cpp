#include "input/whatifsheet.h"

#include "input/whatif.h"
#include "platform/runsheet.h"
#include "platform/storemessage.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/store.h"

CMyPropertySheet6::CMyPropertySheet6(QWidget* parent) : CPropertySheet("What If -- Modifiers Adjustment", parent)
{
    AddPage(&m_page16);
    AddPage(&m_page26);
}

int RunWhatIfSheet(const std::string& folder, int page)
{
    if (!StoreOkOrTell(LoadStores(folder, g_masters, g_masterp)))
        return IDCANCEL;
    return RunSheetOnPage<CMyPropertySheet6>(page, [&folder] { return SaveStores(folder, g_masters); });
}

StoreResult ResetWhatIfStore(const std::string& folder)
{
    // Worked on a copy, so that a failure leaves the open record as the file.
    CMasters settings = g_masters;
    StoreResult r = LoadStore(settings, folder);
    if (!r.ok)
        return r;
    ResetWhatIfModifiers(settings);
    r = SaveStore(settings, folder);
    if (r.ok)
        g_masters = settings;
    return r;
}
