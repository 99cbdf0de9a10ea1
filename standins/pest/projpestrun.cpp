// NIVOR2_PROJPEST_RUN: the model run of a project calibration, in the
// project's "ProjectPEST" folder.
#include "standins/pest/pesttools.h"

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/process.h"
#include "shared/scenarionames.h"
#include "standins/pest/par2par.h"
#include "standins/pest/pestmodel.h"

#include <iostream>

namespace nivor::pest {

namespace {

const char* const kProgram = "NIVOR2_PROJPEST_RUN";

// Returns the code it was given, so a caller can report and leave in one statement.
// ProjPestRunMain passes 1 for a bad argument or argument file and 2 when the derivation or an
// engine run fails.
int fail(const std::string& message, int code)
{
    std::cerr << kProgram << ": " << message << "\n";
    return code;
}

} // namespace

// Blanks around the quotes go, blanks inside them stay: a line holding "base run" with a trailing
// tab and carriage return gives base run.
std::string ProjectRunScenarioName(const std::string& line, std::string& error)
{
    std::string t = line;
    while (!t.empty() && (t.back() == '\r' || t.back() == ' ' || t.back() == '\t'))
        t.pop_back();
    const std::size_t a = t.find_first_not_of(" \t");
    t = a == std::string::npos ? "" : t.substr(a);
    // The length test comes first: front() needs a non-empty string, and a lone quote would
    // otherwise count as both the opening and the closing one.
    if (t.size() < 2 || t.front() != '"' || t.back() != '"') {
        error = "a scenario name in double quotes expected";
        return {};
    }
    t = t.substr(1, t.size() - 2);
    // Taken as data: a name that would reach outside the folder is refused.
    if (!IsUsableScenarioName(t)) {
        error = "\"" + t + "\" is no scenario folder name";
        return {};
    }
    return t;
}

int ProjPestRunMain(const Args& args)
{
    // NIVOR2_PROJPEST_RUN <argument file>: one double-quoted scenario name a
    // line. par2par on the folder's derivation files, then the engine in
    // each named scenario copy.
    if (args.empty())
        return fail("usage: NIVOR2_PROJPEST_RUN <argument file>", 1);
    const std::string folder = GetCurrentDir();
    std::vector<std::string> lines;
    const std::string argPath = PathInDir(folder, args[0]);
    // Existence is tested first so that the message names the file as the caller gave it; the read
    // is then not tried.
    const FileResult f = !PathExists(argPath) ? FileResult{false, args[0] + ": no such file"} : ReadTextLines(argPath, lines);
    if (!f.ok)
        return fail(f.error, 1);
    // The whole list is checked before anything runs, so a bad third line stops the program before
    // par2par has started. Blank lines are skipped but still counted, which keeps k + 1 the line
    // number in the file.
    std::vector<std::string> names;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::string error;
        const std::string name = ProjectRunScenarioName(lines[k], error);
        if (name.empty())
            return fail(args[0] + ":" + std::to_string(k + 1) + ": " + error, 1);
        if (!IsDirectory(JoinPath(folder, name)))
            return fail(args[0] + ":" + std::to_string(k + 1) + ": no scenario folder \"" + name + "\"", 1);
        names.push_back(name);
    }
    if (names.empty())
        return fail(args[0] + ": no scenario named", 1);

    // Runs once, ahead of all engine runs.
    const Par2ParResult derived = RunDerivationInputs(folder);
    if (!derived.ok)
        return fail("par2par: " + derived.error, 2);
    // Scenarios run one after another in file order, and the first problem ends the loop, leaving
    // the later ones unrun.
    for (const std::string& name : names)
        if (const std::string problem = RunEngineOfModelRun(JoinPath(folder, name)); !problem.empty())
            return fail(name + ": " + problem, 2);
    return 0;
}

} // namespace nivor::pest
