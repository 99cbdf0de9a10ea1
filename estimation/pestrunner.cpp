#include "estimation/pestrunner.h"

#include "estimation/controlfileinputs.h"
#include "estimation/suitelog.h"
#include "estimation/modelcommand.h"
#include "shared/casescenariofile.h"
#include "shared/checkednumbers.h"
#include "shared/enginepass.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/loopbackport.h"
#include "shared/notify.h"
#include "shared/paths.h"
#include "shared/pestfolder.h"
#include "shared/programs.h"
#include "shared/scenariofilecopy.h"
#include "shared/slavefolders.h"
#include "shared/workbenchdirs.h"
#include "shared/workers.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <utility>

#include <unistd.h>

using nivor::PestRunReport;

namespace {

nivor::RunResult plainLaunch(const nivor::ProcessSpec& spec, const nivor::ToolStart& start)
{
    nivor::ProcessSpec s = spec;
    if (s.out == nivor::StreamTarget::Inherit)
        s.out = nivor::StreamTarget::Null;
    if (s.err == nivor::StreamTarget::Inherit)
        s.err = nivor::StreamTarget::Null;
    return nivor::RunAndWait(s, -1, {}, start.stop);
}

bool plainWait(nivor::Process& p)
{
    p.Wait(-1);
    return false;
}

nivor::ToolLauncher& launcher()
{
    static nivor::ToolLauncher l = plainLaunch;
    return l;
}

nivor::ProcessWaiter& waiter()
{
    static nivor::ProcessWaiter w = plainWait;
    return w;
}

// Simultaneous runs of workers share the scenario's cultivar files.
std::mutex& cultivarMutex()
{
    static std::mutex m;
    return m;
}

// Where the master listens for its agents, unless another run holds it.
constexpr int kAgentPort = 53412;


PestRunReport okReport()
{
    return {true, ""};
}

PestRunReport failReport(const std::string& message)
{
    return {false, message};
}

// The outcome of a started program: not started, stopped, or ended with an error.
PestRunReport judge(const nivor::RunResult& r, const std::string& what)
{
    if (r.cancelled)
        return {false, what + " was stopped by Cancel.", true};
    if (!r.started)
        return failReport(what + " could not be started:\n" + r.message);
    if (!r.status.exited || r.status.code != 0)
        return failReport(what + " ended with an error:\n" + (r.message.empty() ? "exit code " + std::to_string(r.status.code) : r.message));
    return okReport();
}

// Lines of a text file read as the suite's files are: at most 259 characters a line.
bool readLines(const std::string& path, std::vector<std::string>& lines)
{
    const std::string found = nivor::FindPathNoCase(path);
    if (found.empty() || nivor::IsDirectory(found))
        return false;
    return nivor::ReadTextLines(found, lines).ok;
}

} // namespace

nivor::ToolLauncher CPestRunner::SetLauncher(nivor::ToolLauncher l)
{
    return std::exchange(launcher(), l ? std::move(l) : nivor::ToolLauncher(plainLaunch));
}

nivor::ProcessWaiter CPestRunner::SetWaiter(nivor::ProcessWaiter w)
{
    return std::exchange(waiter(), w ? std::move(w) : nivor::ProcessWaiter(plainWait));
}

CPestRunner::Stop CPestRunner::SetStop(Stop stop)
{
    std::swap(stop, m_stop);
    return stop;
}

void CPestRunner::SetScenario(std::string scenarioDir, std::string scenarioName)
{
    m_strScenarioDir = std::move(scenarioDir);
    m_strScenarioName = std::move(scenarioName);
}

void CPestRunner::SetProject(std::string projectDir, std::string metDir)
{
    m_strProjectDir = std::move(projectDir);
    m_strMetDir = std::move(metDir);
}

std::string CPestRunner::inScenario(const std::string& relative) const
{
    const std::string n = nivor::NativePath(relative);
    const std::string path = !n.empty() && n[0] == '/' ? n : nivor::JoinPath(m_strScenarioDir, n);
    return nivor::ResolvePathNoCase(path);
}

std::string CPestRunner::workDir(const std::string& folder) const
{
    return folder.empty() ? m_strScenarioDir : inScenario(folder);
}

std::string CPestRunner::calib(const std::string& name, const std::string& folder) const
{
    return nivor::PestRelative(workDir(folder), name);
}

