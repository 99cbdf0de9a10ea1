#ifndef ESTIMATION_PROJECTPESTWRITE_H
#define ESTIMATION_PROJECTPESTWRITE_H

// The project calibration's files in the project's "ProjectPEST" folder (P):
// one working copy per chosen scenario whose path-bearing files point at the
// copy, and in P/pest the joined control file, one instruction file and one
// model-input template per scenario, and the par2par files rewritten so that
// one par2par run feeds every copy.
//
// A write step reads, checks and converts everything first, in memory, then
// builds the new P in a hidden folder of the project and puts it in place
// of the earlier one only once it is whole: a refused or failed step leaves
// an earlier P as it was. P is never replaced while it holds "Project.qvp"
// or "Scenario.qvp".
//
// Plain C++: refusals come back as texts, shown by the page.

#include "estimation/pestrunner.h"
#include "estimation/projectpestcontrol.h"
#include "shared/scenariolock.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace nivor {

// "Run scenario \"<name>\" first: ..." when the scenario folder holds no
// engine control file (the scenario was never run, or copied since): the
// suite would stop inside the model run. "" when it has one.
std::string NotRunMessage(const std::string& scenarioDir, const std::string& name);

// project directory + "/ProjectPEST"
std::string ProjectPestFolder(const std::string& projectDir);

// At the project's open, what the next write of the folder would settle
// first: a replacement of "ProjectPEST" that a crash cut (where the file
// system cannot exchange two names, the folder is absent between its two
// renames) is completed or undone, and a folder a write was building when
// it stopped is removed. Nothing is done while another workbench's write
// is under way (the folder it builds is held). Then what a Check or Run
// left in a folder of its own beside the folder (projectpestrunfolder.h):
// a publish cut after its journal is finished, a run that did not
// complete is removed. `notes` receives what was done; the result names
// what could not be.
[[nodiscard]] FileResult SettleProjectPestFolder(const std::string& projectDir, std::vector<std::string>& notes);

// The scenario names of "Project.qvp" (after its description block and the
// "Active Scenarios" header; the text before the first "=" of each line).
// A name that cannot stand as a folder is left out and listed in `refused`.
struct ProjectScenarioNames {
    std::vector<std::string> names;
    std::vector<std::string> refused;
};
ProjectScenarioNames ParseProjectScenarioNames(const std::vector<std::string>& lines);
ProjectScenarioNames ReadProjectScenarioNames(const std::string& projectDir);

// The folder names of the scenarios' working copies in P, in list order:
// each name in the characters the suite takes in a file name (letters,
// digits, "_", "-", "."), any other as "_" ("Farmer's Field" ->
// "Farmer_s_Field"), and "_2", "_3", ... added where two would meet without
// regard to case, or one would meet P's calibration folder ("PEST").
std::vector<std::string> ProjectCopyNames(const std::vector<std::string>& names);

// Text rewrites of a scenario copy. `src` is the scenario's folder, `dst`
// the copy's; paths compare without regard to case.
// "ipnames.dat": the first occurrence of src in each line becomes dst; a
// line naming an ".ana" file keeps only the file name. False with the
// message when the first line does not hold src.
bool RetargetIpnames(const std::string& text, const std::string& src, const std::string& dst, std::string& out,
                     std::string& message);
// A ".qvx" file: every line holding src is replaced by dst + "/".
std::string RetargetQvxFile(const std::string& text, const std::string& src, const std::string& dst);

// A par2par input file or its template for the scenario names (scenario k
// = names[k-1]): lines up to the "* template and model input" line kept;
// the line after it gives one line per scenario, naming its own copy's
// model file and its template in P's "pest" folder, when numbered its own
// numbered one ("./pest/S<k>qvdat.tpl"). False with the message when the section line is missing.
bool ConvertPar2ParInput(const std::vector<std::string>& lines, const std::string& fileName,
                         const std::vector<std::string>& names, bool numbered, std::string& out,
                         std::string& message);

// An instruction file with its observation names numbered for scenario k.
// False with the message ("file:line: what") for an observation reference
// that numbering cannot name.
bool ConvertInstructionFile(const std::vector<std::string>& lines, const std::string& fileName, unsigned k,
                            std::string& out, std::string& message);

// NOPTMAX: the first word of line 9 of `folder`/pest/main.pst becomes
// `value`, the rest of the line stays. Returns the previous word; "" and
// the file untouched when line 9 cannot be read or the file not written.
std::string SetNoptmax(const std::string& folder, const std::string& value);

// The scenario copies' folder names the joined control file's instruction lines name.
std::vector<std::string> JoinedScenarioNames(const std::string& projectPestFolder);

class CProjectPestWriter {
public:
    // executableDir: the installation's program folder, whose
    // "NIVOR2_PROJPEST_RUN.BAT" the model script runs.
    CProjectPestWriter(std::string projectDir, std::string executableDir)
        : m_projectDir(std::move(projectDir)), m_executableDir(std::move(executableDir))
    {
    }

    // The whole write step for the selected names, in list order. "" on
    // success, else the text the page shows after "Error: ".
    std::string OnWrite(const std::vector<std::string>& selected, bool sameSoil);

    // The folder names in P of the scenario copies a run goes over: those of
    // the last write step, else those the joined control file names.
    std::vector<std::string> RunCopies() const;

    // "pest/pestargs.txt" in `folder` (P, or the run's copy of it; "": P):
    // one double-quoted name of RunCopies() a line. False with the message
    // when there are none or the file is not written.
    bool WritePestArgs(std::string& message, const std::string& folder = {}) const;

    // NotRunMessage for the first copy in P without its control file (the
    // copies of RunCopies()).
    std::string CopiesNotRun() const;

    // Weight balancing of the joined file in `folder` (the run's copy of P;
    // "": P) with PWTADJ1 (PEST first runs the model once with NOPTMAX 0).
    // NOPTMAX is restored on every path; the balanced file is taken only
    // when PWTADJ1 wrote it this time.
    PestRunReport BalanceWeights(CPestRunner& runner, const std::string& folder = {}) const;

    const std::string& ProjectDir() const { return m_projectDir; }
    std::string Folder() const { return ProjectPestFolder(m_projectDir); }

    ScenarioPestControls records;
    // The scenarios open in this workbench's windows: they are copied as
    // their windows hold them. Every other one is held while it is copied.
    OpenHere openHere;
    // Asked with UnprotectedCommandText when a scenario cannot be held at
    // all (a file system without locks): true writes the files all the
    // same. Declined, OnWrite writes nothing, returns "" and sets `declined`.
    std::function<bool(const std::string& text)> askUnprotected;
    bool declined = false;
    // What the last write found a crash had left in the project folder: a
    // step of its own it finished or undid, records of others it kept.
    std::vector<std::string> notes;

private:
    std::string readRecords(const std::vector<std::string>& selected);
    std::string prepare(bool sameSoil, std::map<std::string, std::string>& files);
    std::string build(const std::map<std::string, std::string>& files);

    std::string m_projectDir;
    std::string m_executableDir;
};

} // namespace nivor

#endif
