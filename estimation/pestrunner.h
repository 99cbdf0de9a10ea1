#ifndef ESTIMATION_PESTRUNNER_H
#define ESTIMATION_PESTRUNNER_H

// CPestRunner starts every program of the calibration suite, and the engine
// for calibration work, from the suite's "pest" folder below the executable
// directory. Each start is an argument vector (SuiteCommand), never a
// command text: a name read from a control file is one argument whatever it
// holds, and only the runner's own file names are redirected. Relative names
// are taken from the scenario folder the runner was given (SetScenario),
// never from the process's current directory, so workers may call RunPest
// and RunParrep with their own work folders.
//
// Runs report by result (PestRunReport: ok, or the message to show), never
// by a message box: the pages decide what to show, and the parallel loops
// call RunPest and RunParrep from workers.

#include "shared/casescenariofile.h" // NotCurrentMessage
#include "shared/fileio.h"
#include "shared/loopbackport.h"
#include "shared/process.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nivor {

// How a failure report of a run that started but did not complete begins;
// the line after it sends the user to the suite's record.
inline constexpr const char* kPestNotComplete = "Error: PEST did not run to completion.";

struct PestRunReport {
    bool ok = false;
    std::string message;  // what went wrong, ready to show
    bool cancelled = false;  // ended by the user's Cancel, not by a fault
};

// How a waited-for program is shown: the workbench runs shown ones in an
// output window (kept open with the keep switch) and keeps its windows
// painted while it waits; the default just waits.
struct ToolStart {
    bool shown = false;
    bool keepOpen = false;
    // While the run's stop flag is set the program is ended (a Cancel);
    // `tick` is called on the waiting thread meanwhile (the dialog that
    // holds the Cancel keeps taking its input).
    const std::atomic<bool>* stop = nullptr;
    std::function<void()> tick;
};
// One start: the program by the workbench's name for it ("pest/PARREP",
// "DIRIRirudazu.exe"; mapped through the program table), every argument
// exactly as given, and the runner's own files that standard input comes
// from and standard output goes to (relative: in the run folder; "" none).
struct SuiteCommand {
    std::string program;
    std::vector<std::string> args;
    std::string stdinFile;
    std::string stdoutFile;
    bool stderrToStdout = false;  // "2>&1": a log that holds both
};

using ToolLauncher = std::function<RunResult(const ProcessSpec& spec, const ToolStart& start)>;
// Waits for a process started without waiting (the parallel master and
// agents); true when the user's Cancel of the wait ended it, false when it
// ended by itself or was ended from outside.
using ProcessWaiter = std::function<bool(Process& process)>;

} // namespace nivor

class CPestRunner {
public:
    CPestRunner() = default;

    // The workbench installs these at start-up (app/workbenchservices.cpp);
    // an empty one puts the plain default back (start, wait, output
    // dropped). Each returns the one it replaces.
    static nivor::ToolLauncher SetLauncher(nivor::ToolLauncher launcher);
    static nivor::ProcessWaiter SetWaiter(nivor::ProcessWaiter waiter);

    // Starts the command in `folder` (relative: below the scenario folder;
    // "": the scenario folder) and waits for it when asked. closeSwitch false
    // is the keep switch. The result says how it ended.
    nivor::RunResult RunToolAndWait(bool closeSwitch, const nivor::SuiteCommand& command, bool shown, bool wait,
                                    const std::string& folder);

    nivor::PestRunReport RunEngine();
    // PEST on "<workFolder>/pest/<controlName>.pst", with the up-to-date
    // check, the cultivar backup, the argument file (index -1: "pest/pestargs.txt",
    // else "pest/pestargs<index>.txt") and, for a restart, the answer file.
    nivor::PestRunReport RunPest(int close, const std::string& controlName, bool restart,
                                 const std::string& workFolder, int index, bool show);
    // RunPest without the up-to-date check and the cultivar backup: for the
    // parallel set loop, which does both once around all its workers.
    nivor::PestRunReport RunPestInFolder(int close, const std::string& controlName, bool restart,
                                         const std::string& workFolder, int index, bool show);
    nivor::PestRunReport RunPestNoCheck(int close, const std::string& controlName, bool restart,
                                        const std::string& workFolder, int index, bool show);
    nivor::PestRunReport RunAddreg1();
    nivor::PestRunReport RunSubreg1();
    // `folder`: where to run (relative: below the scenario folder; "": the scenario folder).
    nivor::PestRunReport RunPwtadj1(const std::string& folder = "");
    nivor::PestRunReport RunPwtadj2();
    nivor::PestRunReport RunJactest(const std::string& parameterName);
    nivor::PestRunReport RunPostJactest();
    nivor::PestRunReport RunPestchek(const std::string& outputFile, const std::string& folder = "");
    // "pest/case.pst" of `folder` from set n's values: an earlier one is
    // removed first, and PARREP fails unless it wrote the file.
    nivor::PestRunReport RunParrep(int caseNumber, const std::string& folder);
    // `run`, failed when it ended well but left no `output` in the
    // calibration folder of `folder` ("": the scenario folder): an exit
    // status alone proves nothing.
    nivor::PestRunReport RequireOutput(nivor::PestRunReport run, const std::string& program, const std::string& output,
                                       const std::string& folder = "") const;