nivor::RunResult CPestRunner::RunToolAndWait(bool closeSwitch, const nivor::SuiteCommand& command, bool shown, bool wait,
                                             const std::string& folder)
{
    nivor::RunResult result;
    const std::string dir = workDir(folder);
    nivor::ProcessSpec spec;
    spec.program = nivor::ProgramPath(m_executableDir, command.program);
    spec.args = command.args;
    spec.workDir = dir;
    spec.runFolder = m_strScenarioDir; // what the open waits for
    const auto inRunFolder = [&](const std::string& name) {
        return nivor::ResolvePathNoCase(nivor::JoinPath(dir, nivor::NativePath(name)));
    };
    if (!command.stdinFile.empty())
        spec.stdinFile = inRunFolder(command.stdinFile);
    if (!command.stdoutFile.empty()) {
        spec.out = nivor::StreamTarget::File;
        spec.outFile = inRunFolder(command.stdoutFile);
        if (command.stderrToStdout)
            spec.err = nivor::StreamTarget::Stdout;
    }
    if (!wait) {
        // The parallel master: its messages go to a file the run can quote.
        m_masterLog = nivor::PestFile(m_strScenarioDir, "beopest32.log");
        spec.out = nivor::StreamTarget::File;
        spec.outFile = m_masterLog;
        spec.err = nivor::StreamTarget::Stdout;
        m_master = std::make_unique<nivor::Process>();
        if (m_master->Start(spec)) {
            result.started = true;
        } else {
            result.message = m_master->Error();
            m_master.reset();
        }
        return result;
    }
    return launcher()(spec, nivor::ToolStart{shown, !closeSwitch, m_stop.flag, m_stop.tick});
}

PestRunReport CPestRunner::runTool(bool shown, const nivor::SuiteCommand& command, const std::string& folder)
{
    const nivor::RunResult r = RunToolAndWait(true, command, shown, true, folder);
    return judge(r, "\"" + nivor::PathName(command.program) + "\"");
}

PestRunReport CPestRunner::RunEngine()
{
    // The engine's outputs go first and its log is kept: only a complete
    // run (shared/enginepass.h) makes the scenario's outputs its own again.
    if (const nivor::FileResult gone = nivor::RemoveEngineRunOutputs(m_strScenarioDir); !gone.ok)
        return failReport("Error: the engine was not run: the outputs of an earlier run could not be removed:\n" +
                          gone.error);
    const std::string log = nivor::JoinPath(m_strScenarioDir, nivor::kEngineLog);
    const PestRunReport run = runTool(false, {"DIRIRirudazu.exe", {}, "", nivor::kEngineLog, true});
    if (!run.ok)
        return run;
    const std::string program = nivor::ProgramPath(m_executableDir, "DIRIRirudazu.exe");
    const nivor::EnginePassCheck pass =
        nivor::CheckEnginePass(m_strScenarioDir, program, nivor::ExitStatus{true, 0, 0}, nivor::ReadEngineLog(log));
    if (!pass.complete)
        return failReport(pass.problem + ".\nSee the log " + log + " for why.");
    return run;
}

PestRunReport CPestRunner::runWriting(const std::string& output, bool shown, const nivor::SuiteCommand& command,
                                      const std::string& folder)
{
    if (const nivor::FileResult stale = nivor::RemoveIfPresent(nivor::PestFile(workDir(folder), output)); !stale.ok)
        return failReport("Error: " + nivor::PathName(command.program) +
                          " was not run: the output of an earlier run could not be removed:\n" + stale.error);
    return runTool(shown, command, folder);
}

PestRunReport CPestRunner::RequireOutput(PestRunReport run, const std::string& program, const std::string& output,
                                         const std::string& folder) const
{
    if (!run.ok)
        return run;
    const std::string path = nivor::PestFile(workDir(folder), output);
    if (!nivor::FindPathNoCase(path).empty())
        return run;
    return failReport(program + " ended without writing " + path + ".");
}

PestRunReport CPestRunner::RunAddreg1()
{
    const PestRunReport r =
        runWriting("main2.pst", true, {"pest/ADDREG1", {calib("main.pst"), calib("main2.pst")}, "", ""});
    return r.ok ? ReplaceControlFileWithMain2() : r;
}

PestRunReport CPestRunner::RunSubreg1()
{
    const PestRunReport r =
        runWriting("main2.pst", false, {"pest/SUBREG1", {calib("main.pst"), calib("main2.pst")}, "", ""});
    return r.ok ? ReplaceControlFileWithMain2() : r;
}

PestRunReport CPestRunner::RunPwtadj1(const std::string& folder)
{
    return runWriting("newweights.pst", false,
                      {"pest/PWTADJ1", {calib("main.pst", folder), calib("newweights", folder), "100"}, "", ""}, folder);
}

PestRunReport CPestRunner::RunPwtadj2()
{
    const int logs = CountLogParameters();
    const PestRunReport r = runWriting(
        "main2.pst", false, {"pest/PWTADJ2", {calib("main.pst"), calib("main2.pst"), "g", std::to_string(logs)}, "", ""});
    return r.ok ? ReplaceControlFileWithMain2() : r;
}

