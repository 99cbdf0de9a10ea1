/*
 * Asks for the folder of legacy data files and imports them into the open scenario.
 * RunImportCommand shows the dialog, reads the chosen folder from it after OK, and passes it to
 * the import with the scenario's folder and records. The dialog itself only collects the folder
 * and changes nothing in the scenario.
 */
#include "app/importscenario.h"

#include "app/legacyimport.h"
#include "app/scenarioview.h"
#include "platform/ddx.h"
#include "platform/prompter.h"

namespace {

const DialogTemplate& ImportForm()
{
    static const DialogTemplate t{
        "Import Scenario Data",
        {
            {IDC_STATIC, Ctl::Static,
             "Import Scenario Data\nRecommended to IMPORT a copy of your scenario.\nData from legacy NIVOR datasets "
             "(NIVOR.DAT \nand QVINIT.DAT) will be imported into current version,\ncheck data, save and run. Previous "
             "scenarios with \nDSSAT35 files will need Options below."},
            {IDC_STATIC, Ctl::Static, "Enter directory path for legacy datafiles"},
            {CImportScenario::IDC_FOLDER, Ctl::Edit, ""},
            {CImportScenario::IDC_BROWSE, Ctl::Button, "Browse"},
            {CImportScenario::IDC_AFTER_IMPORT, Ctl::Static,
             "AFTER IMPORT: OPTION 1: See NIVORreadme for how to customize the DSSAT40 Database. Add cultivar.\n"
             "OPTION 2: Choose Input DELETE DSSAT35 FILES. Then EDIT DSSAT40 PARAMETERS to re-select crops. \n"
             "WARNING: existing data will be replaced"},
            // Its OK replaces the scenario's input with the legacy files': the
            // button says so, and Enter, like Escape and the close, keeps.
            {IDOK, Ctl::Button, CImportScenario::kImportWords},
            {IDCANCEL, Ctl::Button, "Cancel", Sty::DefPush},
        }};
    return t;
}

} // namespace

CImportScenario::CImportScenario(const std::string& scenarioDir, QWidget* parent)
    : CDialog(IDD, ImportForm(), parent), m_strScenarioDir(scenarioDir)
{
}

bool CImportScenario::OnInitDialog()
{
    // Set before the base call so that, as in MFC, the first data exchange shows it in the edit
    // field. The scenario's own folder is the starting value.
    m_strFolder = m_strScenarioDir;
    CDialog::OnInitDialog();
    OnClicked(IDC_BROWSE, [this] { OnBrowse(); });
    return true;
}

// The same exchange serves both directions: it fills the field at the start and reads it back in
// OnOK.
void CImportScenario::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_FOLDER, m_strFolder); }

void CImportScenario::OnBrowse()
{
    // A cancelled browser leaves the folder as typed.
    const std::string chosen =
        CurrentPrompter().chooseFolder({"Choose the legacy NIVOR directory", m_strScenarioDir, this});
    if (chosen.empty())
        return;
    m_strFolder = chosen;
    // The field must be updated as well as the member, because OnOK reads the field again and
    // would otherwise bring back the old text.
    SetDlgItemText(IDC_FOLDER, m_strFolder);
}

void CImportScenario::OnOK()
{
    // When the exchange fails, the dialog stays open and the import does not start.
    if (!UpdateData(true))
        return;
    EndDialog(IDOK);
}

// Returns 1 only when the import ran and reported nothing; both a cancelled dialog and an import
// with a message give 2.
int RunImportCommand(CScenarioView& view)
{
    CImportScenario dlg(view.GetScenarioDir());
    if (dlg.DoModal() != IDOK)
        return 2;
    const std::string message =
        ImportFromLegacyFiles(dlg.m_strFolder, view.GetScenarioDir(), view.GetScenario().Records());
    // An empty message means success; any other text is shown to the user as it stands.
    if (message.empty())
        return 1;
    NivorMessageBox(&view, message, "NIVOR2", MB_OK);
    return 2;
}

void RegisterImportCommand() { CScenarioView::PlugImport(RunImportCommand); }
