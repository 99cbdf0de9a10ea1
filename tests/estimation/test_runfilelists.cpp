// The run-file list ("ipnames.dat") as each run kind points it into the
// folder it works in, one reading for all: a line as the engine reads it
// (blanks and tabs about it, "\", relative names, "." and ".."), the
// scenario's files named in the run's copy, the analysis file written only
// into the run's place for it, and a list that would have the engine write
// a user's file directly refused before the run starts.

#include "estimation/calibrationrunfolder.h"
#include "runs/ipnamesretarget.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/runfilelist.h"
#include "shared/slavefolders.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The reference list: every line in the form the scenario's run writes it.
std::vector<std::string> BaseLines(const std::string& scenario, const std::string& project)
{
    return {scenario + "/cntrl.dat",      scenario + "/nivor.dat",  project + "/Met/x.met",
            project + "/Met/x.brk",       scenario + "/qvinit.dat", scenario + "/plgen.dat",
            project + "/Met/x.sno",       project + "/Analysis/Loam.ana",
            "1  1  2021  31  12  2021",   "= a comment naming " + scenario};
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

} // namespace

// Each form of a line, in each run kind: the scenario's run (the run's copy
// of the scenario), a calibration (its copy of the scenario and of its
// calibration folder), and an agent's or a case's copy of the project (its
// analysis file by its name alone, where its engine works).
TEST(RunFileLists, EveryRunKindReadsALineAsTheEngineDoes)
{
    TempDir dir;
    const std::string project = dir.file("p");
    const std::string scenario = project + "/Loam";
    for (const char* folder : {"p/Loam/pest", "p/Analysis", "p/Met", "p/Other", "elsewhere"})
        ASSERT_TRUE(nivor::MakeDirectory(dir.file(folder)).ok);
    const std::string run = project + "/.~Loam.run.ab12CD";
    const std::string slave = project + "/NIVOR2_slaves/run-x1y2z3/~slave1";
    // What a line became: the run's copy of the file, the same text, the
    // run's analysis place, the bare name, a place that does not exist, or
    // the run refused.
    const std::string kSame = "\x01same", kRefused = "\x01refused";
    const struct {
        int line;
        std::string text;
        std::string scenarioRun, calibration, agents;
    } cases[] = {
        {2, scenario + "/nivor.dat", run + "/nivor.dat", run + "/nivor.dat", slave + "/Loam/nivor.dat"},
        {2, scenario + "/./nivor.dat", run + "/nivor.dat", run + "/nivor.dat", slave + "/Loam/nivor.dat"},
        {2, " \t" + scenario + "/nivor.dat\t ", run + "/nivor.dat", run + "/nivor.dat", slave + "/Loam/nivor.dat"},
        {2, scenario + "\\nivor.dat", run + "/nivor.dat", run + "/nivor.dat", slave + "/Loam/nivor.dat"},
        {2, Upper(scenario) + "/nivor.dat", run + "/nivor.dat", run + "/nivor.dat", slave + "/LOAM/nivor.dat"},
        {2, scenario + "/../Loam/nivor.dat", run + "/nivor.dat", run + "/nivor.dat", slave + "/Loam/nivor.dat"},
        // Relative names are read from the scenario; an agent's copy of the
        // list reads them from the copy, where they already are.
        {2, "nivor.dat", run + "/nivor.dat", run + "/nivor.dat", kSame},
        {2, "../Loam/./nivor.dat", run + "/nivor.dat", run + "/nivor.dat", kSame},
        // The calibration folder is the calibration's copy; deeper folders
        // of the scenario and the project's weather are read where they are.
        {2, scenario + "/pest/x.in", kSame, run + "/pest/x.in", slave + "/Loam/pest/x.in"},
        {3, scenario + "/weather/x.met", kSame, kSame, slave + "/Loam/weather/x.met"},
        {3, scenario + "/../Met/x.met", kSame, kSame, slave + "/Met/x.met"},
        {3, dir.file("elsewhere/x.met"), kSame, kSame, kSame},
        // The analysis file.
        {8, project + "/Analysis/Loam.ana", run + "/.analysis/Loam.ana", run + "/.analysis/Loam.ana", "Loam.ana"},
        {8, "\t" + project + "/Analysis/Loam.ana", run + "/.analysis/Loam.ana", run + "/.analysis/Loam.ana",
         "Loam.ana"},
        {8, " " + project + "/Analysis/./Loam.ana ", run + "/.analysis/Loam.ana", run + "/.analysis/Loam.ana",
         "Loam.ana"},
        {8, scenario + "/../Analysis/Loam.ana", run + "/.analysis/Loam.ana", run + "/.analysis/Loam.ana", "Loam.ana"},
        {8, "Loam.ana", run + "/Loam.ana", run + "/Loam.ana", "Loam.ana"},
        {8, project + "/Missing/Loam.ana", run + "/.analysis/none/Loam.ana", run + "/.analysis/none/Loam.ana",
         "Loam.ana"},
        {8, project + "/Other/Loam.ana", kRefused, kRefused, "Loam.ana"},
        {8, scenario + "/../Other/Loam.ana", kRefused, kRefused, "Loam.ana"},
        {8, scenario + "/pest/Loam.ana", kRefused, run + "/pest/Loam.ana", "Loam.ana"},
        {8, dir.file("elsewhere/Loam.ana"), kRefused, kRefused, "Loam.ana"},
        {8, scenario + "/../../elsewhere/Loam.ana", kRefused, kRefused, "Loam.ana"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + ": \"" + c.text + "\"");
        std::vector<std::string> lines = BaseLines(scenario, project);
        lines[c.line - 1] = c.text;
        const std::string text = Joined(lines);
        const std::string analysis = nivor::RunFileListAnalysisFolder(text, scenario, project);
        const auto expect = [&](const nivor::RunFileListResult& r, const std::string& wanted, const char* kind) {
            SCOPED_TRACE(kind);
            if (wanted == kRefused) {
                EXPECT_FALSE(r.ok) << r.text;
                EXPECT_EQ(r.error.rfind("ipnames.dat:8: ", 0), 0u) << r.error;
                return;
            }
            ASSERT_TRUE(r.ok) << r.error;
            std::vector<std::string> out = nivor::SplitLines(r.text);
            ASSERT_EQ(out.size(), lines.size());
            EXPECT_EQ(out[c.line - 1], wanted == kSame ? c.text : wanted);
            // The line ends stay, and so does everything past the eighth line.
            EXPECT_EQ(std::count(r.text.begin(), r.text.end(), '\r'), static_cast<long>(lines.size()));
            EXPECT_EQ(out[8], lines[8]);
            EXPECT_EQ(out[9], lines[9]);
        };
        expect(IpnamesForRunFolder(text, scenario, run, analysis, run + "/.analysis"), c.scenarioRun,
               "scenario run");
        expect(nivor::IpnamesInRunFolder(text, scenario, run, analysis, {"pest"}), c.calibration, "calibration");
        std::vector<std::string> agents = nivor::SplitLines(text);
        std::string message;
        ASSERT_TRUE(nivor::RetargetSlaveIpnamesLines(agents, project, slave, &message)) << message;
        expect({true, Joined(agents), {}}, c.agents, "agents");
    }
}