PestRunReport CPestRunner::RunJactest(const std::string& parameterName)
{
    // The name is one argument whatever it holds: it was read from a file.
    return runTool(true, {"pest/jactest", {calib("main.pst"), parameterName, "4", calib("test.jac")}, "", ""});
}

PestRunReport CPestRunner::RunPostJactest()
{
    return runTool(true, {"pest/postjactest", {calib("test.jac"), "1", calib("post.jac")}, "", ""});
}

PestRunReport CPestRunner::RunPestchek(const std::string& outputFile, const std::string& folder)
{
    return runTool(false, {"pest/pestchek", {calib("main.pst", folder)}, "", outputFile}, folder);
}

PestRunReport CPestRunner::RunParrep(int caseNumber, const std::string& folder)
{
    // The control file of the set before would otherwise run under this set's number.
    const PestRunReport r = runWriting(
        "case.pst", false,
        {"pest/PARREP",
         {"./" + calib("case" + std::to_string(caseNumber) + ".par", folder), "./" + calib("main.pst", folder),
          "./" + calib("case.pst", folder)},
         "",
         ""},
        folder);
    return RequireOutput(r, "PARREP", "case.pst", folder);
}

PestRunReport CPestRunner::ReplaceControlFileWithMain2()
{
    const std::string main2 = nivor::PestFile(m_strScenarioDir, "main2.pst");
    const std::string main = nivor::PestFile(m_strScenarioDir, "main.pst");
    if (nivor::FileSize(main2) <= 0)
        return failReport("Error: " + main2 + " was not written; " + main + " is kept.");
    const nivor::FileResult r = nivor::CopyOneFile(main2, main, true);
    if (!r.ok)
        return failReport("Error: " + r.error);
    // One that stays is harmless: the tools that write it remove it before
    // they run, and are not run while it stays.
    (void)nivor::DeleteOneFile(main2);
    return okReport();
}

int CPestRunner::IsScenarioCurrent() const
{
    return nivor::IsScenarioUpToDate(m_strScenarioDir);
}

std::string CPestRunner::BackupCultivarFiles()
{
    const std::string dir = m_strScenarioDir;
    nivor::DeleteFilesByPattern(dir, "*.cultemp");
    nivor::DeleteFilesByPattern(dir, "*.culnew");
    // The cultivar files the control file's derivation inputs write.
    for (const std::string& cul : nivor::ControlFileInputsIn(dir).cultivarFiles) {
        const std::string from = nivor::FindPathNoCase(nivor::JoinPath(dir, cul));
        if (from.empty())
            continue;
        // Without a whole backup the suite's values could never be taken
        // back out of the scenario: nothing runs, and no half set is kept.
        if (const nivor::FileResult r = nivor::CopyOneFile(from, from + "temp", true); !r.ok) {
            nivor::DeleteFilesByPattern(dir, "*.cultemp");
            return "The cultivar file " + from + " could not be backed up before the run:\n" + r.error +
                   "\nNothing was run; the scenario's cultivar files are unchanged.";
        }
    }
    return {};
}

std::string CPestRunner::RestoreCultivarFiles()
{
    const std::string dir = m_strScenarioDir;
    std::string problems;
    for (const std::string& saved : nivor::FindFilesToList(dir, "*.cultemp", nivor::FindKind::Files)) {
        const std::string cul = saved.substr(0, saved.size() - 4);
        const std::string estimated = cul.substr(0, cul.size() - 3) + "culnew";
        const std::string culPath = nivor::FindPathNoCase(nivor::JoinPath(dir, cul));
        const std::string target = culPath.empty() ? nivor::JoinPath(dir, cul) : culPath;
        std::string problem;
        if (!culPath.empty()) {
            if (const nivor::FileResult r =
                    nivor::CopyOneFile(culPath, nivor::ResolvePathNoCase(nivor::JoinPath(dir, estimated)), true);
                !r.ok)
                problem = "The estimated cultivar values were not kept as " + estimated + ":\n" + r.error;
        }
        // The copy replaces the file whole or not at all: a failed one leaves
        // the backup, and the scenario's file says what the suite wrote.
        if (const nivor::FileResult r = nivor::CopyOneFile(nivor::JoinPath(dir, saved), target, true); !r.ok)
            problem += std::string(problem.empty() ? "" : "\n") + target +
                       " keeps the values the calibration wrote; its own values are in " + saved + ":\n" + r.error;
        else if (const nivor::FileResult gone = nivor::DeleteOneFile(nivor::JoinPath(dir, saved)); !gone.ok)
            problem += std::string(problem.empty() ? "" : "\n") + "The backup of " + cul +
                       " could not be removed after it was put back:\n" + gone.error;
        if (!problem.empty())
            problems += (problems.empty() ? "" : "\n") + problem;
    }
    return problems;
}

