// Writes the example scenario and its weather: the default scenario of the
// start-up folder (data/) and the example project (examples/Example).
//   make_example <repository folder>
// Paths inside the files name the folders as the workbench would after a
// copy ("<root>/Meteorology/Example.met"); the scenario window and Run
// Scenario rewrite them for the folder a scenario is opened from.

#include "examplemanagement.h"
#include "examplescenario.h"

#include "app/projectfile.h"
#include "app/scenarioscan.h"
#include "shared/fileops.h"
#include "shared/paths.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_example <repository folder>\n");
        return 2;
    }
    const std::string repo = argv[1];
    std::string message;
    bool ok = true;

    // Start-up folder: the default scenario and the weather a new project copies.
    const std::string data = nivor::JoinPath(repo, "data");
    ok = ok && example::WriteScenario(data, "/NIVOR2", "data", "Default scenario: loam under maize, 2021", message);
    ok = ok && example::WriteWeather(data, message);

    // The example project.
    const std::string project = nivor::JoinPath(repo, "examples/Example");
    ok = ok && example::WriteWeather(nivor::JoinPath(project, "Meteorology"), message);
    ok = ok && nivor::MakeDirectory(nivor::JoinPath(project, "Analysis")).ok;
    ok = ok && example::WriteScenario(nivor::JoinPath(project, "Loam Maize"), "/NIVOR2/examples/Example", "Loam Maize",
                                      "Loam under maize, 2021", message);
    ok = ok && example::AddCuttingAndCo2(nivor::JoinPath(project, "Loam Maize"), data, message);
    if (ok) {
        const nivor::ScenarioScanResult scan = nivor::ScanScenarioFolders(project);
        ok = scan.ok && nivor::WriteProjectFile(project, "Example project: one field of loam under maize for 2021",
                                                nivor::ScenarioInfos(scan.entries))
                            .ok;
    }
    if (!ok) {
        std::fprintf(stderr, "make_example: %s\n", message.c_str());
        return 1;
    }
    return 0;
}
