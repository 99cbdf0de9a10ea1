#ifndef RUNS_COMPUTEDLG_H
#define RUNS_COMPUTEDLG_H

// CComputeDlg: the modeless run dialog (resource 193) over EngineRun. It
// shows the simulated day and date (1439), the status (1537, green or
// orange) and a progress bar (102) every 2 seconds, and Cancel. It deletes
// itself when the run is over.
//
//   ComputeDlgContext ctx;            // filled by the caller
//   ctx.settings.dirs = run.Queue(); ...
//   ctx.run = &run;                   // the application's run state
//   (new CComputeDlg(std::move(ctx)))->Create(activeWindow);

#include "platform/dialog.h"
#include "runs/enginerun.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTimer;

namespace nivor {
class RunState;
}

struct ComputeDlgContext {
    nivor::EngineRunSettings settings;
    // writeEngineInput and writeControlFile (empty: the workbench's writer
    // and libscrivo.so); `post` is the dialog's own.
    nivor::EngineRunCalls calls;
    // The application's run: going from the start to the end of this run,
    // its cancel event the one the engine's watch sees. Required.
    nivor::RunState* run = nullptr;
    // A folder is about to run (optional). The run does not make it the
    // current scenario: an open scenario window keeps its own.
    std::function<void(const std::string& dir, const std::string& name)> scenarioChanged;
    // A folder is done: its path and whether its results are current (optional).
    std::function<void(const std::string& dir, bool current)> directoryFinished;
    // The run is over, just before the dialog goes.
    std::function<void()> finished;
    // The dialog has gone: the folders that failed, and whether the user
    // cancelled. When empty, the failures are told (RunFailureText).
    std::function<void(const std::vector<nivor::RunFailure>& failures, bool cancelled)> closed;
};

class CComputeDlg : public CDialog {
    Q_OBJECT
public:
    enum : int { IDD = 193, IDC_PROGRESS = 102, IDC_DAY = 1439, IDC_STATUS = 1537 };
    static constexpr int kTimerMs = 2000;

    explicit CComputeDlg(ComputeDlgContext context, QWidget* parent = nullptr);
    ~CComputeDlg() override;

    bool OnInitDialog() override;
    // Stops the run without asking (the question has been answered).
    void OnCancel() override;
    // The 2-second progress display.
    void OnTimer();

    const nivor::EngineRun* Run() const { return m_run.get(); }

protected:
    // The Cancel button, Escape, Return and the window's close button all
    // ask before they stop a run (StopIfConfirmed): a key pressed or a
    // button hit by chance must not end hours of work.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool OnCommand(int id) override;

private:
    bool AskToStop();
    void StopIfConfirmed();
    void OnDirectoryStarted(const std::string& title, int totalDays);
    void OnPassStarted(const std::string& title);
    void OnFinished();

    ComputeDlgContext m_context;
    std::unique_ptr<nivor::EngineRun> m_run;
    std::vector<nivor::RunFailure> m_failures; // told once the dialog has gone
    QTimer* m_timer = nullptr;
};

#endif