int CPestRunner::CountLogParameters(std::string* message) const
{
    std::vector<std::string> lines;
    if (!readLines(nivor::PestFile(m_strScenarioDir, "main.pst"), lines)) {
        if (message)
            *message = "Error: main.pst is missing.";
        return 0;
    }
    std::size_t k = 0;
    while (k < lines.size() && lines[k].find("parameter data") == std::string::npos)
        ++k;
    int count = 0;
    for (++k; k < lines.size() && lines[k].find("observation groups") == std::string::npos; ++k) {
        char first[260] = {}, second[260] = {};
        if (lines[k].size() < 260 && std::sscanf(lines[k].c_str(), "%259s %259s", first, second) == 2 &&
            std::string(second).find("log") != std::string::npos)
            ++count;
    }
    return count;
}

nivor::FileResult CPestRunner::WritePestInFile(const std::string& folder) const
{
    const std::string f = nivor::NormalFolder(folder);
    return nivor::WriteFileAtomic(nivor::PestFile(f, "pestIn.txt"), "\"" + nivor::PestFile(f, "main.jco") + "\"\n");
}

void CPestRunner::RemovePestInFile(const std::string& folder, PestRunReport& report) const
{
    const nivor::FileResult r = nivor::RemoveIfPresent(nivor::PestFile(nivor::NormalFolder(folder), "pestIn.txt"));
    if (!r.ok)
        report.message += (report.message.empty() ? "" : "\n\n") +
                          std::string("The restart answer file could not be removed:\n") + r.error;
}

std::string CPestRunner::PestArgsPath(int index) const
{
    return nivor::PestFile(m_strScenarioDir, index == -1 ? "pestargs.txt" : "pestargs" + std::to_string(index) + ".txt");
}

nivor::FileResult CPestRunner::WritePestArgsFile(int index, const std::string& line1, const std::string& line2) const
{
    if (const nivor::FileResult made = nivor::MakeDirectory(nivor::PestFolder(m_strScenarioDir)); !made.ok)
        return made;
    return nivor::WriteFileAtomic(PestArgsPath(index), line1 + "\n" + line2 + "\n");
}

PestRunReport CPestRunner::RunPestNoCheck(int close, const std::string& controlName, bool restart,
                                          const std::string& workFolder, int /*index*/, bool show)
{
    nivor::SuiteCommand pest{"pest/pest", {"./" + calib(controlName, workFolder)}, "", ""};
    if (restart) {
        // A restart reads its answer from this file: without it the suite would stop on a missing input.
        if (const nivor::FileResult in = WritePestInFile(workFolder); !in.ok)
            return failReport("PEST was not started: its restart answer could not be written:\n" + in.error);
        pest.args.push_back("/i");
        pest.stdinFile = "./" + calib("pestIn.txt", workFolder);
    }
    const nivor::RunResult r = RunToolAndWait(close != 0, pest, show, true, workFolder);
    PestRunReport report = judge(r, "PEST");
    if (restart)
        RemovePestInFile(workFolder, report);
    return report;
}

PestRunReport CPestRunner::RunPest(int close, const std::string& controlName, bool restart,
                                   const std::string& workFolder, int index, bool show)
{
    if (IsScenarioCurrent() != 1)
        return failReport(nivor::NotCurrentMessage("running PEST"));
    {
        std::lock_guard<std::mutex> lock(cultivarMutex());
        if (const std::string backup = BackupCultivarFiles(); !backup.empty())
            return failReport(backup);
    }
    PestRunReport r = RunPestInFolder(close, controlName, restart, workFolder, index, show);
    std::lock_guard<std::mutex> lock(cultivarMutex());
    return withRestore(r);
}

PestRunReport CPestRunner::withRestore(PestRunReport report)
{
    const std::string restore = RestoreCultivarFiles();
    if (restore.empty())
        return report;
    report.message += (report.message.empty() ? "" : "\n\n") + restore;
    report.ok = false;
    return report;
}

PestRunReport CPestRunner::RunPestInFolder(int close, const std::string& controlName, bool restart,
                                           const std::string& workFolder, int index, bool show)
{
    const std::string folder = nivor::NormalFolder(workFolder.empty() ? m_strScenarioDir : workFolder);
    if (const nivor::FileResult args = WritePestArgsFile(index, folder, m_strScenarioDir); !args.ok)
        return failReport("The model's argument file could not be written:\n" + args.error);
    PestRunReport r = RunPestNoCheck(close, controlName, restart, workFolder, index, show);
    if (const nivor::FileResult gone = nivor::RemoveIfPresent(PestArgsPath(index)); !gone.ok)
        r.message += (r.message.empty() ? "" : "\n\n") + std::string("The model's argument file could not be removed:\n") +
                     gone.error;
    return r;
}

