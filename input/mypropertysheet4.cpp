/*
 * Builds the four-page output sheet and runs it around one store: load, edit, and save only on OK.
 */
#include "input/mypropertysheet4.h"

#include "platform/runsheet.h"
#include "shared/cmastero.h"
#include "shared/recordrollback.h"
#include "shared/store.h"

CMyPropertySheet4::CMyPropertySheet4(QWidget* parent) : CPropertySheet("Program Output Control", parent)
{
    AddPage(&m_page14);
    AddPage(&m_page24);
    AddPage(&m_page34);
    AddPage(&m_page44);
}

int RunOutputControlSheet(const std::string& folder, int page)
{
    CheckStore(LoadStore003(folder));
    // Created after the load, so that it guards the values just read; Commit is reached only on
    // OK.
    RecordRollback<CMastero> output(g_mastero);
    const int result = RunSheetOnPage<CMyPropertySheet4>(page);
    if (result == IDOK) {
        output.Commit();
        CheckStore(SaveStore003(folder));
    }
    return result;
}
