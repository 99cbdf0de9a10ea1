#include "runs/computedlg.h"

#include "platform/controls_ranges.h"
#include "platform/openboxes.h"
#include "platform/queuedcall.h"
#include "runs/enginerunstatus.h"
#include "shared/notify.h"
#include "shared/runstate.h"

#include "platform/prompter.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace {

const DialogTemplate kComputeDlg{"", {
    {CComputeDlg::IDC_DAY, Ctl::Static, ""},
    {IDC_STATIC, Ctl::Static, "PLEASE WAIT\nRunning NIVOR Simulation"},
    {IDC_STATIC, Ctl::GroupBox, "Status"},
    {CComputeDlg::IDC_STATUS, Ctl::Static, ""},
    {IDCANCEL, Ctl::Button, "Cancel"},
}};

} // namespace

CComputeDlg::CComputeDlg(ComputeDlgContext context, QWidget* parent)
    : CDialog(IDD, kComputeDlg, parent), m_context(std::move(context))
{
    SetSelfDelete(true);
}

CComputeDlg::~CComputeDlg()
{
    // Taken down with its window while the engine runs: the run still ends
    // as a cancel ends it, or the scenario would keep a current stamp over
    // cut outputs and the workbench would think a run goes on.
    if (m_run && m_run->Running()) {
        if (m_timer)
            m_timer->stop();
        m_context.finished = nullptr;  // what it refreshes may be going too
        m_context.closed = nullptr;
        m_run->EndNow();
        if (!m_failures.empty())
            nivor::Notify(nivor::RunFailureText(m_failures, m_context.settings.dirs.size()), nivor::NotifyIcon::Error);
    }
}

bool CComputeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddControl({IDC_PROGRESS, Ctl::Progress, ""});
    // Return reaches keyPressEvent, which asks: Cancel is no default button
    // that a Return would press.
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        if (auto* button = qobject_cast<QPushButton*>(cancel->widget())) {
            button->setAutoDefault(false);
            button->setDefault(false);
        }
    // Wide enough for the run's titles and status lines from the start: the
    // dialog keeps its size while they change.
    setMinimumWidth(420);
    m_context.run->Begin();
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    }
    m_timer->start(kTimerMs);

    nivor::EngineRunCalls calls = m_context.calls;
    calls.post = [this](std::function<void()> f) { QueueCall(this, std::move(f)); };
    nivor::EngineRunEvents events;
    events.directoryStarted = [this](const std::string& t, int days) { OnDirectoryStarted(t, days); };
    events.passStarted = [this](const std::string& t) { OnPassStarted(t); };
    events.directoryFinished = [this](int index, bool current) {
        if (m_context.directoryFinished)
            m_context.directoryFinished(m_context.settings.dirs.at(static_cast<std::size_t>(index - 1)), current);
    };
    events.failed = [this](std::vector<nivor::RunFailure> failures) { m_failures = std::move(failures); };
    events.finished = [this] { OnFinished(); };
    m_run = std::make_unique<nivor::EngineRun>(m_context.settings, calls, events, m_context.run->CancelEvent());
    m_run->Start();
    return true;
}

void CComputeDlg::OnDirectoryStarted(const std::string& title, int totalDays)
{
    if (m_context.scenarioChanged)
        m_context.scenarioChanged(m_run->ScenarioDir(), m_run->ScenarioName());
    SetWindowText(title);
    if (auto* bar = GetDlgItemAs<CProgressCtrl>(IDC_PROGRESS)) {
        // The whole day count: a run of more than 65535 days still fills the bar.
        bar->SetRange32(1, totalDays);
        bar->SetStep(1);
        bar->SetPos(1);
    }
}

void CComputeDlg::OnPassStarted(const std::string& title)
{
    SetWindowText(title);
    SetDlgItemText(IDC_DAY, title);
}

void CComputeDlg::OnTimer()
{
    if (!m_run || !m_run->Running())
        return;
    const nivor::RunStatusText s = nivor::BuildRunStatus(m_run->Progress(), m_run->TotalDays());
    SetDlgItemText(IDC_DAY, s.dayText);
    SetDlgItemText(IDC_STATUS, s.status);
    if (s.setColour) {
        if (auto* status = GetDlgItemAs<CStatic>(IDC_STATUS))
            status->SetTextColor((s.colour >> 16) & 0xFF, (s.colour >> 8) & 0xFF, s.colour & 0xFF);
    }
    if (auto* bar = GetDlgItemAs<CProgressCtrl>(IDC_PROGRESS))
        bar->SetPos(s.position);
}

void CComputeDlg::OnCancel()
{
    // The dialog stays until the engine has ended and the run has tidied up.
    if (m_run && m_run->Running())
        m_run->Cancel();
}

void CComputeDlg::StopIfConfirmed()
{
    if (AskToStop())
        OnCancel();
}

bool CComputeDlg::OnCommand(int id)
{
    if (id != IDCANCEL)
        return CDialog::OnCommand(id);
    StopIfConfirmed();
    return true;
}

bool CComputeDlg::AskToStop()
{
    if (!m_run || !m_run->Running())
        return false;
    return AskBeforeDestroying(this, "Stop the simulation run?\nThe scenario's results will not be complete.",
                               "NIVOR2", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDYES, "Stop Run") == IDYES;
}

void CComputeDlg::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter) {
        CDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    StopIfConfirmed();
}

void CComputeDlg::closeEvent(QCloseEvent* event)
{
    if (!m_run || !m_run->Running()) {
        CDialog::closeEvent(event);
        return;
    }
    // The dialog goes by itself once the run has ended.
    event->ignore();
    StopIfConfirmed();
}

void CComputeDlg::OnFinished()
{
    if (m_timer)
        m_timer->stop();
    m_context.run->End();
    if (m_context.finished)
        m_context.finished();
    // From the event loop: the run may end inside OnInitDialog (every folder
    // refused), and EngineRun must have returned before the dialog goes. A
    // question of the dialog's still open ("Stop the simulation run?") is
    // answered No first: the run is over. What failed is told once the
    // dialog has gone, not over a progress display that stopped.
    PostCall([this] {
        CloseWindowWhenFree(this, [this] {
            const std::vector<nivor::RunFailure> failures = std::move(m_failures);
            const auto closed = std::move(m_context.closed);
            const bool cancelled = m_run && m_run->Cancelled();
            const std::size_t queued = m_context.settings.dirs.size();
            DestroyWindow();
            if (closed)
                closed(failures, cancelled);
            else if (!failures.empty())
                nivor::Notify(nivor::RunFailureText(failures, queued), nivor::NotifyIcon::Error);
        });
    });
}