// Parallel calibration.

std::string CPestRunner::SlaveScenarioDir(int n) const
{
    return nivor::JoinPath(m_strSlaveBase + std::to_string(n), m_strScenarioName);
}

std::string CPestRunner::PrepareSlaveFolders(int workers)
{
    // A runner that prepares again starts afresh, in a folder of its own.
    RemoveSlaveFolders();
    m_nSlaves = workers > 0 ? workers
                            : nivor::WorkerCount(m_cpuShare,
                                                 m_nProcessors > 0 ? m_nProcessors : nivor::LogicalProcessors());
    // A run working in a folder of its own keeps its agents' copies inside
    // it, so that they go with it however the run ends.
    m_strSlavesRoot = nivor::NewAgentsRoot(m_strProjectDir, m_strScenarioDir, m_strScenarioName);
    m_strSlaveBase = nivor::JoinPath(m_strSlavesRoot, "~slave");
    const bool copyMet = !m_strMetDir.empty() && nivor::IsDirectory(m_strMetDir);
    std::vector<std::string> metLeftOut;
    for (int n = 1; n <= m_nSlaves; ++n) {
        const std::string agentDir = m_strSlaveBase + std::to_string(n);
        const std::string agentScenario = SlaveScenarioDir(n);
        // An agent on a copy cut short would run the model on what is left:
        // the first copy that fails stops the preparation, and says why.
        nivor::FileResult made = nivor::MakeDirectory(agentScenario);
        if (made.ok)
            made = WritePestArgsFile(n, agentScenario, m_strScenarioDir);
        if (made.ok)
            made = nivor::CopyScenarioFiles(m_strScenarioDir, agentScenario);
        if (made.ok)
            made = nivor::CopyPestFiles(m_strScenarioDir, agentScenario);
        if (made.ok && copyMet)
            made = nivor::CopyMetToSlave(m_strMetDir, agentDir, metLeftOut);
        if (!made.ok)
            return "The agent folder " + std::to_string(n) + " could not be prepared.\n" + made.error;
        std::vector<std::string> messages;
        if (!PrepareSlaveFolder(n - 1, m_strSlaveBase, &messages))
            return messages.empty() ? "The agent folder " + std::to_string(n) + " could not be prepared." : messages.front();
    }
    // Told once for all agents, whose copies all lack the same entries.
    if (!metLeftOut.empty())
        nivor::Notify(nivor::MetLeftOutNote(m_strMetDir, metLeftOut), nivor::NotifyIcon::Warning);
    return {};
}

bool CPestRunner::PrepareSlaveFolder(int index, const std::string& base, std::vector<std::string>* messages)
{
    return RewriteSlaveIpnames(index, base, messages) && RewriteSlaveQvxFiles(index, base, messages) &&
           RewriteSlaveControlFile(index, base, messages) && RewriteSlavePar2Par(index, base, messages);
}

bool CPestRunner::RewriteSlaveIpnames(int index, const std::string& base, std::vector<std::string>* messages)
{
    const std::string agent = base + std::to_string(index + 1);
    std::string message;
    // A calibration working in a folder of its own copies the agents from
    // it: its run-file list names that folder, which becomes the agent's
    // scenario copy (the project's data stay where the list names them).
    const bool inRunFolder = nivor::PathName(nivor::NormalFolder(m_strScenarioDir)) != m_strScenarioName;
    const bool ok = nivor::RetargetSlaveIpnames(
        nivor::JoinPath(nivor::JoinPath(agent, m_strScenarioName), "ipnames.dat"),
        inRunFolder ? m_strScenarioDir : m_strProjectDir,
        inRunFolder ? nivor::JoinPath(agent, m_strScenarioName) : agent, &message);
    if (!ok && messages && !message.empty())
        messages->push_back(message);
    return ok;
}

bool CPestRunner::RewriteSlaveQvxFiles(int index, const std::string& base, std::vector<std::string>* messages)
{
    const nivor::FileResult r = nivor::RetargetSlaveQvxFiles(
        m_strScenarioDir, nivor::JoinPath(base + std::to_string(index + 1), m_strScenarioName), m_strProjectDir);
    if (!r.ok && messages)
        messages->push_back("The agent folder " + std::to_string(index + 1) + " could not be prepared.\n" + r.error);
    return r.ok;
}

