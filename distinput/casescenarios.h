#ifndef DISTINPUT_CASESCENARIOS_H
#define DISTINPUT_CASESCENARIOS_H

// Case scenarios: a chosen case of the last distributed-input run becomes a
// scenario of the project ("<scenario>-Case<n>"), a copy of the open
// scenario whose engine inputs are rebuilt from that case's sampled values
// (TEMPCHEK fills the par2par inputs, par2par writes "nivor.dat" and the
// cultivar files), imported into its records and run once on the engine.
//
// Plain C++ over shared/: the page hands in how to ask the user and how to
// show the engine's run. A case that cannot be completed (its parameter
// file missing, a program failing, the engine not ending normally) is
// collected as a problem, never built on the initial values of the copied
// par2par inputs; the page lists the problems in one message at the end.

#include "distinput/distinputrunner.h"
#include "shared/casescenariofile.h"
#include "shared/fileio.h"
#include "shared/process.h"
#include "shared/scenariorecords.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nivor {


// The cultivar-file numbers k of the case parameter files
// "cul<k>case<n>.par", as the run numbered them: one per cultivar file
// shared by the varied crop tabs of scenarioDir's crop selection, under the
// scenario's distributed-input settings.
std::vector<int> CaseCultivarFileNumbers(const std::string& scenarioDir, const CDistInputSettings& settings);

struct CaseScenarioHooks {
    // "Scenario for case %d already exists\n Delete Scenario?": true for OK.
    std::function<bool(int caseNumber)> askReplace;
    // Runs a program in a window the user sees (the engine).
    std::function<RunResult(const ProcessSpec&)> runShown;
    // Runs a program without a window; empty: RunAndWait, output collected.
    std::function<RunResult(const ProcessSpec&)> runHidden;
    // The installation's program folder, whose programs the steps start.
    std::string executableDir;
};

class CaseScenarioMaker {
public:
    // For the open scenario in `scenarioDir` named `scenarioName`, whose
    // records are `open`; the case scenarios go into `projectDir`, its
    // project. The maker keeps its own copy of the settings it reads and
    // never writes the open records.
    CaseScenarioMaker(std::string scenarioDir, std::string scenarioName, std::string projectDir,
                      const ScenarioRecords& open, CaseScenarioHooks hooks);

    // Steps 4 to 6 of the command for the ticked case numbers, in order:
    // the calibration settings image is saved first. Each case scenario is
    // made through records of its own, read from its folder; the open
    // scenario's records are neither touched nor read back from disk.
    // progress(i) is called before case i (0-based).
    void GenerateAll(const std::vector<int>& cases, const std::function<void(int)>& progress = {});

    // One case scenario made from sourceDir, the open scenario.
    void GenerateCaseScenarios(int caseNumber, const std::string& sourceDir);

    // Starts program (named as the workbench names it, below the executable
    // directory) with args in directory and waits; showState 5 shows it.
    RunResult RunInCmdAndWait(const std::string& program, const std::vector<std::string>& args, int showState,
                              const std::string& directory);

    // "Case 3: ..." per case not completed.
    const std::vector<std::string>& Problems() const { return m_problems; }
    // The folders of the case scenarios made (one whose inputs could not be
    // rebuilt or imported is removed again; one whose engine run failed stays).
    const std::vector<std::string>& Made() const { return m_made; }
    // The cases whose existing scenario the user kept (Cancel to replacing it).
    const std::vector<int>& Kept() const { return m_kept; }

private:
    bool fail(int caseNumber, const std::string& what);
    bool runStep(int caseNumber, const std::string& program, const std::vector<std::string>& args,
                 const std::string& directory, const std::vector<std::string>& mustWrite);
    void discard(const std::string& newDir);
    bool rebuildInputs(int caseNumber, const std::string& sourceDir, const std::string& newDir);

    std::string m_scenarioDir;
    std::string m_scenarioName;
    std::string m_projectDir;
    CPestSettings m_pestSettings;     // the open scenario's, saved before the cases
    CDistInputSettings m_settings;    // the open scenario's, which the run used
    CaseScenarioHooks m_hooks;
    std::vector<std::string> m_problems;
    std::vector<std::string> m_made;
    std::vector<int> m_kept;
};

// One message listing the problems; "" when there are none.
std::string CaseProblemsMessage(const std::vector<std::string>& problems);

// What the page says once the ticked `cases` have been through the maker:
// the problems when there are any, else how many scenarios were generated
// and run (a case whose existing scenario was kept is not counted) and
// which existing ones were kept; "" when there were no cases.
std::string CaseOutcomeMessage(const std::vector<int>& cases, const CaseScenarioMaker& maker);

} // namespace nivor

#endif
