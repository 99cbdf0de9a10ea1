#ifndef RUNS_COMPUTEDLG_H
#define RUNS_COMPUTEDLG_H

// CComputeDlg: the modeless run dialog (resource 193) over EngineRun. It
// shows the simulated day and date (1439), the status (1537, green or
// orange) and a progress bar (102) every 2 seconds, and Cancel. It deletes
// itself when the run is over.
//
//   ComputeDlgContext ctx;            // filled by the caller from its globals
//   ctx.settings.dirs = g_astrBatchDirs; ...
//   ctx.cancel = &g_evCancelRun;
//   ctx.modelRunning = &g_bModelRunning;
//   (new CComputeDlg(std::move(ctx)))->Create(activeWindow);

#include "platform/dialog.h"
#include "runs/enginerun.h"

#include <functional>
#include <memory>
#include <string>

class CEvent;
class QTimer;

struct ComputeDlgContext {
    nivor::EngineRunSettings settings;
    // writeEngineInput and writeControlFile (empty: the workbench's writer
    // and libscrivo.so); `post` is the dialog's own.
    nivor::EngineRunCalls calls;
    CEvent* cancel = nullptr;      // g_evCancelRun
    int* modelRunning = nullptr;   // g_bModelRunning: 1 from the start to the end of the run
    // A folder is about to run (optional). The run does not make it the
    // current scenario: an open scenario window keeps its own.
    std::function<void(const std::string& dir, const std::string& name)> scenarioChanged;
    // The run is over, just before the dialog goes.
    std::function<void()> finished;
};

class CComputeDlg : public CDialog {
    Q_OBJECT
public:
    enum : int { IDD = 193, IDC_PROGRESS = 102, IDC_DAY = 1439, IDC_STATUS = 1537 };
    static constexpr int kTimerMs = 2000;

    explicit CComputeDlg(ComputeDlgContext context, QWidget* parent = nullptr);
    ~CComputeDlg() override;

    bool OnInitDialog() override;
    void OnCancel() override;
    // The 2-second progress display.
    void OnTimer();

    const nivor::EngineRun* Run() const { return m_run.get(); }

protected:
    // Escape and the window's close button ask before they stop a run: a
    // key pressed by chance must not end hours of work. The Cancel button
    // stops it at once.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool AskToStop();
    void OnDirectoryStarted(const std::string& title, int totalDays);
    void OnPassStarted(const std::string& title);
    void OnFinished();

    ComputeDlgContext m_context;
    std::unique_ptr<nivor::EngineRun> m_run;
    QTimer* m_timer = nullptr;
};

#endif