bool CPestRunner::RewriteSlaveControlFile(int index, const std::string& base, std::vector<std::string>* messages)
{
    const int n = index + 1;
    const std::string path =
        nivor::FindPathNoCase(nivor::PestFile(nivor::JoinPath(base + std::to_string(n), m_strScenarioName), "main.pst"));
    std::vector<std::string> lines;
    if (path.empty() || !readLines(path, lines))
        return true;
    // Only the model command changes: the agent's own script names the
    // agent's argument file. The template, instruction and model file lines
    // are relative to the run folder already, so the agent's copy keeps them
    // exactly as the serial control file names them (a program on Linux
    // folds no case and takes a backslash for part of a name).
    std::size_t k = 0;
    while (k < lines.size() && lines[k].find("* model command line") == std::string::npos)
        ++k;
    if (k + 1 >= lines.size())
        return true;
    // Without its own script an agent would run the copied one, on the
    // master's argument file: the agent is not made.
    const nivor::FileResult script =
        nivor::WriteModelScript(nivor::JoinPath(nivor::PathFolder(path), nivor::kModelScriptName),
                                nivor::ProgramPath(m_executableDir, "NIVOR2_PEST_RUN.BAT"), PestArgsPath(n));
    lines[k + 1] = nivor::ModelCommand(nivor::PathName(nivor::PathFolder(path)));
    const nivor::FileResult pst =
        script.ok ? nivor::WriteFileAtomic(path, nivor::JoinLines(lines, nivor::LineEnd::LF)) : script;
    if (!pst.ok && messages)
        messages->push_back("The agent folder " + std::to_string(n) + " could not be prepared.\n" + pst.error);
    return pst.ok;
}

bool CPestRunner::RewriteSlavePar2Par(int index, const std::string& base, std::vector<std::string>* messages)
{
    const std::string pest = nivor::PestFolder(nivor::JoinPath(base + std::to_string(index + 1), m_strScenarioName));
    const std::string tplPath = nivor::FindPathNoCase(nivor::JoinPath(pest, "par2par.tpl"));
    const std::string inPath = nivor::FindPathNoCase(nivor::JoinPath(pest, "par2par.in"));
    std::vector<std::string> tpl, in;
    if (tplPath.empty() || inPath.empty() || !readLines(tplPath, tpl) || !readLines(inPath, in))
        return true;
    // The input file lacks the template's "ptf" line, so it runs one line
    // ahead; both end with their one-line "* template and model input data"
    // section, which names the relative template and model file.
    std::vector<std::string> tOut, iOut;
    std::size_t t = 0, i = 0;
    for (; t < tpl.size(); ++t, ++i) {
        const std::string inLine = i < in.size() ? in[i] : "";
        if (tpl[t].find("* template and model input data") != std::string::npos) {
            tOut.push_back(tpl[t]);
            if (t + 1 < tpl.size())
                tOut.push_back(tpl[t + 1]);
            iOut.push_back(inLine);
            break;
        }
        tOut.push_back(tpl[t]);
        iOut.push_back(inLine);
    }
    nivor::FileResult r = nivor::WriteFileAtomic(tplPath, nivor::JoinLines(tOut, nivor::LineEnd::LF));
    if (r.ok)
        r = nivor::WriteFileAtomic(inPath, nivor::JoinLines(iOut, nivor::LineEnd::LF));
    if (!r.ok && messages)
        messages->push_back("The agent folder " + std::to_string(index + 1) + " could not be prepared.\n" + r.error);
    return r.ok;
}

PestRunReport CPestRunner::StartSlaves(bool show)
{
    m_masterStopped = false;
    std::vector<std::unique_ptr<nivor::Process>> agents;
    std::string error;
    // An agent started before its master listens may find another run's
    // master on the port, or none: it starts only once this run's own
    // master listens there.
    if (m_master) {
        if (PestRunReport listening = waitForMasterListening(); !listening.ok)
            return listening;
    }
    for (int n = 1; n <= m_nSlaves; ++n) {
        nivor::ProcessSpec spec;
        spec.program = nivor::ProgramPath(m_executableDir, "pest/beopest32");
        spec.args = {"./" + nivor::PestRelative(SlaveScenarioDir(n), "main"), "/H", "127.0.0.1:" + std::to_string(m_nPort)};
        spec.workDir = SlaveScenarioDir(n);
        spec.runFolder = m_strScenarioDir;
        spec.out = nivor::StreamTarget::Null;
        spec.err = nivor::StreamTarget::Null;
        (void)show;
        auto p = std::make_unique<nivor::Process>();
        if (!p->Start(spec))
            error = "An agent could not be started:\n" + p->Error();
        else
            agents.push_back(std::move(p));
    }
    // Under a run that can be cancelled the wait looks at the stop flag
    // itself: once it is set, the master and every agent are ended; else the
    // waiter's window has a Cancel of its own. True when the wait ended it
    // for the user's Cancel.
    const auto wait = [this](nivor::Process& p) {
        if (!m_stop.flag)
            return waiter()(p);
        while (!p.Wait(50)) {
            if (m_stop.flag->load()) {
                p.Terminate();
                return true;
            }
            if (m_stop.tick)
                m_stop.tick();
        }
        return false;
    };
    // The record is read and the folders deleted only after every process
    // of the run has ended.
    if (m_master) {
        // A cancel only when the user's Cancel ended it (the run's stop flag
        // or the waiting window's button): a master killed from outside (a
        // crash, the out-of-memory killer, a user's kill) ended with an
        // error, and its record is kept as a failed run's.
        m_masterStopped = wait(*m_master);
        const nivor::ExitStatus st = m_master->Status();
        if (m_masterStopped || !st.exited || st.code != 0) {
            // The agents of a master that failed have nobody to talk to.
            for (auto& a : agents)
                a->Terminate();
            std::vector<std::string> log;
            nivor::ReadTextLines(m_masterLog, log);
            const std::string reason = nivor::LogReason(log, 4);
            // A master killed mid-run wrote no reason: its log ends where it was.
            error = m_masterStopped ? std::string("BEOPEST was stopped before it finished.")
                    : !st.exited
                        ? "BEOPEST did not finish: " +
                              nivor::DescribeExit(nivor::ProgramPath(m_executableDir, "pest/beopest32"), st) + "."
                        : "BEOPEST ended with an error" + (reason.empty() ? std::string(".") : ":\n" + reason);
        }
    }
    for (auto& a : agents)
        wait(*a);
    m_master.reset();
    if (error.empty())
        return okReport();
    return {false, error, m_masterStopped};
}