    // The run status on the fifth line of "Scenario.qvp" (1 = results current); 0 without one.
    int IsScenarioCurrent() const;
    // The cultivar files the control file derives are copied to "*.cultemp"
    // before a run and put back after it (the suite's values kept as
    // "*.culnew"). Each says "" when all went well; else what happened: a
    // failed backup keeps no partial one (the caller runs nothing), a failed
    // put-back keeps its "*.cultemp" and names the file left with the suite's values.
    [[nodiscard]] std::string BackupCultivarFiles();
    [[nodiscard]] std::string RestoreCultivarFiles();
    // Parameters of "pest/main.pst" whose transformation is "log"; 0 and a
    // message when the file is missing.
    int CountLogParameters(std::string* message = nullptr) const;
    // "pest/main2.pst" becomes "pest/main.pst" only when it exists and is
    // not empty; otherwise "pest/main.pst" stays and the report says why.
    nivor::PestRunReport ReplaceControlFileWithMain2();
    [[nodiscard]] nivor::FileResult WritePestInFile(const std::string& folder) const;
    // Removes the restart answer WritePestInFile wrote into folder once the
    // suite has read it; one that stays is added to report's message (the
    // next restart writes it again, so the run's outcome stands).
    void RemovePestInFile(const std::string& folder, nivor::PestRunReport& report) const;
    [[nodiscard]] nivor::FileResult WritePestArgsFile(int index, const std::string& line1, const std::string& line2) const;
    // "pest/pestargs.txt" (index -1) or "pest/pestargs<index>.txt", below the scenario folder.
    std::string PestArgsPath(int index) const;

    // Parallel calibration with agents.
    nivor::PestRunReport RunBeoPest(int close, const std::string& controlName, bool restart, bool show);
    // "<root>/~slave<k>/<scenario>" for k = 1..workers (0: as many as the
    // processor share gives, SetCpuShare), each a copy of the scenario, its
    // calibration files and the weather folder, re-pointed into itself;
    // <root> is this preparation's own folder: inside the run's folder when
    // the scenario the runner was given is one (".~agents-XXXXXX", gone with
    // that folder whatever ends the run), else below
    // "<project>/NIVOR2_slaves" (slavefolders.h's NewAgentsRoot). Empty when every copy is
    // ready; else why one is not (a copy that failed, an "ipnames.dat" that
    // does not name this project, so the copy's engine would read another
    // folder's input): the caller removes the folders, reports it and runs nothing.
    // The weather folder's entries that are not plain files (a FIFO, a socket)
    // are left out of the copies and named once through nivor::Notify.
    std::string PrepareSlaveFolders(int workers = 0);
    bool PrepareSlaveFolder(int index, const std::string& base, std::vector<std::string>* messages = nullptr);
    bool RewriteSlaveIpnames(int index, const std::string& base, std::vector<std::string>* messages = nullptr);
    bool RewriteSlaveQvxFiles(int index, const std::string& base, std::vector<std::string>* messages = nullptr);
    bool RewriteSlaveControlFile(int index, const std::string& base, std::vector<std::string>* messages = nullptr);
    bool RewriteSlavePar2Par(int index, const std::string& base, std::vector<std::string>* messages = nullptr);
    // Once the master (when one runs) listens on the run's port, starts every
    // agent, then waits for the master and every agent.
    nivor::PestRunReport StartSlaves(bool show);
    nivor::PestRunReport FinishBeoPestRun(const std::string& controlName);
    // Deletes this runner's agent folders ("~slave*" below its own root, never
    // a folder holding "Scenario.qvp") and the agents' argument files; another
    // run's folders are left alone.
    void RemoveSlaveFolders();
    // The scenario the runs are for: its folder and its name, which names its
    // copy in every agent folder. Set by whoever starts calibration work on a
    // scenario, before the first run; a runner without one (the project-level
    // calibration) works only in the folders its calls name.
    void SetScenario(std::string scenarioDir, std::string scenarioName);
    const std::string& ScenarioDir() const { return m_strScenarioDir; }
    // The installation's program folder, whose suite programs and model
    // script the runs start; set by whoever owns the runner.
    void SetExecutableDir(std::string dir) { m_executableDir = std::move(dir); }
    const std::string& ExecutableDir() const { return m_executableDir; }
    const std::string& ScenarioName() const { return m_strScenarioName; }
    // The project of that scenario: the agent folders go below its folder
    // (unless the runner works in a run's folder, which holds them then),
    // each with a copy of its weather folder ("" for none). Set with the
    // scenario; case scenarios go into the same project.
    void SetProject(std::string projectDir, std::string metDir);
    const std::string& ProjectDir() const { return m_strProjectDir; }
    const std::string& MetDir() const { return m_strMetDir; }

