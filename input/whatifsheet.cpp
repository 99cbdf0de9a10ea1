#include "input/whatifsheet.h"

#include "input/whatif.h"
#include "platform/runsheet.h"
#include "shared/cmasters.h"
#include "shared/store.h"

CMyPropertySheet6::CMyPropertySheet6(QWidget* parent) : CPropertySheet("What If -- Modifiers Adjustment", parent)
{
    AddPage(&m_page16);
    AddPage(&m_page26);
}

int RunWhatIfSheet(const std::string& folder, int page)
{
    CheckStore(LoadStore004(folder));
    CheckStore(LoadStore000(folder));
    return RunSheetOnPage<CMyPropertySheet6>(page, [&folder] { return SaveStores(folder, g_masters); });
}

void ResetWhatIfStore(const std::string& folder)
{
    CheckStore(LoadStore004(folder));
    ResetWhatIfModifiers(g_masters);
    CheckStore(SaveStore004(folder));
}