PestRunReport CPestRunner::waitForMasterListening()
{
    const auto since = std::chrono::steady_clock::now();
    for (;;) {
        if (nivor::ListensOnLoopbackPort(m_master->Pid(), m_nPort))
            return okReport();
        if (m_master->Wait(50)) {
            std::vector<std::string> log;
            nivor::ReadTextLines(m_masterLog, log);
            const std::string reason = nivor::LogReason(log, 4);
            m_master.reset();
            return failReport("BEOPEST ended before it listened for its agents on port " + std::to_string(m_nPort) +
                              "; no agent was started" + (reason.empty() ? std::string(".") : ":\n" + reason));
        }
        if (Stopped()) {
            m_master->Terminate();
            m_master.reset();
            m_masterStopped = true;
            return failReport("BEOPEST was stopped before it finished.");
        }
        if (std::chrono::steady_clock::now() - since > std::chrono::milliseconds(m_listenWaitMs)) {
            m_master->Terminate();
            m_master.reset();
            return failReport("BEOPEST did not listen for its agents on port " + std::to_string(m_nPort) + " within " +
                              std::to_string(m_listenWaitMs / 1000) + " seconds; it was ended and no agent was started.");
        }
        if (m_stop.tick)
            m_stop.tick();
    }
}

PestRunReport CPestRunner::FinishBeoPestRun(const std::string& controlName)
{
    const std::string recordName = controlName + ".rmr";
    std::vector<std::string> lines;
    if (!readLines(nivor::PestFile(m_strScenarioDir, recordName), lines))
        return failReport("Error: " + recordName + " is missing.");
    std::size_t k = 0;
    while (k < lines.size() && lines[k].find("RUNNING MODEL ONE LAST TIME WITH BEST PARAMETERS") == std::string::npos)
        ++k;
    const PestRunReport notComplete = failReport(std::string(nivor::kPestNotComplete) + "\nCheck " + recordName + " for details");
    if (k + 1 >= lines.size())
        return notComplete;
    const std::size_t marker = k;
    std::vector<std::string> words;
    {
        char word[260];
        const char* p = lines[k + 1].c_str();
        int used = 0;
        while (lines[k + 1].size() < 260 && std::sscanf(p, "%259s%n", word, &used) == 1) {
            words.push_back(word);
            p += used;
        }
    }
    std::string node;
    for (std::size_t w = 0; w + 1 < words.size(); ++w)
        if (words[w].find("node") != std::string::npos) {
            node = words[w + 1];
            break;
        }
    node.erase(std::remove(node.begin(), node.end(), '.'), node.end());
    if (node.empty())
        return notComplete;
    std::string folder;
    for (std::size_t j = marker; j < lines.size(); ++j) {
        if (j == marker + 1)
            continue;
        const std::string& l = lines[j];
        for (const std::string& lead : {"Node  " + node, "Node   " + node}) {
            const std::size_t at = l.find(lead);
            // "Node   1" must not take the line of node 12.
            if (at == std::string::npos || (at + lead.size() < l.size() && std::isdigit(static_cast<unsigned char>(l[at + lead.size()]))))
                continue;
            const std::size_t win = l.find(":\\");
            const std::size_t ours = l.find(" : ", at);
            if (win != std::string::npos && win > 0)
                folder = l.substr(win - 1);
            else if (ours != std::string::npos)
                folder = l.substr(ours + 3);
            break;
        }
        if (!folder.empty())
            break;
    }
    if (folder.empty())
        return notComplete;
    // Results come back only from an agent folder this run made.
    const std::string f = nivor::NormalFolder(folder);
    bool ours = false;
    for (int n = 1; n <= m_nSlaves && !ours; ++n)
        ours = nivor::EqualsNoCase(f, nivor::NormalFolder(SlaveScenarioDir(n)));
    if (!ours)
        return failReport("Error: " + recordName + " names the folder " + f + ",\nwhich is no agent folder of this run.");
    std::vector<std::string> errors;
    for (const char* name : {"nivor.dat", "comp2exp.out"}) {
        const std::string from = nivor::FindPathNoCase(nivor::JoinPath(f, name));
        const std::string to = inScenario(from.empty() ? name : nivor::PathName(from));
        const nivor::FileResult r = from.empty() ? nivor::FileResult{false, "missing"} : nivor::CopyOneFile(from, to, true);
        if (!r.ok)
            errors.push_back("Error copying " + nivor::JoinPath(f, name) + " to " + to);
    }
    for (const std::string& cul : nivor::FindFilesToList(m_strScenarioDir, "*.cul", nivor::FindKind::Files)) {
        const std::string from = nivor::FindPathNoCase(nivor::JoinPath(f, cul));
        if (!from.empty() && !nivor::CopyOneFile(from, nivor::JoinPath(m_strScenarioDir, cul), true).ok)
            errors.push_back("Error copying " + from + " to " + nivor::JoinPath(m_strScenarioDir, cul));
    }
    if (!errors.empty()) {
        std::string m;
        for (const std::string& e : errors)
            m += (m.empty() ? "" : "\n") + e;
        return {true, m};  // the run finished; the message still shows
    }
    return okReport();
}

