/*
 * Asks for a crop name and closes with IDOK only once the text passes the length, blank and
 * comment-sign checks, leaving it in m_strName for the caller.
 */
#include "crops/addgenericcrop.h"

#include "platform/ddx.h"
#include "shared/strformat.h"

namespace {

const DialogTemplate kAddCrop{"Add New Crop", {
    {IDC_STATIC, Ctl::Static, "Please enter a name for the new crop.\nName should be less than 15 characters.",
     Sty::MultiLine, At(12, 10, 300, 40)},
    {CAddGenericCrop::IDC_NAME, Ctl::Edit, "", 0, At(12, 56, 300, 24)},
    {IDOK, Ctl::Button, "OK", Sty::DefPush, At(140, 92, 82, 28)},
    {IDCANCEL, Ctl::Button, "Cancel", 0, At(230, 92, 82, 28)},
}, 324, 130};

} // namespace

CAddGenericCrop::CAddGenericCrop(QWidget* parent) : CDialog(IDD, kAddCrop, parent) {}

void CAddGenericCrop::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, 15);
}

void CAddGenericCrop::OnOK()
{
    // Runs DoDataExchange, which copies the edit box into m_strName, so the checks below see the
    // typed text; a false return leaves the dialog open.
    if (!UpdateData(true))
        return;
    // A name of blanks alone counts as empty.
    if (nivor::Trim(m_strName).empty()) {
        AfxMessageBox("Please enter a new crop name");
        return;
    }
    // "=" marks a comment line in the crop file: the crop's line would be
    // skipped and the file would no longer read.
    if (m_strName.find('=') != std::string::npos) {
        AfxMessageBox("The crop name may not contain \"=\".", MB_OK | MB_ICONWARNING);
        return;
    }
    EndDialog(IDOK);
}
