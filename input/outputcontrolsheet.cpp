#include "input/outputcontrolsheet.h"

#include "platform/runsheet.h"
#include "platform/storemessage.h"
#include "shared/cmastero.h"
#include "shared/recordrollback.h"
#include "shared/store.h"

CMyPropertySheet4::CMyPropertySheet4(const std::string& scenarioDir, QWidget* parent)
    : CPropertySheet("Program Output Control", parent), m_page34(scenarioDir), m_page44(scenarioDir)
{
    AddPage(&m_page14);
    AddPage(&m_page24);
    AddPage(&m_page34);
    AddPage(&m_page44);
}

int RunOutputControlSheet(const std::string& folder, int page)
{
    if (!StoreOkOrTell(LoadStores(folder, g_mastero)))
        return IDCANCEL;
    RecordRollback<CMastero> output(g_mastero);
    const int result =
        RunSheetOnPage<CMyPropertySheet4>(page, [&folder] { return SaveStores(folder, g_mastero); }, folder);
    if (result == IDOK)
        output.Commit();
    return result;
}