void CPestRunner::RemoveSlaveFolders()
{
    if (m_strSlavesRoot.empty())
        return;
    nivor::DeleteSlaveTree(m_strSlavesRoot);
    // An argument file that stays is harmless: each worker's is written
    // anew before it runs.
    for (int n = 1; n <= m_nSlaves; ++n)
        (void)nivor::RemoveIfPresent(PestArgsPath(n));
}

PestRunReport CPestRunner::RunBeoPest(int close, const std::string& controlName, bool restart, bool show)
{
    if (IsScenarioCurrent() != 1)
        return failReport(nivor::NotCurrentMessage("running PEST"));
    if (const std::string backup = BackupCultivarFiles(); !backup.empty())
        return failReport(backup);
    // Another calibration on this machine may hold the agents' port: the
    // next free one serves this run instead, held until the run is over.
    std::string lockError;
    if (!m_portLock.Take(kAgentPort, lockError))
        return withRestore(failReport("BEOPEST was not started: no port could be reserved for its agents.\n" + lockError));
    m_nPort = m_portLock.Port();
    const std::string port = std::to_string(m_nPort);
    const struct Unlock {
        nivor::PortLock& lock;
        ~Unlock() { lock.Release(); }
    } unlock{m_portLock};
    nivor::SuiteCommand master{"pest/beopest32", {"./" + calib(controlName)}, "", ""};
    if (restart) {
        if (const nivor::FileResult in = WritePestInFile(m_strScenarioDir); !in.ok)
            return withRestore(failReport("BEOPEST was not started: its restart answer could not be written:\n" + in.error));
        master.args.push_back("/i");
        master.stdinFile = calib("pestIn.txt");
    } else {
        master.args.push_back("/p1");
    }
    const std::string prepared = PrepareSlaveFolders();
    master.args.insert(master.args.end(), {"/H", ":" + port});
    if (!prepared.empty()) {
        // No agent may run on a copy that reads another folder's input.
        PestRunReport failed = failReport(prepared);
        RemovePestInFile(m_strScenarioDir, failed);
        RemoveSlaveFolders();
        return withRestore(failed);
    }
    const nivor::RunResult started = RunToolAndWait(close != 0, master, show, false, "");
    PestRunReport run = started.started ? StartSlaves(show) : failReport("BEOPEST could not be started:\n" + started.message);
    RemovePestInFile(m_strScenarioDir, run);
    // The agents' copies go whatever the outcome (once the finish has taken
    // the best run's input from them): the run's record and messages are in
    // the scenario's own "pest" folder.
    if (!run.ok) {
        RemoveSlaveFolders();
        // A stopped run gives the scenario its own cultivar files back.
        return m_masterStopped ? withRestore(run) : run;
    }
    const PestRunReport finish = FinishBeoPestRun(controlName);
    RemoveSlaveFolders();
    if (!finish.ok)
        return finish;
    return withRestore(finish);
}