// A project's calibration runs its model in each scenario copy of its
// folder: a copy's list names the run's copy of it, its analysis file (a
// bare name, as the copy is written) included; the line of another copy of
// the folder names the run's copy of that one.
TEST(RunFileLists, AProjectCalibrationsCopiesNameTheRunsCopies)
{
    const std::string folder = "/p/ProjectPEST", run = "/p/.~ProjectPEST.run.ab12CD";
    const std::string text = folder + "/Field_A/cntrl.dat\n" + folder + "/Field_A/./nivor.dat\n/p/Met/x.met\n" +
                             folder + "/Field_B/x.brk\nqvinit.dat\n" + folder + "/pest/par2par.in\n/p/Met/x.sno\n"
                             "Field_A.ana\n1 1 2021 31 12 2021\n";
    const nivor::RunFileListResult r =
        nivor::IpnamesInRunFolder(text, folder, run, "", {"Field_A", "Field_B", "pest"}, folder + "/Field_A");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.text, run + "/Field_A/cntrl.dat\n" + run + "/Field_A/nivor.dat\n/p/Met/x.met\n" + run +
                          "/Field_B/x.brk\n" + run + "/Field_A/qvinit.dat\n" + run + "/pest/par2par.in\n/p/Met/x.sno\n" +
                          run + "/Field_A/Field_A.ana\n1 1 2021 31 12 2021\n");
}
