/*
 * Turns chosen cases of a distributed-input run into scenario folders of their own and runs the
 * engine in them. GenerateAll saves the settings, then passes the cases one by one to
 * GenerateCaseScenarios, which copies the source folder, has rebuildInputs run the parameter
 * programs, imports and saves the result, and starts the engine. Problems collect in m_problems,
 * finished or half-finished folders in m_made and refused replacements in m_kept;
 * CaseOutcomeMessage reads the problems and the refusals afterwards. The steps build on files the
 * earlier ones leave on disk, so their order must stay.
 */
#include "distinput/casescenarios.h"

#include "crops/cropselectionfiles.h"
#include "distinput/cultivargroups.h"
#include "distinput/par2paroutputs.h"
#include "shared/casescenariofile.h"
#include "shared/checkednumbers.h"
#include "shared/cmasteri.h"
#include "shared/cmasterm.h"
#include "shared/cmastero.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/distinputsettings.h"
#include "shared/enginepass.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/programs.h"
#include "shared/scenariorecords.h"
#include "shared/scenarioservices.h"
#include "shared/scenariofilecopy.h"
#include "shared/store.h"
#include "shared/strformat.h"
#include "shared/workbenchdirs.h"

#include <algorithm>

namespace nivor {

namespace {

constexpr const char* kEngine = "DIRIRirudazu.exe";
constexpr const char* kTempchek = "\\pest\\TEMPCHEK";
constexpr const char* kPar2par = "\\pest\\par2par";
// RunInCmdAndWait compares with this one value; runStep passes 0 and so gets the run with
// collected output.
constexpr int kShowNormal = 5;

// The first line of a program's output, for the problem list.
std::string FirstLine(const std::string& output)
{
    // Without a line break find gives npos, and substr then takes the whole output.
    std::string line = output.substr(0, output.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // Keeps one long line from swamping the problem list: 250 characters become the first 200 plus
    // "...".
    return line.size() > 200 ? line.substr(0, 200) + "..." : line;
}

// What par2par must write for its input file: the files it names.
std::vector<std::string> Par2ParOutputs(const std::string& inPath)
{
    // Reads the file as it is on disk now, so it must be called after TEMPCHEK has written it.
    std::string text;
    const std::string found = FindPathNoCase(inPath);
    if (found.empty() || !ReadFileBytes(found, text).ok)
        return {};
    return Par2ParOutputFiles(text);
}

} // namespace

std::vector<int> CaseCultivarFileNumbers(const std::string& scenarioDir, const CDistInputSettings& settings)
{
    std::vector<int> numbers;
    if (settings.nCrops < 1)
        return numbers;
    // The run grouped the varied crop tabs by cultivar file from the same
    // crop selection and numbered the groups' files 1, 2, ...
    std::string text;
    const std::string selection = FindPathNoCase(JoinPath(scenarioDir, "QVCropSel.qvq"));
    if (selection.empty() || !ReadFileBytes(selection, text).ok)
        return numbers;
    // Only the number of groups matters here, since the files are numbered without gaps: three
    // groups give 1, 2, 3.
    const size_t groups = GroupVariedCrops(settings, JoinSelectedCrops(ReadCropSelection(text))).size();
    for (size_t k = 1; k <= groups; ++k)
        numbers.push_back(int(k));
    return numbers;
}

CaseScenarioMaker::CaseScenarioMaker(std::string scenarioDir, std::string scenarioName, std::string projectDir,
                                     const ScenarioRecords& open, CaseScenarioHooks hooks)
    : m_scenarioDir(std::move(scenarioDir)), m_scenarioName(std::move(scenarioName)),
      m_projectDir(std::move(projectDir)), m_pestSettings(open.pest),
      m_settings(open.distInput), m_hooks(std::move(hooks))
{
}

// The result is false in every case, so a caller can record the problem and give up in a single
// return statement.
bool CaseScenarioMaker::fail(int caseNumber, const std::string& what)
{
    m_problems.push_back(StrFormat("Case %d: ", caseNumber) + what);
    return false;
}

RunResult CaseScenarioMaker::RunInCmdAndWait(const std::string& program, const std::vector<std::string>& args,
                                             int showState, const std::string& directory)
{
    ProcessSpec spec;
    spec.program = ProgramPath(m_hooks.executableDir, program);
    spec.args = args;
    spec.workDir = directory;
    // The shown run gets the spec before the streams are redirected. Without a runShown hook even
    // the engine falls through to the piped run below.
    if (showState == kShowNormal && m_hooks.runShown)
        return m_hooks.runShown(spec);
    spec.out = StreamTarget::Pipe;
    // Error text joins the normal output, so runStep can quote a program's first line whichever
    // stream it used.
    spec.err = StreamTarget::Stdout;
    if (m_hooks.runHidden)
        return m_hooks.runHidden(spec);
    return RunAndWait(spec);
}

bool CaseScenarioMaker::runStep(int caseNumber, const std::string& program, const std::vector<std::string>& args,
                                const std::string& directory, const std::vector<std::string>& mustWrite)
{
    const std::string name = ProgramFileName(program);
    // The copied files hold the initial values: a program that writes
    // nothing must not leave them looking like the case's.
    for (const std::string& output : mustWrite)
        if (const FileResult stale = RemoveIfPresent(JoinPath(directory, output)); !stale.ok)
            return fail(caseNumber, name + " was not run: the file it writes could not be removed first:\n" +
                                        stale.error);
    // With the old outputs gone, a file found after this call must come from this run, which is
    // what the check at the end relies on.
    const RunResult r = RunInCmdAndWait(program, args, 0, directory);
    if (!r.started)
        return fail(caseNumber, r.message);
    // A nonzero exit code fails the step even when the run itself went well. The message is the
    // exit description, or "<name> failed" when that is empty, followed by the first output line
    // if there is one.
    if (!r.ok() || r.status.code != 0) {
        std::string what = DescribeExit(name, r.status);
        if (what.empty())
            what = name + " failed";
        if (const std::string first = FirstLine(r.output); !first.empty())
            what += ": " + first;
        return fail(caseNumber, what);
    }
    // A zero exit code alone is not enough: each expected file must also be there.
    for (const std::string& output : mustWrite)
        if (FindPathNoCase(JoinPath(directory, output)).empty())
            return fail(caseNumber, name + " ended without writing " + output);
    return true;
}

bool CaseScenarioMaker::rebuildInputs(int caseNumber, const std::string& sourceDir, const std::string& newDir)
{
    const std::string distDir = JoinPath(newDir, "DistInput");
    // Copies a parameter file from the source's DistInput/Input up into the copy's DistInput,
    // where TEMPCHEK runs and is given the bare file name. Gives true when copied; otherwise the
    // problem is already recorded.
    auto copyParameters = [&](const std::string& par) {
        const std::string from = FindPathNoCase(JoinPath(sourceDir, "DistInput/Input/" + par));
        if (from.empty())
            return fail(caseNumber, "its parameter file DistInput/Input/" + par + " is missing");
        const FileResult r = CopyOneFile(from, JoinPath(distDir, par), true);
        return r.ok || fail(caseNumber, r.error);
    };
    if (m_settings.bVaryLayers || m_settings.bCustomDistribution) {
        const std::string par = StrFormat("layercase%d.par", caseNumber);
        // The || chain fixes the order: parameters, TEMPCHEK, par2par. Par2ParOutputs is evaluated
        // only once TEMPCHEK has succeeded, so it reads the newly filled par2par.in. TEMPCHEK runs
        // in DistInput, par2par in the scenario folder, hence the "DistInput/" prefix on its
        // argument.
        if (!copyParameters(par) ||
            !runStep(caseNumber, kTempchek, {"par2par.tpl", "par2par.in", par}, distDir, {"par2par.in"}) ||
            !runStep(caseNumber, kPar2par, {"DistInput/par2par.in"}, newDir,
                     Par2ParOutputs(JoinPath(distDir, "par2par.in"))))
            return false;
    }
    // The same three steps per cultivar file. For case 3 and k = 2, cul2case3.par fills
    // p2pcul2.tpl into p2pcul2.in, which par2par then reads.
    for (int k : CaseCultivarFileNumbers(sourceDir, m_settings)) {
        const std::string par = StrFormat("cul%dcase%d.par", k, caseNumber);
        const std::string in = StrFormat("p2pcul%d.in", k);
        if (!copyParameters(par) ||
            !runStep(caseNumber, kTempchek, {StrFormat("p2pcul%d.tpl", k), in, par}, distDir, {in}) ||
            !runStep(caseNumber, kPar2par, {"DistInput/" + in}, newDir, Par2ParOutputs(JoinPath(distDir, in))))
            return false;
    }
    return true;
}

void CaseScenarioMaker::discard(const std::string& newDir)
{
    // The copy never held this case's values: a scenario named after the
    // case would mislead.
    DeleteFolderTree(newDir);
    // The folder was listed as soon as it was copied, so it has to be taken off again here.
    m_made.erase(std::remove(m_made.begin(), m_made.end(), newDir), m_made.end());
}

void CaseScenarioMaker::GenerateCaseScenarios(int caseNumber, const std::string& sourceDir)
{
    const ScenarioServices& services = CurrentScenarioServices();
    // Checked before anything on disk is touched, as all three operations are called further down.
    if (!services.saveScenarioAs || !services.retargetScenarioFiles || !services.importFromLegacyFolder) {
        fail(caseNumber, "the workbench's scenario operations are not available");
        return;
    }
    const std::string name = CaseScenarioName(m_scenarioName, caseNumber);
    const std::string description = CaseScenarioDescription(caseNumber);
    // The case's records: Save As reads the copy's into them and the import
    // writes there, never into the open scenario's.
    auto records = std::make_unique<ScenarioRecords>();
    std::string newDir;
    ScenarioCopyResult made = services.saveScenarioAs(m_projectDir, sourceDir, name, description, newDir, *records);
    // An existing scenario is not an error yet; that case goes on to the question below.
    if (!made.ok && !made.exists) {
        fail(caseNumber, made.error);
        return;
    }
    if (!made.ok) {
        // A missing askReplace hook counts as a refusal, so nothing is deleted without a yes. The
        // case goes into m_kept and is not reported as a problem.
        if (!m_hooks.askReplace || !m_hooks.askReplace(caseNumber)) {
            m_kept.push_back(caseNumber);
            return;
        }
        const std::string old = FindPathNoCase(JoinPath(m_projectDir, name));
        if (!old.empty()) {
            const FileResult removed = DeleteFolderTree(old);
            if (!removed.ok) {
                fail(caseNumber, removed.error);
                return;
            }
        }
        // The second attempt needs the old folder gone. If the name is still reported as taken,
        // the message says so instead of asking again.
        made = services.saveScenarioAs(m_projectDir, sourceDir, name, description, newDir, *records);
        if (!made.ok) {
            fail(caseNumber, made.exists ? "the scenario folder " + name + " could not be made" : made.error);
            return;
        }
    }
    // Listed before the remaining steps; those that fail up to saving the records call discard,
    // which removes the entry.
    m_made.push_back(newDir);
    // The copy's stamp removed the control file, which the import and the
    // engine need: the case scenario is run at once.
    FileResult copied = CopyEngineControlFile(sourceDir, newDir);
    // Each step runs only if the one before succeeded, so `copied` ends up holding the first
    // error.
    if (copied.ok)
        copied = services.retargetScenarioFiles(sourceDir, newDir, name);
    if (copied.ok)
        copied = CopyDistInputDir(sourceDir, newDir);
    if (!copied.ok) {
        fail(caseNumber, copied.error);
        discard(newDir);
        return;
    }
    if (!rebuildInputs(caseNumber, sourceDir, newDir)) {
        discard(newDir);
        return;
    }
    if (const std::string message = services.importFromLegacyFolder(newDir, *records); !message.empty()) {
        fail(caseNumber, message);
        discard(newDir);
        return;
    }
    // Writes the imported masters into the new folder before the engine is started there.
    if (const StoreResult saved = SaveStores(newDir, records->masters); !saved.ok) {
        fail(caseNumber, saved.detail);
        discard(newDir);
        return;
    }
    // The copy holds the source scenario's outputs: they must not pass for the case's.
    if (const FileResult gone = RemoveEngineRunOutputs(newDir); !gone.ok) {
        // No discard here: the inputs are already the case's own, so the folder stays and only the
        // run is missing.
        fail(caseNumber, "the engine was not run: the outputs it writes could not be removed first:\n" + gone.error);
        return;
    }
    const RunResult run = RunInCmdAndWait(kEngine, {}, kShowNormal, newDir);
    // The outputs are checked only after a run that started and was neither cancelled nor timed
    // out.
    const EnginePassCheck pass = run.started && !run.cancelled && !run.timedOut
                                     ? CheckEnginePass(newDir, ProgramFileName(kEngine), run.status, run.output)
                                     : EnginePassCheck{};
    // Written whatever the engine did, with the outcome recorded in it. A failure here does not
    // hide an engine problem, so one case can add two messages.
    if (const FileResult r = WriteCaseScenarioFile(newDir, caseNumber, pass.complete); !r.ok)
        fail(caseNumber, r.error);
    if (!run.started)
        fail(caseNumber, run.message);
    else if (!pass.complete)
        fail(caseNumber, "the engine did not end normally" + (pass.problem.empty() ? "" : " (" + pass.problem + ")"));
}

void CaseScenarioMaker::GenerateAll(const std::vector<int>& cases, const std::function<void(int)>& progress)
{
    const std::string& scenarioDir = m_scenarioDir;
    // If this save fails no case is tried, and the message carries no "Case n" prefix.
    if (const StoreResult saved = SaveStores(scenarioDir, m_pestSettings); !saved.ok) {
        m_problems.push_back(saved.detail);
        return;
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        // Passes the position, not the case number: for cases 4 and 7 the calls are progress(0)
        // and progress(1).
        if (progress)
            progress(int(i));
        GenerateCaseScenarios(cases[i], scenarioDir);
    }
}

std::string CaseOutcomeMessage(const std::vector<int>& cases, const CaseScenarioMaker& maker)
{
    if (std::string problems = CaseProblemsMessage(maker.Problems()); !problems.empty())
        return problems;
    // Any problem has returned above, so every case not kept was made and run: three ticked and
    // one kept gives "Generated and ran 2 scenarios."
    const int made = int(cases.size()) - int(maker.Kept().size());
    std::string text = made > 0 ? StrFormat("Generated and ran %d scenario%s.", made, made == 1 ? "" : "s") : "";
    // The line break is added only when text already stands before it, so a message of kept cases
    // alone does not start with an empty line.
    for (int c : maker.Kept())
        text += (text.empty() ? "" : "\n") + StrFormat("The existing scenario for case %d was kept.", c);
    return text;
}

std::string CaseProblemsMessage(const std::vector<std::string>& problems)
{
    if (problems.empty())
        return {};
    std::string text = "These case scenarios were not completed:";
    for (const std::string& p : problems)
        text += "\n" + p;
    return text;
}

} // namespace nivor