    // The agent scenario folder of agent n (from 1).
    std::string SlaveScenarioDir(int n) const;

    // A cancel for every program this runner starts from now on: once `stop`
    // is true, the programs waited for (and the parallel master and its
    // agents) are ended. `tick` runs on the waiting GUI thread. Null: none.
    struct Stop {
        const std::atomic<bool>* flag = nullptr;
        std::function<void()> tick;
    };
    // Returns the one it replaces, for the caller to put back.
    Stop SetStop(Stop stop);
    bool Stopped() const { return m_stop.flag && m_stop.flag->load(); }

    // Number of processors to share out; 0 asks the system (tests set it).
    void SetProcessorCount(int processors) { m_nProcessors = processors; }
    // The share of them the agents take (the calibration settings' CpuShare,
    // set by whoever starts the work; nivor::WorkerCount).
    void SetCpuShare(int share) { m_cpuShare = share; }
    int CpuShare() const { return m_cpuShare; }

    int m_nSlaves = 0;
    std::string m_strSlaveBase;   // root + "/~slave"
    std::string m_strSlavesRoot;  // this run's own agents' folder (NewAgentsRoot)
    int m_nPort = 0;              // the master's port on 127.0.0.1 (53412 unless that was taken)
    // What the user is told about where the last parallel run kept its port lock ("" when nothing).
    const std::string& PortLockNote() const { return m_portLock.Note(); }
    // How long the master may take to listen before the run is given up (tests shorten it).
    void SetListenWait(int ms) { m_listenWaitMs = ms; }

private:
    // The report with the cultivar files put back; a failed put-back fails it and says so.
    nivor::PestRunReport withRestore(nivor::PestRunReport report);
    // Until this run's master listens on m_nPort; a master that ends first,
    // a stop, or the time limit fail the run (the master ended).
    nivor::PestRunReport waitForMasterListening();
    nivor::PestRunReport runTool(bool shown, const nivor::SuiteCommand& command, const std::string& folder = "");
    // The same for a program that writes `output` into the calibration
    // folder: an earlier run's that cannot be removed would pass for its
    // own, so it is not run.
    nivor::PestRunReport runWriting(const std::string& output, bool shown, const nivor::SuiteCommand& command,
                                    const std::string& folder = "");
    std::string inScenario(const std::string& relative) const;
    // Where a program runs ("" = the scenario folder; relative: below it).
    std::string workDir(const std::string& folder) const;
    // A file of the calibration folder as a program running in `folder` is
    // told it: the folder's name as spelt on disk ("PEST/main.pst").
    std::string calib(const std::string& name, const std::string& folder = "") const;

    int m_nProcessors = 0;
    int m_cpuShare = 0;
    std::string m_strScenarioDir;
    std::string m_strScenarioName;
    std::string m_executableDir;
    std::string m_strProjectDir;
    std::string m_strMetDir;
    std::unique_ptr<nivor::Process> m_master;
    std::string m_masterLog;
    bool m_masterStopped = false;  // the last master ended by a signal (a cancel)
    nivor::PortLock m_portLock;    // m_nPort, held while a parallel run goes
    int m_listenWaitMs = 120000;
    Stop m_stop;
};

#endif
