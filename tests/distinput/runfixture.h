#ifndef TESTS_DISTINPUT_RUNFIXTURE_H
#define TESTS_DISTINPUT_RUNFIXTURE_H

// A project for whole distributed-input runs through the stand-ins: the scenario "Field" with
// the stand-in engine's inputs and its results current, observed data for the comparison, the crop selection and the
// maize cultivar file, the weather in the project's "met" folder. Sets settings (the
// scenario's distributed-input record): crop tab 1 (maize PC0001) varies P1 and G2, and
// returns the folders.

#include <string>

struct CDistInputSettings;

struct RunFixtureOptions {
    int days = 200;           // simulated days
};

struct DistInputProject {
    std::string projectDir;
    std::string scenarioName;
    std::string scenarioDir;
    std::string metDir;
};

DistInputProject WriteDistInputProject(const std::string& projectDir, CDistInputSettings& settings,
                                       const RunFixtureOptions& o = {});

#endif
