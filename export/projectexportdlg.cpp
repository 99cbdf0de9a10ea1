/*
 * Runs a project export inside a modal dialog and shows its outcome in the dialog's own title
 * text. OnInitDialog counts the scenarios and sizes the bar, the first showEvent posts
 * StartExport, and StartExport does the work on the same thread, with callbacks for questions and
 * progress. m_bProjectFound and m_nScenarios, set while the dialog opens, decide whether an export
 * is attempted at all. The Ok button stays hidden until the result is there.
 */
#include "export/projectexportdlg.h"

#include "export/projectexport.h"
#include "platform/controls_ranges.h"
#include "platform/prompter.h"

#include <QCoreApplication>
#include <QShowEvent>

#include <utility>

namespace {

const DialogTemplate kExportDlg{"Dialog", {
    {CProjectExport::IDC_TITLE, Ctl::Static, "PLEASE WAIT\nExporting Scenarios"},
    {CProjectExport::IDC_DETAIL, Ctl::Static, ""},
    {CProjectExport::IDC_PROGRESS, Ctl::Progress, ""},
    {IDOK, Ctl::Button, "Ok"},
}};

std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += "\n" + l;
    return out;
}

} // namespace

CProjectExport::CProjectExport(std::string projectDir, std::string metDir, int format, QWidget* parent)
    : CDialog(IDD, kExportDlg, parent), m_projectDir(std::move(projectDir)), m_metDir(std::move(metDir)),
      m_nFormat(format)
{
}

bool CProjectExport::OnInitDialog()
{
    CDialog::OnInitDialog();
    setMinimumWidth(360);
    // Cleared on each opening, so the next first show starts an export again.
    m_bStarted = false;
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->ShowWindow(SW_HIDE);
    CountScenarios();
    if (auto* bar = GetDlgItemAs<CProgressCtrl>(IDC_PROGRESS)) {
        // The high end is one more than the last position reported: with 3 scenarios the range is
        // 1 to 4, the callback sets 1, 2 and 3, and the end of StartExport sets 4.
        bar->SetRange32(1, m_nScenarios + 1);
        bar->SetStep(1);
    }
    return true;
}

void CProjectExport::CountScenarios()
{
    std::string problem;
    // The nivor:: prefix is needed, since the member of the same name would otherwise be found
    // first.
    m_bProjectFound = nivor::CountScenarios(m_projectDir, m_nScenarios, &problem);
    if (!m_bProjectFound)
        NivorMessageBox(this,
                        "Can not find Project.qvp!\n" + problem +
                            "\nOpen the project whose folder holds it (File > Open Project), then export again.",
                        "NIVOR2", MB_OK | MB_ICONERROR);
}

void CProjectExport::showEvent(QShowEvent* event)
{
    CDialog::showEvent(event);
    // After the window is on screen, so the bar is seen while the copies run.
    if (!m_bStarted && !event->spontaneous())
        PostCall([this] { StartExport(); });
}

void CProjectExport::StartExport()
{
    if (m_bStarted)
        return;
    // Set before the work, because the message boxes and processEvents below handle events and
    // could lead back into this function.
    m_bStarted = true;
    std::string result;
    if (!m_bProjectFound) {
        result = "Error: Project.qvp was not found";
    } else if (m_nScenarios <= 0) {
        // A project without scenario lines counts as done; ExportProject is not called and no
        // folder is touched.
        result = "Exporting Complete";
    } else if (m_nFormat != 1) {
        result = "Error: No format selected";
    } else {
        m_strTargetDir = nivor::ExportFolder(m_projectDir);
        nivor::ExportCallbacks calls;
        // Any answer except IDYES keeps the folder, and the export then ends as cancelled.
        calls.confirmReplace = [this](const std::string& folder) {
            return AskBeforeDestroying(this,
                                       "The folder \"" + folder
                                           + "\" exists and was not made by an export.\nDelete it and everything in "
                                             "it to export the project there?",
                                       "NIVOR2", MB_YESNO | MB_ICONWARNING, IDYES, "Delete It")
                   == IDYES;
        };
        calls.retryCreate = [this] {
            return NivorMessageBox(this, nivor::kExportRetryText, "NIVOR2", MB_OKCANCEL) == IDOK;
        };
        calls.progress = [this](int position) {
            if (auto* bar = GetDlgItemAs<CProgressCtrl>(IDC_PROGRESS))
                bar->SetPos(position);
            // Lets the window repaint during the export, while clicks and keys are held back so
            // the user cannot act on the dialog halfway.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        const nivor::ExportReport report = nivor::ExportProject(m_projectDir, m_metDir, calls);
        if (!report.projectFound)
            result = "Error: Project.qvp was not found";
        else if (report.abandoned)
            result = "Export cancelled";
        else
            result = "Exporting Complete";
        // Shown in addition to the result text, because an export with failed copies still ends as
        // "Exporting Complete".
        if (!report.problems.empty())
            NivorMessageBox(this, "The export is not complete:" + Joined(report.problems), "NIVOR2",
                            MB_OK | MB_ICONWARNING);
    }
    // A finished export shows a full bar (its positions count from the range's low end).
    if (auto* bar = GetDlgItemAs<CProgressCtrl>(IDC_PROGRESS)) {
        int low = 0, high = 0;
        bar->GetRange(low, high);
        bar->SetPos(high);
    }
    SetDlgItemText(IDC_DETAIL, "");
    SetDlgItemText(IDC_TITLE, result);
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->ShowWindow(SW_SHOW);
}

std::string CProjectExport::ResultText() const { return GetDlgItemText(IDC_TITLE); }

void CProjectExport::OnOK() { EndDialog(IDOK); }
